#pragma once
// The registry of controls: a small text file in the program's folder that the
// control libraries' registration entry points fill and the program reads to create
// a control from its programmatic identifier. One line a control class:
// identifier, class id, library path and the type library facts, separated by tabs.
#include <optional>
#include <string>
#include <vector>

namespace qv::host {

inline constexpr const char* kRegistryFileName = "controls.reg";

struct RegistryEntry {
    std::string progId;          // "Dresmulet.Grid"
    std::string clsid;           // "{...}"
    std::string library;         // full path of the control library
    std::string typeLib;         // "Dresmulet"
    std::string typeLibVersion;  // "1.0"
    std::string className;       // "Grid"
    std::string interfaceName;   // "_Grid"
    std::string eventInterface;  // "__Grid"
    std::string help;            // the type library's help text (UTF-8)
};

class Registry {
public:
    explicit Registry(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    std::vector<RegistryEntry> entries() const;
    // The entry of a programmatic identifier, compared without regard to case.
    std::optional<RegistryEntry> find(const std::string& progId) const;
    // Adds or replaces the entry of its identifier; removes one. The file is locked
    // while it is read and rewritten, and replaced whole, so two libraries that
    // register at once both end in it. False when the file could not be written.
    bool add(const RegistryEntry& entry) const;
    bool remove(const std::string& progId) const;

private:
    template <typename Change>
    bool update(Change change) const;
    std::string path_;
};

}  // namespace qv::host
