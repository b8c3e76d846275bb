#pragma once
// What a hosted control and its container offer each other: the control's dispatch
// interface (members called by fixed identifiers), its type facts, its property
// persistence and what it shows; the container's site receives the control's
// events and its notices that a property changed.
#include "controlhost/Variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace qv::host {

class PropertyBag;

using DispId = std::int32_t;

// The standard identifier of a control's about-box member.
inline constexpr DispId kDispIdAboutBox = -552;

enum class Invoke { Method, PropertyGet, PropertyPut };

// One member of a dispatch interface, as its type library describes it.
struct MemberInfo {
    DispId id;
    std::string name;
    enum Kind { Method, Property, ReadOnlyProperty } kind;
    VarType type;                // property type or method result (Empty: none)
    std::vector<VarType> params;  // method arguments
};

// A drawing the control shows at present, recorded as it was drawn: the surface it
// lies on (name and index of an indexed set), what it is, in the surface's own
// coordinates at the time it was drawn.
struct DrawnItem {
    enum Kind { Line, Rectangle, Circle, Text } kind;
    std::string surface;
    int index = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; rectangle corners; circle centre and radius (x2)
    std::uint32_t color = 0;                // &H00BBGGRR
    bool dotted = false;
    bool filled = false;
    std::string text;                       // Text: printed at (x1, y1), its top left corner
};

// The container's side: one site per control.
class ControlSite {
public:
    virtual ~ControlSite() = default;
    virtual void fireEvent(DispId event, std::span<const Variant> args) = 0;
    virtual void propertyChanged(DispId property) = 0;
};

// The control's side, implemented by each control class of a control library.
class Control {
public:
    virtual ~Control() = default;
    virtual QWidget* widget() = 0;
    virtual void setSite(ControlSite* site) = 0;

    virtual const std::vector<MemberInfo>& members() const = 0;
    // Calls a member by its identifier. Arguments are converted to the member's
    // types; `result` receives a property value or a function result.
    virtual DispStatus invoke(DispId id, Invoke kind, std::span<const Variant> args, Variant* result) = 0;

    // Persistence with the container's saved properties.
    virtual void initNew() = 0;                       // first placement: defaults
    virtual void load(const PropertyBag& bag) = 0;    // restore from saved properties
    virtual void save(PropertyBag& bag) const = 0;

    // What the control shows at present.
    virtual std::vector<DrawnItem> drawnItems() const = 0;
};

// Finds a member identifier by name, without regard to case; false when none.
bool idOfName(const std::vector<MemberInfo>& members, const std::string& name, DispId& id);

}  // namespace qv::host
