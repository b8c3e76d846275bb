#pragma once
// The registry of controls: a small text file in the program's folder that the
// control libraries' registration entry points fill and the program reads to create
// a control from its programmatic identifier. One line a control class:
// identifier, class id, library path and the type library facts, separated by tabs.
//
// A library that lies in the registry file's folder (the program's folder) or below
// it is written relative to that folder, so the folder can be copied or moved whole.
// A library registered by an absolute path that no longer exists is looked for under
// its file name beside the registry file (registry files written before relative
// paths, or a folder moved since).
#include "core/platform/saveLock.h"

#include <optional>
#include <string>
#include <vector>

namespace qv::host {

inline constexpr const char* kRegistryFileName = "controls.reg";

// The lock file of the registry file: "<registry>.lock" beside the file a save of it
// replaces (its symbolic links followed, as far as this process may follow them), named
// as the program's own save lock names it, so that every name leading to one registry
// (program folders whose registries are links to it) takes one lock. Empty when the
// links cannot or may not be followed: the registry is then not written.
inline std::string lockPathOf(const std::string& registryPath) { return files::saveLockPath(registryPath); }

struct RegistryEntry {
    std::string progId;          // "Dresmulet.Grid"
    std::string clsid;           // "{...}"
    std::string library;         // full path of the control library, as found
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

    // The folder the registry file lies in, absolute.
    std::string folder() const;
    // Each entry with its library resolved to a full path as described above.
    std::vector<RegistryEntry> entries() const;
    // The entry of a programmatic identifier, compared without regard to case.
    std::optional<RegistryEntry> find(const std::string& progId) const;
    // Adds or replaces the entry of its identifier; removes one. The file is locked
    // while it is read and rewritten, and replaced whole, so two libraries that
    // register at once both end in it. False when the file could not be written: a
    // link at the lock file's name, or at the registry's that this process may not
    // follow (core/platform/linkTrust.h), fails it with nothing written.
    bool add(const RegistryEntry& entry) const;
    bool remove(const std::string& progId) const;

private:
    std::vector<RegistryEntry> storedEntries() const;
    template <typename Change>
    bool update(Change change) const;
    std::string path_;
};

}  // namespace qv::host
