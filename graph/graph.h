#pragma once
// The graph control: plots one numeric series as a polyline, bars, filled dots or
// crosses over a dotted grid and a pair of axes with numbered ticks, on an
// automatic or a fixed range. Every property write but Enabled redraws.
#include "controlhost/Server.h"

#include <QWidget>

#include <array>
#include <vector>

namespace qv::picture {
class PictureSurface;
}

namespace plavorin {

class graph final : public QWidget, public qv::host::Control, private qv::host::ServerObject {
    Q_OBJECT
public:
    explicit graph(QWidget* parent);

    QWidget* widget() override { return this; }
    void setSite(qv::host::ControlSite* site) override { site_ = site; }
    const std::vector<qv::host::MemberInfo>& members() const override;
    qv::host::DispStatus invoke(qv::host::DispId id, qv::host::Invoke kind, std::span<const qv::host::Variant> args,
                                qv::host::Variant* result) override;
    void initNew() override;
    void load(const qv::host::PropertyBag& bag) override;
    void save(qv::host::PropertyBag& bag) const override;
    std::vector<qv::host::DrawnItem> drawnItems() const override;

    // Most lines the grid or the ticks of one axis draw; a smaller step is widened
    // to a multiple of itself.
    static constexpr int kMaxLines = 500;
    // Most points of a series.
    static constexpr int kMaxPoints = 32767;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Point {
        double x, y;
    };
    // Where a property lives and how it is stored and persisted.
    struct PropertyInfo {
        qv::host::DispId id;
        const char* name;
        qv::host::VarType type;  // Empty: a Variant stored as given
        qv::host::Variant defaultValue;
    };
    static const std::vector<PropertyInfo>& properties();
    static const PropertyInfo* findProperty(qv::host::DispId id);

    qv::host::Variant& value(qv::host::DispId id) { return values_[id & 0xF]; }
    const qv::host::Variant& value(qv::host::DispId id) const { return values_[id & 0xF]; }
    double number(qv::host::DispId id) const;
    bool flag(qv::host::DispId id) const { return value(id).asBool(); }
    std::uint32_t color(qv::host::DispId id) const;
    qv::host::DispStatus putProperty(const PropertyInfo& info, const qv::host::Variant& v);
    qv::host::DispStatus setData(const qv::host::Variant& x, const qv::host::Variant& y);
    void showAboutBox();

    // The drawing pipeline (graphDraw.cpp).
    void redraw();
    void computeRange();
    bool setScale();
    void drawGrid();
    void drawAxis();
    void drawData();
    static double getMin(double a, double b) { return b < a ? b : a; }
    static double getMax(double a, double b) { return b > a ? b : a; }

    std::array<qv::host::Variant, 16> values_;
    std::vector<Point> points_;
    qv::picture::PictureSurface* Pic_Graph_;
    double lastWidth_ = 0, lastHeight_ = 0;  // the surface's size at the previous resize, twips
    // The range drawn: the properties' range, an empty one widened around its value.
    double viewMinX_ = 0, viewMaxX_ = 0, viewMinY_ = 0, viewMaxY_ = 0;
    qv::host::ControlSite* site_ = nullptr;
};

}  // namespace plavorin
