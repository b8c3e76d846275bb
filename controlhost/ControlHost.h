#pragma once
// The container side of hosting: creates a control from its programmatic identifier
// (looked up in the registry file, its library loaded once and kept for the run),
// calls its members by identifier and receives its events and change notices.
#include "controlhost/Control.h"
#include "controlhost/PropertyBag.h"
#include "controlhost/Registry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace qv::host {

class HostError : public std::runtime_error {
public:
    HostError(const std::string& what, DispStatus status = DispStatus::Ok) : std::runtime_error(what), status_(status) {}
    DispStatus status() const { return status_; }

private:
    DispStatus status_;
};

// The registry file of the program's folder (the folder of the running executable),
// or the file named by the environment variable QV_CONTROLS_REGISTRY when it is set.
std::string defaultRegistryFile();

class ControlHandle final : public ControlSite {
public:
    using EventHandler = std::function<void(std::span<const Variant>)>;

    // Creates the control registered under `progId` as a child of `parent`. With saved
    // properties the control loads them, otherwise it is placed new with its defaults.
    // Throws HostError when the identifier is not registered or the library cannot
    // give the control.
    static std::unique_ptr<ControlHandle> create(const std::string& progId, QWidget* parent,
                                                 const PropertyBag* saved = nullptr,
                                                 const std::string& registryFile = defaultRegistryFile());
    ~ControlHandle() override;
    ControlHandle(const ControlHandle&) = delete;
    ControlHandle& operator=(const ControlHandle&) = delete;

    QWidget* widget() const { return widget_; }
    // Places the control in its container (pixels); the control lays itself out at
    // once, also while its window is still hidden.
    void setGeometry(const QRect& rect);
    const RegistryEntry& entry() const { return entry_; }
    const std::vector<MemberInfo>& members() const { return control_->members(); }

    // The raw call, its status returned.
    DispStatus invoke(DispId id, Invoke kind, std::span<const Variant> args, Variant* result);
    // Convenience forms that throw HostError when the call fails.
    Variant call(DispId id, std::vector<Variant> args = {});
    Variant get(DispId id);
    void put(DispId id, const Variant& value);

    void onEvent(DispId event, EventHandler handler) { handlers_[event] = std::move(handler); }

    // Properties changed since the last save, in the order of their notices.
    bool dirty() const { return !changed_.empty(); }
    const std::vector<DispId>& changedProperties() const { return changed_; }
    PropertyBag saveProperties();

    std::vector<DrawnItem> drawnItems() const { return control_->drawnItems(); }

    // ControlSite
    void fireEvent(DispId event, std::span<const Variant> args) override;
    void propertyChanged(DispId property) override;

private:
    ControlHandle(RegistryEntry entry, Control* control);
    RegistryEntry entry_;
    Control* control_;
    QPointer<QWidget> widget_;
    std::map<DispId, EventHandler> handlers_;
    std::vector<DispId> changed_;
};

}  // namespace qv::host
