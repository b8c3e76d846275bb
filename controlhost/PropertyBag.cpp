/*
 * Keeps a control's saved properties in a map keyed by lower-cased name, so read, contains and
 * write all match names without regard to case, and write removes a value equal to its default
 * instead of storing it; idOfName uses the same lowering to find a member.
 */
#include "controlhost/PropertyBag.h"

#include "controlhost/Control.h"

#include <algorithm>
#include <cctype>

namespace qv::host {
namespace {

std::string lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char keeps bytes above 127 valid for tolower, which lowers each byte
    // alone.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string PropertyBag::key(const std::string& name) { return lower(name); }

Variant PropertyBag::read(const std::string& name, const Variant& defaultValue) const {
    auto it = values_.find(key(name));
    return it == values_.end() ? defaultValue : it->second;
}

bool PropertyBag::contains(const std::string& name) const { return values_.count(key(name)) != 0; }

void PropertyBag::write(const std::string& name, const Variant& value, const Variant& defaultValue) {
    // Equal when the value, converted to the default's type, is the default.
    Variant asDefault;
    // A value that cannot be converted counts as different and is stored.
    const bool equal = value.convertTo(defaultValue.type(), asDefault) == DispStatus::Ok && asDefault == defaultValue;
    if (equal)
        values_.erase(key(name));
    else
        values_[key(name)] = value;
}

bool idOfName(const std::vector<MemberInfo>& members, const std::string& name, DispId& id) {
    const std::string wanted = lower(name);
    for (const auto& m : members)
        if (lower(m.name) == wanted) {
            id = m.id;
            return true;
        }
    return false;
}

}  // namespace qv::host
