/*
 * Carries out the entry points that each control library exports. Registration builds a
 * RegistryEntry from the library's ClassFacts and its own file path, then adds it to or removes it
 * from a registry file: the one named, or the one beside the library. getClassObject hands out one
 * static Factory when the class id matches. canUnloadNow reports on two atomic counts: live
 * ServerObjects and server locks taken through the factory.
 */
#include "controlhost/Server.h"

#include "controlhost/Registry.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <strings.h>

namespace qv::host {
namespace {

// Each control library links its own copy of this file, so these counts are the
// library's own.
std::atomic<int> liveObjects{0};
std::atomic<int> serverLocks{0};

class Factory final : public ClassFactory {
public:
    explicit Factory(Control* (*create)(QWidget*)) : create_(create) {}
    Control* createInstance(QWidget* parent) override { return create_(parent); }
    // Each lock(true) adds one and each lock(false) takes one away, so canUnloadNow only allows
    // unloading once every lock has been released.
    void lockServer(bool lock) override { serverLocks += lock ? 1 : -1; }

private:
    Control* (*create_)(QWidget*);
};

// When libraryPathOf fails it returns an empty path, whose parent is also empty, so the result is
// the bare kRegistryFileName, resolved against the current directory.
std::string registryPath(const char* registryFile, const void* addressInLibrary) {
    if (registryFile && *registryFile) return registryFile;
    const auto library = std::filesystem::path(libraryPathOf(addressInLibrary));
    return (library.parent_path() / kRegistryFileName).string();
}

}  // namespace

ServerObject::ServerObject() { ++liveObjects; }
ServerObject::~ServerObject() { --liveObjects; }

std::string libraryPathOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    std::error_code ec;
    // canonical resolves links and relative parts; when it fails, the name the loader reports is
    // kept as it is.
    auto full = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : full.string();
}

int registerServer(const ClassFacts& f, const char* registryFile, const void* addressInLibrary) {
    const std::string library = libraryPathOf(addressInLibrary);
    // Without the library's own path no entry is written, and kFail is returned.
    if (library.empty()) return kFail;
    RegistryEntry e{f.progId,    f.clsid,         library,          f.typeLib, f.typeLibVersion,
                    f.className, f.interfaceName, f.eventInterface, f.help};
    return Registry(registryPath(registryFile, addressInLibrary)).add(e) ? kOk : kFail;
}

int unregisterServer(const ClassFacts& f, const char* registryFile, const void* addressInLibrary) {
    return Registry(registryPath(registryFile, addressInLibrary)).remove(f.progId) ? kOk : kFail;
}

int getClassObject(const ClassFacts& f, const char* clsid, ClassFactory** factory) {
    if (!factory) return kFail;
    *factory = nullptr;
    // The class id is compared without regard to case. A null or different id gives
    // kClassNotAvailable, with *factory left null.
    if (!clsid || strcasecmp(clsid, f.clsid) != 0) return kClassNotAvailable;
    // The factory is built on the first matching call with that call's create function. Every
    // later call returns the same object, which the caller does not own.
    static Factory instance(f.create);
    *factory = &instance;
    return kOk;
}

int canUnloadNow() { return liveObjects == 0 && serverLocks == 0 ? kOk : kFalse; }

}  // namespace qv::host
