/*
 * Builds the number grid from 49 picture cells plus a hidden cell 0, lays them out in twips and
 * paints the grey frames around them itself in paintEvent. Clicks from the cells and the
 * SelectNumber, SelComp and Clear methods all go through click, which toggles a number, keeps
 * sel_, list_ and count_ in step, and marks or relabels the cell. layout computes the cell and
 * frame sizes that printLabel and mark read, so it runs in the constructor before any drawing and
 * again on each resize. invoke maps the host's member calls onto these methods and the two
 * properties.
 */
#include "numbergrid/Grid.h"

#include "numbergrid/GridIds.h"
#include "controlhost/PropertyBag.h"
#include "picture/PictureSurface.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dresmulet {

using qv::host::DispStatus;
using qv::host::Invoke;
using qv::host::MemberInfo;
using qv::host::VarType;
using qv::host::Variant;
using qv::picture::PictureSurface;
using qv::picture::twipsPerPixel;

namespace {

// OLE colours in 0xBBGGRR order: 0xC0FFFF is the light yellow its comment gives, and 0x0000FF is
// pure red.
constexpr std::uint32_t kLightYellow = 0xC0FFFF;  // RGB(255, 255, 192)
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kFrameColor = 0x808080;
// The size the constructor gives a new grid before its first layout.
constexpr double kDefaultWidth = 5265, kDefaultHeight = 5910;  // twips

// List and ListCount answer both as method calls and as property reads, so a container may use
// either form.
bool functionCall(Invoke kind) { return kind == Invoke::Method || kind == Invoke::PropertyGet; }

// Fills the outline of `r`, `thickness` device pixels wide inside its edges; the
// painter draws in device pixels.
void fillOutline(QPainter& painter, const QRect& r, int thickness, const QColor& color) {
    // Top, bottom, left and right strips in turn. QRect::bottom() is top + height - 1, so for top
    // 10, height 20 and thickness 2 the bottom strip covers rows 28 and 29.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), thickness), color);
    painter.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), color);
    painter.fillRect(QRect(r.left(), r.top(), thickness, r.height()), color);
    painter.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), color);
}

}  // namespace

QRectF Grid::Frame::pixels() const {
    // Twips to widget pixels: at 15 twips per pixel, a frame 900 twips wide is 60 pixels.
    return QRectF(left / twipsPerPixel(), top / twipsPerPixel(), width / twipsPerPixel(), height / twipsPerPixel());
}

Grid::Grid(QWidget* parent) : QWidget(parent) {
    setObjectName("Grid");
    // Slot 0 gets a cell too, hidden and disabled, so that index n matches number n. layout and
    // paintEvent only touch cells 1 to 49.
    PIC_Nbr_[0] = new PictureSurface("PIC_Nbr", 0, this);
    PIC_Nbr_[0]->hide();
    PIC_Nbr_[0]->setDisabled(true);
    // Tens pick the column and units the row. Column 0 starts at 1, so n runs from 1 to 49 with no
    // number 0.
    for (int t = 0; t <= 4; ++t)
        for (int u = t == 0 ? 1 : 0; u <= 9; ++u) {
            const int n = 10 * t + u;
            auto* cell = new PictureSurface("PIC_Nbr", n, this);
            cell->setBackColor(kLightYellow);
            cell->setForeColor(kRed);
            cell->setFont("MS Sans Serif", 6);
            // Each cell's click carries its own number into click.
            connect(cell, &PictureSurface::clicked, this, [this, n] { click(n); });
            PIC_Nbr_[n] = cell;
            sel_[n] = false;
            // -1 marks an unused list slot; the list is read 1-based up to count_.
            list_[n] = -1;
        }
    count_ = 0;
    circleFlag_ = false;
    // The widget is sized first because layout derives w_, h_, fw_ and fh_ from it, and mark and
    // printLabel read those values.
    resize(qv::picture::twipsToPixels(kDefaultWidth), qv::picture::twipsToPixels(kDefaultHeight));
    layout();
}

const std::vector<MemberInfo>& Grid::members() const {
    static const std::vector<MemberInfo> table = {
        {dispid::List, "List", MemberInfo::Method, VarType::Integer, {VarType::Integer}},
        {dispid::ListCount, "ListCount", MemberInfo::Method, VarType::Integer, {}},
        {dispid::Enabled, "Enabled", MemberInfo::Property, VarType::Boolean, {}},
        {dispid::MaxSelected, "MaxSelected", MemberInfo::Property, VarType::Integer, {}},
        {dispid::SelectNumber, "SelectNumber", MemberInfo::Method, VarType::Empty, {VarType::Integer}},
        {dispid::Clear, "Clear", MemberInfo::Method, VarType::Empty, {}},
        {dispid::SelComp, "SelComp", MemberInfo::Method, VarType::Empty, {VarType::Integer}},
    };
    return table;
}

DispStatus Grid::invoke(qv::host::DispId id, Invoke kind, std::span<const Variant> args, Variant* result) {
    auto setResult = [result](Variant v) {
        if (result) *result = std::move(v);
    };
    // Methods that take one Integer.
    auto withNumber = [&](auto action) {
        if (kind != Invoke::Method) return DispStatus::MemberNotFound;
        if (args.size() != 1) return DispStatus::BadParamCount;
        std::int16_t i = 0;
        // A failed conversion is returned as it is, and the action does not run.
        if (auto s = args[0].toInteger(i); s != DispStatus::Ok) return s;
        action(i);
        return DispStatus::Ok;
    };
    switch (id) {
    case dispid::List: {
        if (!functionCall(kind)) return DispStatus::MemberNotFound;
        if (args.size() != 1) return DispStatus::BadParamCount;
        std::int16_t i = 0;
        if (auto s = args[0].toInteger(i); s != DispStatus::Ok) return s;
        // list gives -1 for an index outside 1..count_ rather than an error status.
        setResult(Variant::integer(list(i)));
        return DispStatus::Ok;
    }
    case dispid::ListCount:
        if (!functionCall(kind)) return DispStatus::MemberNotFound;
        if (!args.empty()) return DispStatus::BadParamCount;
        setResult(Variant::integer(count_));
        return DispStatus::Ok;
    case dispid::Enabled:
    case dispid::MaxSelected: {
        if (kind == Invoke::PropertyGet) {
            if (!args.empty()) return DispStatus::BadParamCount;
            setResult(id == dispid::Enabled ? Variant::boolean(enabled_) : Variant::integer(maxSelected_));
            return DispStatus::Ok;
        }
        if (kind != Invoke::PropertyPut) return DispStatus::MemberNotFound;
        if (args.size() != 1) return DispStatus::BadParamCount;
        if (id == dispid::Enabled) {
            bool b = false;
            if (auto s = args[0].toBoolean(b); s != DispStatus::Ok) return s;
            setGridEnabled(b);
        } else {
            std::int16_t m = 0;
            if (auto s = args[0].toInteger(m); s != DispStatus::Ok) return s;
            setMaxSelected(m);
        }
        return DispStatus::Ok;
    }
    // Both route through click, so they obey Enabled and MaxSelected and they toggle: selecting a
    // number already selected deselects it.
    case dispid::SelectNumber: return withNumber([this](int i) { selectNumber(i); });
    case dispid::SelComp: return withNumber([this](int i) { selComp(i); });
    case dispid::Clear:
        if (kind != Invoke::Method) return DispStatus::MemberNotFound;
        if (!args.empty()) return DispStatus::BadParamCount;
        clear();
        return DispStatus::Ok;
    default: return DispStatus::MemberNotFound;
    }
}

void Grid::initNew() {
    // With MaxSelected at 0, the count test in click refuses every selection until a container
    // raises the limit.
    setMaxSelected(0);
    setGridEnabled(true);
}

void Grid::load(const qv::host::PropertyBag& bag) {
    std::int16_t m = 0;
    // A missing value reads as 0, and one that does not convert leaves maxSelected_ as it was.
    // Enabled is not persisted and always comes back on.
    if (bag.read("MaxSelected", Variant::integer(0)).toInteger(m) == DispStatus::Ok) setMaxSelected(m);
    setGridEnabled(true);
}

void Grid::save(qv::host::PropertyBag& bag) const {
    bag.write("MaxSelected", Variant::integer(maxSelected_), Variant::integer(0));
}

std::vector<qv::host::DrawnItem> Grid::drawnItems() const {
    // All 50 frames come first, frame 0 being the whole control, then each cell's own drawings of
    // its label and marks.
    std::vector<qv::host::DrawnItem> items;
    for (int n = 0; n <= 49; ++n) {
        if (n != 0 && !PIC_Nbr_[n]) continue;
        const Frame& f = SHP_Nbr_[n];
        items.push_back({qv::host::DrawnItem::Rectangle, "SHP_Nbr", n, f.left, f.top, f.left + f.width,
                         f.top + f.height, kFrameColor, false, false, {}});
    }
    for (int n = 1; n <= 49; ++n)
        if (PIC_Nbr_[n]) items.insert(items.end(), PIC_Nbr_[n]->items().begin(), PIC_Nbr_[n]->items().end());
    return items;
}

void Grid::setMaxSelected(std::int16_t value) {
    maxSelected_ = value;
    if (site_) site_->propertyChanged(dispid::MaxSelected);
}

// The control's own switch: the widget stays enabled, only clicks and the selecting
// methods are ignored.
void Grid::setGridEnabled(bool value) {
    enabled_ = value;
    if (site_) site_->propertyChanged(dispid::Enabled);
}

// Runs on every resize to a new size; a resize event that brings the size of the
// last layout (the pending event of a first show) leaves the drawings as they are.
void Grid::resizeEvent(QResizeEvent*) {
    if (width() * twipsPerPixel() != laidWidth_ || height() * twipsPerPixel() != laidHeight_) layout();
}

void Grid::layout() {
    const double W = width() * twipsPerPixel(), H = height() * twipsPerPixel();
    laidWidth_ = W;
    laidHeight_ = H;
    // Cells take three quarters of each side, and the remaining quarter splits into six gaps
    // across and eleven down. At the default width of 5265 twips, w_ is 789.75 and gx is 219.375.
    w_ = 0.75 * W / 5;
    h_ = 0.75 * H / 10;
    const double gx = (W - 5 * w_) / 6, gy = (H - 10 * h_) / 11;
    // A frame is half a gap larger than its cell and starts a quarter gap above and to the left of
    // it, so it stands a quarter gap out on every side.
    fw_ = w_ + gx / 2;
    fh_ = h_ + gy / 2;
    const double ox = gx / 4, oy = gy / 4;
    SHP_Nbr_[0] = {0, 0, W, H};
    for (int n = 1; n <= 49; ++n) {
        // Number 23 lands in column 2, row 3; row 0 of column 0 stays empty.
        const int t = n / 10, u = n % 10;
        const double left = gx + (w_ + gx) * t, top = gy + (h_ + gy) * u;
        SHP_Nbr_[n] = {left - ox, top - oy, fw_, fh_};
        PIC_Nbr_[n]->setGeometry(qv::picture::twipsRect(left, top, w_, h_));
        // Printing the label clears the cell, which wipes every mark before the loop below draws
        // them again.
        printLabel(n);
    }
    // The marks again, all as crosses: the selection and its order stay.
    for (int i = 1; i <= count_; ++i) {
        const int n = list_[i];
        PIC_Nbr_[n]->line(0, 0, w_, h_, kBlack);
        PIC_Nbr_[n]->line(w_, 0, 0, h_, kBlack);
    }
    update();
}

void Grid::printLabel(int n) {
    PictureSurface* cell = PIC_Nbr_[n];
    cell->cls();
    char text[8];
    // Always two digits: 7 prints as 07.
    std::snprintf(text, sizeof text, "%02d", n);
    const QString label = QString::fromLatin1(text);
    cell->setCurrentX((fw_ - cell->textWidth(label)) / 2);
    cell->setCurrentY((fh_ - cell->textHeight(label)) / 2);
    cell->print(label);
}

void Grid::click(int n) {
    if (!enabled_) return;
    // The toggle happens first and is undone on refusal, so a refused number stays unselected.
    sel_[n] = !sel_[n];
    if (sel_[n]) {
        // With count_ at the limit, say 6 of 6, a seventh number is reverted and no Click is
        // raised.
        if (count_ >= maxSelected_) {
            sel_[n] = false;  // refused silently
            return;
        }
        mark(n);
    } else {
        unmark(n);
    }
    raiseClick();
}

void Grid::raiseClick() {
    if (site_) site_->fireEvent(dispid::Click, {});
}

void Grid::mark(int n) {
    PictureSurface* cell = PIC_Nbr_[n];
    if (circleFlag_) {
        cell->circle(w_ / 2, h_ / 2, 0.85 * w_ / 2, kBlack, false);
        // The first mark uses up the circle request, so a later click draws a cross.
        circleFlag_ = false;
    } else {
        cell->line(0, 0, w_, h_, kBlack);
        cell->line(w_, 0, 0, h_, kBlack);
    }
    // count_ is incremented before storing, so list_ holds the numbers at 1..count_ in selection
    // order.
    ++count_;
    list_[count_] = static_cast<std::int16_t>(n);
}

void Grid::unmark(int n) {
    // Relabelling erases the cross or circle.
    printLabel(n);
    int p = 1;
    while (p <= count_ && list_[p] != n) ++p;
    // Later numbers shift down to keep the order: removing 12 from 5, 12, 30 leaves 5, 30.
    for (int i = p; i < count_; ++i) list_[i] = list_[i + 1];
    --count_;
}

void Grid::selectNumber(int n) {
    if (n >= 1 && n <= 49) click(n);
}

void Grid::selComp(int n) {
    if (n < 1 || n > 49) return;
    // The flag is also reset after click, so a refused or deselecting click leaves no circle
    // pending for the next mark.
    circleFlag_ = true;
    click(n);
    circleFlag_ = false;
}

void Grid::clear() {
    if (!enabled_) return;
    const int c = count_;
    // Each click removes the first listed number and shifts the rest down, so slot 1 holds the
    // next one. A Click event is raised for each number removed.
    for (int k = 0; k < c; ++k) click(list_[1]);
}

std::int16_t Grid::list(int i) const { return i >= 1 && i <= count_ ? list_[i] : -1; }

// The frames are drawn in the device pixels of the window's backing store, from the
// device pixels each cell covers there (those its picture is painted on): a frame's
// outline stands outside them, a pixel of the device or more, whatever the ratio and
// the rounding of the cell's place (a cell placed in design pixels and enlarged may
// reach past where its frame falls at the exact scale; the frame then gives way).
// The outline is as wide as a pen of one widget pixel: one device pixel at 1.25, two at 2.
void Grid::paintEvent(QPaintEvent*) {
    using qv::picture::devicePixels;
    QPainter painter(this);
    painter.fillRect(rect(), qv::picture::oleColor(kLightYellow));
    const QTransform toDevice = painter.deviceTransform();
    // Under rotation or shear, only the background is painted.
    if (toDevice.type() > QTransform::TxScale) return;  // a turned picture: no device grid
    // The outline thickness is the horizontal device scale rounded to a whole number, and at least
    // 1.
    const int thickness = std::max(1, static_cast<int>(std::lround(toDevice.m11())));
    const QColor color = qv::picture::oleColor(kFrameColor);
    // Undoing the device transform lets the rectangles below be given in device pixels.
    painter.setWorldTransform(toDevice.inverted());
    fillOutline(painter, devicePixels(toDevice, SHP_Nbr_[0].pixels()), thickness, color);
    for (int n = 1; n <= 49; ++n) {
        const QRect cell = devicePixels(toDevice, PIC_Nbr_[n]->geometry());
        const QRect outside = cell.adjusted(-thickness, -thickness, thickness, thickness);
        // Taking the union of the frame and the cell grown by one thickness keeps the outline off
        // the cell's own pixels.
        fillOutline(painter, devicePixels(toDevice, SHP_Nbr_[n].pixels()).united(outside), thickness, color);
    }
}

}  // namespace dresmulet
