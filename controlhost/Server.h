#pragma once
// The library side of hosting: each control library describes its control class
// with ClassFacts and exports the four entry points of a self-registering control
// library with QV_CONTROL_LIBRARY_ENTRY_POINTS:
//   DllRegisterServer / DllUnregisterServer     the registry file beside the library
//   DllRegisterServerTo / DllUnregisterServerFrom (path)   a given registry file
//   DllGetClassObject (clsid, &factory)         the class factory of the control
//   DllCanUnloadNow                             0 when no control and no lock is alive
//   DllSetDisplayScale (scale)                   the container's display scale, before a control is made
#include "controlhost/Control.h"
#include "controlhost/DisplayScale.h"

class QWidget;

namespace qv::host {

// Result codes of the entry points.
inline constexpr int kOk = 0;
inline constexpr int kFalse = 1;
inline constexpr int kFail = -1;
inline constexpr int kClassNotAvailable = -2;

class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    // A new control whose widget is a child of `parent` (none when null).
    virtual Control* createInstance(QWidget* parent) = 0;
    virtual void lockServer(bool lock) = 0;
};

struct ClassFacts {
    const char* progId;
    const char* clsid;
    const char* typeLib;
    const char* typeLibVersion;
    const char* className;
    const char* interfaceName;
    const char* eventInterface;
    const char* help;
    Control* (*create)(QWidget* parent);
};

// Every control of a library counts itself alive from construction to destruction.
class ServerObject {
public:
    ServerObject();
    ~ServerObject();
    ServerObject(const ServerObject&) = delete;
    ServerObject& operator=(const ServerObject&) = delete;
};

// The library file that holds `address`, as a full path.
std::string libraryPathOf(const void* address);

int registerServer(const ClassFacts& facts, const char* registryFile, const void* addressInLibrary);
int unregisterServer(const ClassFacts& facts, const char* registryFile, const void* addressInLibrary);
int getClassObject(const ClassFacts& facts, const char* clsid, ClassFactory** factory);
int canUnloadNow();

}  // namespace qv::host

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

#define QV_CONTROL_LIBRARY_ENTRY_POINTS(FACTS)                                                                 \
    QV_EXPORT int DllRegisterServerTo(const char* registryFile) {                                              \
        return qv::host::registerServer(FACTS, registryFile, reinterpret_cast<const void*>(&DllRegisterServerTo)); \
    }                                                                                                           \
    QV_EXPORT int DllUnregisterServerFrom(const char* registryFile) {                                          \
        return qv::host::unregisterServer(FACTS, registryFile,                                                  \
                                          reinterpret_cast<const void*>(&DllRegisterServerTo));                \
    }                                                                                                           \
    QV_EXPORT int DllRegisterServer() { return DllRegisterServerTo(nullptr); }                                 \
    QV_EXPORT int DllUnregisterServer() { return DllUnregisterServerFrom(nullptr); }                           \
    QV_EXPORT int DllGetClassObject(const char* clsid, qv::host::ClassFactory** factory) {                     \
        return qv::host::getClassObject(FACTS, clsid, factory);                                                 \
    }                                                                                                           \
    QV_EXPORT int DllCanUnloadNow() { return qv::host::canUnloadNow(); }                                       \
    QV_EXPORT void DllSetDisplayScale(double scale) { qv::host::setDisplayScale(scale); }
