#include "controlhost/ControlHost.h"

#include "controlhost/DisplayScale.h"
#include "controlhost/Server.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace qv::host {
namespace {

using GetClassObjectFn = int (*)(const char*, ClassFactory**);
using SetDisplayScaleFn = void (*)(double);

// A path as the user types it in a shell: quoted when it holds a blank.
std::string shellPath(const std::string& path) {
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

// How to register a control's library again, with the registration tool of the
// program's folder (the registry file's folder).
std::string registerAgain(const Registry& registry, const std::string& library) {
    const std::filesystem::path tool = std::filesystem::path(registry.folder()) / "qvregsvr";
    return "Pour l'enregistrer de nouveau, lancez la commande : " + shellPath(tool.string()) + " " + shellPath(library);
}

// The library a control is expected in when the registry does not name it: the part of
// its identifier before the point, beside the registry file ("Dresmulet.Grid" is in
// Dresmulet.so).
std::string expectedLibrary(const Registry& registry, const std::string& progId) {
    const std::string stem = progId.substr(0, progId.find('.'));
    return (std::filesystem::path(registry.folder()) / (stem + ".so")).string();
}

// Loaded libraries stay loaded for the run: a control's code must outlive every
// widget and every queued event of it. Empty when the library cannot be loaded (the
// loader's own reason is in English and says nothing about repairing it).
void* loadLibrary(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        dlerror();  // clears the loader's message
        return nullptr;
    }
    loaded[path] = handle;
    return handle;
}

}  // namespace

std::string defaultRegistryFile() {
    if (const char* chosen = std::getenv("QV_CONTROLS_REGISTRY"); chosen && *chosen) return chosen;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = ec ? std::filesystem::current_path() : exe.parent_path();
    return (folder / kRegistryFileName).string();
}

std::unique_ptr<ControlHandle> ControlHandle::create(const std::string& progId, QWidget* parent,
                                                     const PropertyBag* saved, const std::string& registryFile) {
    const Registry registry(registryFile);
    auto entry = registry.find(progId);
    if (!entry)
        throw HostError("Le composant " + progId + " n'est pas enregistré dans " + registryFile + ".\r\n" +
                        registerAgain(registry, expectedLibrary(registry, progId)));
    void* library = loadLibrary(entry->library);
    if (!library) {
        std::error_code ec;
        const bool there = std::filesystem::exists(entry->library, ec);
        throw HostError("Impossible de charger la bibliothèque " + entry->library + " du composant " + progId +
                        (there ? " : le fichier est illisible ou incomplet.\r\n" : " : le fichier est introuvable.\r\n") +
                        registerAgain(registry, there ? entry->library : expectedLibrary(registry, progId)));
    }
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    ClassFactory* factory = nullptr;
    if (!getClassObject || getClassObject(entry->clsid.c_str(), &factory) != kOk || !factory)
        throw HostError("La bibliothèque " + entry->library + " ne fournit pas la classe " + entry->clsid +
                        " du composant " + progId + ".\r\n" + registerAgain(registry, entry->library));
    // The library keeps its own copy of the display scale: it gets the container's.
    if (auto setScale = reinterpret_cast<SetDisplayScaleFn>(dlsym(library, "DllSetDisplayScale")))
        setScale(displayScale());
    Control* control = factory->createInstance(parent);
    if (!control) throw HostError("Impossible de créer le contrôle " + progId);
    std::unique_ptr<ControlHandle> handle(new ControlHandle(*entry, control));
    if (saved)
        control->load(*saved);
    else
        control->initNew();
    handle->changed_.clear();  // what the placement itself changed is not the container's to save
    return handle;
}

ControlHandle::ControlHandle(RegistryEntry entry, Control* control)
    : entry_(std::move(entry)), control_(control), widget_(control->widget()) {
    control_->setSite(this);
}

ControlHandle::~ControlHandle() {
    if (!widget_) return;  // the container window already destroyed the control
    control_->setSite(nullptr);
    if (!widget_->parent()) delete widget_.data();
}

void ControlHandle::setGeometry(const QRect& rect) {
    if (!widget_) return;
    const QSize old = widget_->size();
    widget_->setGeometry(rect);
    if (!widget_->isVisible() && old != rect.size()) {
        QResizeEvent event(rect.size(), old);
        QCoreApplication::sendEvent(widget_, &event);
    }
}

DispStatus ControlHandle::invoke(DispId id, Invoke kind, std::span<const Variant> args, Variant* result) {
    if (!widget_) return DispStatus::MemberNotFound;
    return control_->invoke(id, kind, args, result);
}

namespace {
void check(DispStatus status, const RegistryEntry& entry, DispId id) {
    if (status != DispStatus::Ok)
        throw HostError(entry.progId + ": échec de l'appel du membre " + std::to_string(id) + " (" +
                            statusText(status) + ")",
                        status);
}
}  // namespace

Variant ControlHandle::call(DispId id, std::vector<Variant> args) {
    Variant result;
    check(invoke(id, Invoke::Method, args, &result), entry_, id);
    return result;
}

Variant ControlHandle::get(DispId id) {
    Variant result;
    check(invoke(id, Invoke::PropertyGet, {}, &result), entry_, id);
    return result;
}

void ControlHandle::put(DispId id, const Variant& value) {
    check(invoke(id, Invoke::PropertyPut, std::span<const Variant>(&value, 1), nullptr), entry_, id);
}

PropertyBag ControlHandle::saveProperties() {
    PropertyBag bag;
    if (widget_) control_->save(bag);
    changed_.clear();
    return bag;
}

void ControlHandle::fireEvent(DispId event, std::span<const Variant> args) {
    if (auto it = handlers_.find(event); it != handlers_.end() && it->second) it->second(args);
}

void ControlHandle::propertyChanged(DispId property) { changed_.push_back(property); }

}  // namespace qv::host
