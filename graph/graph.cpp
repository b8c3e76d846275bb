/*
 * Carries the graph control's dispatch interface. The properties table drives the defaults, the
 * member list, invoke, initNew, load and save, and each value is kept by its id. Property writes
 * go through putProperty, which converts the value to the table's type, tells the site and
 * redraws. SetData replaces the points and Clear clears the drawing surface Pic_Graph_.
 * resizeEvent keeps Pic_Graph_ inset by a margin and redraws when its size changes while there are
 * points.
 */
#include "graph/graph.h"

#include "graph/dlgAbout.h"
#include "graph/graphIds.h"
#include "controlhost/PropertyBag.h"
#include "picture/PictureSurface.h"

#include <QResizeEvent>

#include <cmath>

namespace plavorin {

using qv::host::DispStatus;
using qv::host::Invoke;
using qv::host::MemberInfo;
using qv::host::Variant;
using qv::host::VarType;
using qv::picture::twipsPerPixel;

namespace {
constexpr double kDesignWidth = 7035, kDesignHeight = 5340;  // twips
constexpr double kMargin = 10;                               // twips around the drawing surface
}  // namespace

// VarType::Empty marks a property with no fixed type: putProperty stores whatever value it is
// given.
const std::vector<graph::PropertyInfo>& graph::properties() {
    // In the order in which the properties are loaded and saved.
    static const std::vector<PropertyInfo> table = {
        {dispid::Enabled, "Enabled", VarType::Boolean, Variant::boolean(true)},
        {dispid::AxisAuto, "AxisAuto", VarType::Boolean, Variant::boolean(true)},
        {dispid::AxisVisible, "AxisVisible", VarType::Boolean, Variant::boolean(true)},
        {dispid::AxisColor, "AxisColor", VarType::Color, Variant::color(0)},
        {dispid::AxisXStep, "AxisXStep", VarType::Empty, Variant::dbl(1.0)},
        {dispid::AxisYStep, "AxisYStep", VarType::Empty, Variant::dbl(1.0)},
        {dispid::AutoRange, "AutoRange", VarType::Boolean, Variant::boolean(true)},
        {dispid::RangeMinX, "RangeMinX", VarType::Single, Variant::single(-10)},
        {dispid::RangeMaxX, "RangeMaxX", VarType::Single, Variant::single(10)},
        {dispid::RangeMinY, "RangeMinY", VarType::Single, Variant::single(-10)},
        {dispid::RangeMaxY, "RangeMaxY", VarType::Single, Variant::single(10)},
        {dispid::GraphColor, "GraphColor", VarType::Color, Variant::color(0)},
        {dispid::GraphStyle, "GraphStyle", VarType::Long, Variant::lng(gphStyleLines)},
        {dispid::GraphBGColor, "GraphBGColor", VarType::Color, Variant::color(0xFFFFFF)},
        {dispid::GridVisible, "GridVisible", VarType::Boolean, Variant::boolean(true)},
        {dispid::GridColor, "GridColor", VarType::Color, Variant::color(0x999999)},
    };
    return table;
}

// A linear search over the table; methods give nullptr and are then handled by id in invoke.
const graph::PropertyInfo* graph::findProperty(qv::host::DispId id) {
    for (const auto& p : properties())
        if (p.id == id) return &p;
    return nullptr;
}

graph::graph(QWidget* parent) : QWidget(parent) {
    setObjectName("graph");
    // Defaults are written straight into the values, without putProperty's site notice and redraw,
    // before Pic_Graph_ exists; its background colour is then read from the stored default.
    for (const auto& p : properties()) value(p.id) = p.defaultValue;
    Pic_Graph_ = new qv::picture::PictureSurface("Pic_Graph", 0, this);
    Pic_Graph_->setBackColor(color(dispid::GraphBGColor));
    resize(qv::picture::twipsToPixels(kDesignWidth), qv::picture::twipsToPixels(kDesignHeight));
    // resizeEvent is called directly so Pic_Graph_ gets its margins and lastWidth_ and lastHeight_
    // are set at once; with no points yet it does not redraw.
    QResizeEvent event(size(), QSize());
    resizeEvent(&event);
}

const std::vector<MemberInfo>& graph::members() const {
    static const std::vector<MemberInfo> table = [] {
        std::vector<MemberInfo> t;
        for (const auto& p : properties())
            t.push_back({p.id, p.name, MemberInfo::Property, p.type == VarType::Empty ? VarType::Empty : p.type, {}});
        t.push_back({dispid::SetData, "SetData", MemberInfo::Method, VarType::Empty, {VarType::Array, VarType::Array}});
        t.push_back({dispid::ShowAboutBox, "ShowAboutBox", MemberInfo::Method, VarType::Empty, {}});
        t.push_back({dispid::Clear, "Clear", MemberInfo::Method, VarType::Empty, {}});
        return t;
    }();
    return table;
}

double graph::number(qv::host::DispId id) const {
    double d = NAN;
    // NAN whenever the stored value does not convert to a number.
    return value(id).toDouble(d) == DispStatus::Ok ? d : NAN;
}

std::uint32_t graph::color(qv::host::DispId id) const {
    std::uint32_t c = 0;
    value(id).toColor(c);
    return c;
}

DispStatus graph::invoke(qv::host::DispId id, Invoke kind, std::span<const Variant> args, Variant* result) {
    // Properties accept only get (no arguments; result may be null) and put (one argument); any
    // other kind on a property is MemberNotFound.
    if (const PropertyInfo* p = findProperty(id)) {
        if (kind == Invoke::PropertyGet) {
            if (!args.empty()) return DispStatus::BadParamCount;
            if (result) *result = value(id);
            return DispStatus::Ok;
        }
        if (kind != Invoke::PropertyPut) return DispStatus::MemberNotFound;
        if (args.size() != 1) return DispStatus::BadParamCount;
        return putProperty(*p, args[0]);
    }
    // Argument counts are checked before each method runs, so a wrong count changes nothing.
    if (kind != Invoke::Method) return DispStatus::MemberNotFound;
    switch (id) {
    case dispid::SetData:
        if (args.size() != 2) return DispStatus::BadParamCount;
        return setData(args[0], args[1]);
    case dispid::Clear:
        if (!args.empty()) return DispStatus::BadParamCount;
        Pic_Graph_->cls();
        return DispStatus::Ok;
    case dispid::ShowAboutBox:
        if (!args.empty()) return DispStatus::BadParamCount;
        showAboutBox();
        return DispStatus::Ok;
    default: return DispStatus::MemberNotFound;
    }
}

// The write accessor: store, tell the container, redraw (but for Enabled).
DispStatus graph::putProperty(const PropertyInfo& info, const Variant& v) {
    Variant stored = v;
    if (info.type != VarType::Empty)
        if (auto s = v.convertTo(info.type, stored); s != DispStatus::Ok) return s;
    value(info.id) = stored;
    if (site_) site_->propertyChanged(info.id);
    if (info.id != dispid::Enabled) redraw();
    return DispStatus::Ok;
}

DispStatus graph::setData(const Variant& x, const Variant& y) {
    if (x.type() != VarType::Array || y.type() != VarType::Array) return DispStatus::TypeMismatch;
    // Up to the smaller upper bound, from index 1; at most kMaxPoints points.
    const double upper = getMin(x.upperBound(), y.upperBound());
    // Example: x with upper bound 5 and y with 8 give 5 points from indices 1..5; a negative bound
    // gives none. Elements that do not convert become NAN.
    const int n = static_cast<int>(std::clamp(upper, 0.0, static_cast<double>(kMaxPoints)));
    auto toNumber = [](const Variant& v) {
        double d = NAN;
        return v.toDouble(d) == DispStatus::Ok ? d : NAN;
    };
    // assign drops the previous points, so each call replaces the data.
    points_.assign(static_cast<std::size_t>(n), {});
    for (int i = 1; i <= n; ++i) points_[i - 1] = {toNumber(x.at(i)), toNumber(y.at(i))};
    redraw();
    return DispStatus::Ok;
}

void graph::initNew() {
    // Unlike the constructor, this goes through putProperty, so the site hears of each property
    // and the graph redraws.
    for (const auto& p : properties()) putProperty(p, p.defaultValue);
}

void graph::load(const qv::host::PropertyBag& bag) {
    for (const auto& p : properties()) putProperty(p, bag.read(p.name, p.defaultValue));  // unreadable: skipped
}

void graph::save(qv::host::PropertyBag& bag) const {
    for (const auto& p : properties()) bag.write(p.name, value(p.id), p.defaultValue);
}

std::vector<qv::host::DrawnItem> graph::drawnItems() const { return Pic_Graph_->items(); }

void graph::resizeEvent(QResizeEvent*) {
    // Sizes are in twips. The surface is inset by kMargin on each side and its size is never
    // negative. Example: at the design size of 7035 by 5340 twips, it is 7015 by 5320 at (10, 10).
    const double W = width() * twipsPerPixel(), H = height() * twipsPerPixel();
    Pic_Graph_->setGeometry(qv::picture::twipsRect(kMargin, kMargin, std::max(0.0, W - 2 * kMargin),
                                                   std::max(0.0, H - 2 * kMargin)));
    const double w = Pic_Graph_->twipsWidth(), h = Pic_Graph_->twipsHeight();
    // Compares the surface's actual size, so a resize that leaves it unchanged, or one with no
    // points, draws nothing.
    if ((w != lastWidth_ || h != lastHeight_) && !points_.empty()) redraw();
    lastWidth_ = w;
    lastHeight_ = h;
}

void graph::showAboutBox() {
    // Modal and owned by the control's top-level window; exec returns when the box is closed.
    dlgAbout box(window());
    box.exec();
}

}  // namespace plavorin
