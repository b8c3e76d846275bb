#pragma once
// Creates a control through the host layer by its identifier, as the program does,
// and records its events and what it draws.
#include "controlhost/ControlHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv::host {
inline void PrintTo(const Variant& v, std::ostream* os) {
    std::string text;
    if (v.toText(text) != DispStatus::Ok) text = "?";
    *os << "Variant(type " << static_cast<int>(v.type()) << ", " << text << ")";
}
}  // namespace qv::host

namespace qv::test {

struct HostedControl {
    explicit HostedControl(const std::string& progId, const host::PropertyBag* saved = nullptr)
        : handle(host::ControlHandle::create(progId, nullptr, saved)) {}

    host::Variant get(host::DispId id) { return handle->get(id); }
    void put(host::DispId id, host::Variant v) { handle->put(id, std::move(v)); }
    host::Variant call(host::DispId id, std::vector<host::Variant> args = {}) {
        return handle->call(id, std::move(args));
    }
    double number(host::DispId id) {
        double d = 0;
        EXPECT_EQ(get(id).toDouble(d), host::DispStatus::Ok);
        return d;
    }
    // The drawn items of one kind on one surface index (-1: any).
    std::vector<host::DrawnItem> items(host::DrawnItem::Kind kind, const std::string& surface, int index = -1) {
        std::vector<host::DrawnItem> out;
        for (auto& item : handle->drawnItems())
            if (item.kind == kind && item.surface == surface && (index < 0 || item.index == index))
                out.push_back(item);
        return out;
    }

    std::unique_ptr<host::ControlHandle> handle;
};

}  // namespace qv::test
