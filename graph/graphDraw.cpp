// The drawing pipeline of the graph control: background, dotted grid, axes with
// numbered ticks and the series, over a coordinate system fitted to the range with
// margins for the labels.
//
// Every range and step a user can type is drawn without hanging or failing: a
// range with a limit that is not finite, or with its minimum above its maximum,
// shows the background only; an empty range (equal limits) is widened around its
// value; grid lines and ticks are counted by index and bounded (kMaxLines); a step
// of 0, below 0 or not a number gives one line at the minimum.
#include "graph/graph.h"
#include "graph/graphIds.h"
#include "picture/PictureSurface.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace plavorin {

namespace {

constexpr double kStart = 1E32;
const QString kLabelFont = "arial";
constexpr double kLabelSize = 8;
constexpr double kTickHalf = 30;  // twips

// The range shown for two limits; false when it cannot be shown.
bool viewRange(double lo, double hi, double& from, double& to) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
    from = lo;
    to = hi;
    if (lo == hi) {
        const double d = std::max(1.0, std::abs(lo) * 1e-6);
        from = lo - d;
        to = hi + d;
    }
    return std::isfinite(to - from);
}

// s rounded down to its first significant digit: 0.37 -> 0.3, 7.2 -> 7, 123 -> 100.
double firstDigit(double s) {
    const double p = std::pow(10.0, std::floor(std::log10(s)));
    return std::floor(s / p) * p;
}

// Runs `line` for v = from, from + step, ... while v (a Single) <= to, by index.
void eachStep(double from, double to, double step, const std::function<void(double)>& line) {
    if (!(step > 0) || !std::isfinite(step)) {
        line(from);
        return;
    }
    const double count = std::floor((to - from) / step) + 1;
    if (!std::isfinite(count)) {
        line(from);
        return;
    }
    const double stride = count > graph::kMaxLines ? std::ceil(count / graph::kMaxLines) : 1;
    const float last = static_cast<float>(to);
    for (int k = 0; k <= graph::kMaxLines; ++k) {
        const float v = static_cast<float>(from + k * stride * step);
        if (!(v <= last)) break;
        line(v);
    }
}

// A tick label: the number with two decimals and at least two digits before the point.
QString label(double v) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::abs(v));
    std::string text = digits;
    if (text.find('.') < 2) text = "0" + text;
    if (v < 0 && text != "00.00") text = "-" + text;
    return QString::fromStdString(text);
}

double stepValue(const qv::host::Variant& v) {
    double d = NAN;
    return v.toDouble(d) == qv::host::DispStatus::Ok ? static_cast<float>(d) : NAN;
}

}  // namespace

void graph::redraw() {
    Pic_Graph_->setScaleTwips();
    Pic_Graph_->setBackColor(color(dispid::GraphBGColor));
    Pic_Graph_->cls();
    if (points_.empty()) return;
    if (flag(dispid::AutoRange)) computeRange();
    if (!setScale()) return;
    if (flag(dispid::GridVisible)) drawGrid();
    if (flag(dispid::AxisVisible)) drawAxis();
    drawData();
}

void graph::computeRange() {
    double minX = kStart, minY = kStart, maxX = -kStart, maxY = -kStart;
    for (const Point& p : points_) {
        maxX = getMax(maxX, p.x);
        minX = getMin(minX, p.x);
        maxY = getMax(maxY, p.y);
        minY = getMin(minY, p.y);
    }
    // Straight into the properties: no change notice, no nested redraw. A value
    // beyond the Single range becomes infinite, which the scale then refuses.
    value(dispid::RangeMinX) = qv::host::Variant::single(static_cast<float>(minX));
    value(dispid::RangeMaxX) = qv::host::Variant::single(static_cast<float>(maxX));
    value(dispid::RangeMinY) = qv::host::Variant::single(static_cast<float>(minY));
    value(dispid::RangeMaxY) = qv::host::Variant::single(static_cast<float>(maxY));
}

bool graph::setScale() {
    const double W = Pic_Graph_->twipsWidth(), H = Pic_Graph_->twipsHeight();
    if (!viewRange(number(dispid::RangeMinX), number(dispid::RangeMaxX), viewMinX_, viewMaxX_) ||
        !viewRange(number(dispid::RangeMinY), number(dispid::RangeMaxY), viewMinY_, viewMaxY_) || W <= 0 || H <= 0)
        return false;
    Pic_Graph_->setFont(kLabelFont, kLabelSize);
    Pic_Graph_->setForeColor(color(dispid::AxisColor));
    const double mx = static_cast<float>(1.5 * Pic_Graph_->textWidthTwips("00000.00"));
    const double my = static_cast<float>(1.5 * Pic_Graph_->textHeightTwips("00000.00"));
    const double dx = viewMaxX_ - viewMinX_, dy = viewMaxY_ - viewMinY_;
    Pic_Graph_->setScale(viewMinX_ - mx * dx / W, viewMaxY_ + my * dy / H, dx + 2 * mx * dx / W,
                         -(dy + 2 * my * dy / H));
    if (flag(dispid::AxisAuto)) {
        const double sx = static_cast<float>(2 * mx * dx / W), sy = static_cast<float>(2 * my * dy / H);
        auto asSingle = [](double s) { return qv::host::Variant::single(static_cast<float>(std::min(s, 1.0 * FLT_MAX))); };
        if (sx > 0 && std::isfinite(sx)) value(dispid::AxisXStep) = asSingle(firstDigit(sx));
        if (sy > 0 && std::isfinite(sy)) value(dispid::AxisYStep) = asSingle(firstDigit(sy));
    }
    return true;
}

void graph::drawGrid() {
    const std::uint32_t c = color(dispid::GridColor);
    eachStep(viewMinX_, viewMaxX_, stepValue(value(dispid::AxisXStep)),
             [&](double v) { Pic_Graph_->line(v, viewMinY_, v, viewMaxY_, c, true); });
    eachStep(viewMinY_, viewMaxY_, stepValue(value(dispid::AxisYStep)),
             [&](double v) { Pic_Graph_->line(viewMinX_, v, viewMaxX_, v, c, true); });
}

void graph::drawAxis() {
    const std::uint32_t c = color(dispid::AxisColor);
    Pic_Graph_->line(viewMinX_, viewMinY_, viewMinX_, viewMaxY_, c);
    Pic_Graph_->line(viewMinX_, viewMinY_, viewMaxX_, viewMinY_, c);
    Pic_Graph_->setFont(kLabelFont, kLabelSize);
    Pic_Graph_->setForeColor(c);
    const double tx = kTickHalf * std::abs(Pic_Graph_->xUnitsPerTwip());
    const double ty = kTickHalf * std::abs(Pic_Graph_->yUnitsPerTwip());
    eachStep(viewMinX_, viewMaxX_, stepValue(value(dispid::AxisXStep)), [&](double v) {
        Pic_Graph_->line(v, viewMinY_ - ty, v, viewMinY_ + ty, c);
        const QString text = label(v);
        Pic_Graph_->setCurrentX(v - Pic_Graph_->textWidth(text) / 2);
        Pic_Graph_->setCurrentY(viewMinY_ - ty);
        Pic_Graph_->print(text);
    });
    eachStep(viewMinY_, viewMaxY_, stepValue(value(dispid::AxisYStep)), [&](double v) {
        Pic_Graph_->line(viewMinX_ - tx, v, viewMinX_ + tx, v, c);
        const QString text = label(v);
        Pic_Graph_->setCurrentX(viewMinX_ - tx - Pic_Graph_->textWidth(text));
        Pic_Graph_->setCurrentY(v + Pic_Graph_->textHeight(text) / 2);
        Pic_Graph_->print(text);
    });
}

void graph::drawData() {
    const int n = static_cast<int>(points_.size());
    int first = 0, last = -1;  // 0-based
    while (first < n && !(points_[first].x >= viewMinX_)) ++first;
    for (int i = n - 1; i >= 0; --i)
        if (points_[i].x <= viewMaxX_) {
            last = i;
            break;
        }
    if (first >= n || last < 0) return;

    const std::uint32_t c = color(dispid::GraphColor);
    double w = kStart;
    for (int a = first; a < last; ++a) w = getMin(w, (points_[a + 1].x - points_[a].x) * 0.25);
    // A window of one point has no gap: its mark takes a fortieth of the range.
    if (w == kStart) w = (viewMaxX_ - viewMinX_) / 40;

    switch (static_cast<int>(number(dispid::GraphStyle))) {
    case gphStyleLines:
        for (int a = first; a < last; ++a)
            Pic_Graph_->line(points_[a].x, points_[a].y, points_[a + 1].x, points_[a + 1].y, c);
        break;
    case gphStyleBars:
        for (int a = first; a <= last; ++a) {
            const double x = points_[a].x, y = points_[a].y, left = x - w, right = x + w;
            if (left >= viewMinX_ && right <= viewMaxX_)
                Pic_Graph_->rectangle(left, viewMinY_, right, y, c);
            else if (left < viewMinX_)
                Pic_Graph_->rectangle(x, viewMinY_, right, y, c);
            else
                Pic_Graph_->rectangle(left, viewMinY_, x, y, c);
        }
        break;
    case gphStyleDots:
        for (int a = first; a <= last; ++a) Pic_Graph_->circle(points_[a].x, points_[a].y, w, c, true);
        break;
    case gphStyleCross:
        for (int a = first; a <= last; ++a) {
            const double x = points_[a].x, y = points_[a].y;
            Pic_Graph_->line(x - w, y + w, x + w, y - w, c);
            Pic_Graph_->line(x - w, y - w, x + w, y + w, c);
        }
        break;
    default: break;  // any other style draws no series
    }
}

}  // namespace plavorin
