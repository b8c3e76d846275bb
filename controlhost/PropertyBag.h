#pragma once
// The container's saved properties of one control: values by name, names compared
// without regard to case; a value equal to its default is not stored.
#include "controlhost/Variant.h"

#include <map>
#include <string>

namespace qv::host {

class PropertyBag {
public:
    // The stored value, or the default when the name is not stored.
    Variant read(const std::string& name, const Variant& defaultValue) const;
    bool contains(const std::string& name) const;
    // Stores the value, or removes the name when the value equals the default.
    void write(const std::string& name, const Variant& value, const Variant& defaultValue);
    std::size_t size() const { return values_.size(); }

private:
    static std::string key(const std::string& name);
    std::map<std::string, Variant> values_;  // by lower-cased name
};

}  // namespace qv::host
