/*
 * Draws the toolbar icons in code: each key maps to a disc colour and a function that strokes a
 * white symbol on a 24-unit square. icon paints the disc and symbol at eight pixel sizes and
 * caches the result per key. keys gives the key list in toolbar order, and iconSize turns a design
 * size into the displayed square.
 */
#include "ui/shell/ToolbarImages.h"

#include "picture/PictureSurface.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>

namespace qv::ui {
namespace {

using Symbol = void (*)(QPainter&);

// A key's disc colour and the function that strokes its symbol; the painter arrives with a white
// 2-unit round pen and no brush.
struct Look {
    QColor colour;
    Symbol symbol;
};

// The symbols are drawn in white on a 24 x 24 square with lines and shapes only:
// no text, so no icon depends on a font being installed.
void plus(QPainter& p) {
    p.drawLine(QPointF(12, 6), QPointF(12, 18));
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
}
void minus(QPainter& p) { p.drawLine(QPointF(6, 12), QPointF(18, 12)); }
void equals(QPainter& p) {
    p.drawLine(QPointF(6, 9.5), QPointF(18, 9.5));
    p.drawLine(QPointF(6, 14.5), QPointF(18, 14.5));
}
void cross(QPainter& p) {
    p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
    p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
}
void tick(QPainter& p) { p.drawPolyline(QPolygonF({QPointF(6, 12.5), QPointF(10.5, 17), QPointF(18, 7.5)})); }
// Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock: starting at 45
// degrees, a 270-degree span leaves the ring open on the right, between 315 and 45.
void letterC(QPainter& p) { p.drawArc(QRectF(6.5, 6.5, 11, 11), 45 * 16, 270 * 16); }
void pencil(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(7, 17), QPointF(8, 13.5), QPointF(15, 6.5), QPointF(17.5, 9), QPointF(10.5, 16)}));
}
void pencilUnderlined(QPainter& p) {
    // Drawn 2 units higher, its lowest point at 15 rather than 17, to leave room for the underline
    // at 18.5; restore puts the transform back so the line is not moved.
    p.save();
    p.translate(0, -2);
    pencil(p);
    p.restore();
    p.drawLine(QPointF(6, 18.5), QPointF(18, 18.5));
}
void power(QPainter& p) {
    p.drawArc(QRectF(6.5, 7, 11, 11), 120 * 16, -240 * 16);
    p.drawLine(QPointF(12, 5.5), QPointF(12, 12));
}
void arrow(QPainter& p, bool right) {
    // The head's two strokes start 4.5 units back from the tip: pointing right, they run from
    // (13.5, 7.5) and (13.5, 16.5) to the tip at (18, 12).
    const qreal tip = right ? 18 : 6, tail = right ? 6 : 18, back = right ? 13.5 : 10.5;
    p.drawLine(QPointF(tail, 12), QPointF(tip, 12));
    p.drawPolyline(QPolygonF({QPointF(back, 7.5), QPointF(tip, 12), QPointF(back, 16.5)}));
}
void arrowRight(QPainter& p) { arrow(p, true); }
void arrowLeft(QPainter& p) { arrow(p, false); }
void sheet(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(8, 5.5), QPointF(14, 5.5), QPointF(16.5, 8), QPointF(16.5, 18.5), QPointF(8, 18.5)}));
    for (qreal y : {10.5, 13.5, 16.0}) p.drawLine(QPointF(10, y), QPointF(14.5, y));
}
void bars(QPainter& p) {
    p.drawLine(QPointF(6, 18), QPointF(18, 18));
    const qreal heights[] = {5, 9, 7};
    // Bars at x 8.5, 12 and 15.5 rise from 17, just above the base line, to 12, 8 and 10.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(8.5 + 3.5 * i, 17), QPointF(8.5 + 3.5 * i, 17 - heights[i]));
}
void printer(QPainter& p) {
    p.drawRect(QRectF(6, 10, 12, 6));           // the body
    p.drawRect(QRectF(8.5, 5.5, 7, 4.5));       // the paper going in
    p.drawRect(QRectF(8.5, 14, 7, 4.5));        // the printed page
}
void dice(QPainter& p) {
    p.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 2, 2);
    // The dots are filled white with no outline; save and restore put back the pen and the empty
    // brush the square was drawn with.
    p.save();
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    for (const QPointF c : {QPointF(9.5, 9.5), QPointF(12, 12), QPointF(14.5, 14.5)}) p.drawEllipse(c, 1.3, 1.3);
    p.restore();
}
void box(QPainter& p) { p.drawRect(QRectF(7, 7, 10, 10)); }
void sigma(QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(17, 7.5), QPointF(17, 6), QPointF(7.5, 6), QPointF(12.5, 12), QPointF(7.5, 18),
                              QPointF(17, 18), QPointF(17, 16.5)}));
}
void doubleTick(QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(8.5, 16.5), QPointF(14.5, 8)}));
    p.drawPolyline(QPolygonF({QPointF(10, 15), QPointF(11.5, 16.5), QPointF(19.5, 7)}));
}

const QHash<QString, Look>& looks() {
    // The keys are case-sensitive and match those of keys(); delete and cancel share the cross.
    static const QHash<QString, Look> table = {
        {"add", {QColor(46, 139, 87), plus}},        {"compl", {QColor(218, 165, 32), letterC}},
        {"compute", {QColor(70, 130, 180), equals}}, {"delete", {QColor(178, 34, 34), cross}},
        {"edit", {QColor(106, 90, 205), pencil}},    {"elimin", {QColor(205, 92, 92), minus}},
        {"exit", {QColor(128, 0, 0), power}},        {"export", {QColor(0, 128, 128), arrowRight}},
        {"file", {QColor(160, 120, 60), sheet}},     {"graph", {QColor(65, 105, 225), bars}},
        {"import", {QColor(34, 139, 34), arrowLeft}}, {"modify", {QColor(138, 43, 226), pencilUnderlined}},
        {"OK", {QColor(0, 128, 0), tick}},           {"cancel", {QColor(165, 42, 42), cross}},
        {"print", {QColor(47, 79, 79), printer}},    {"random", {QColor(255, 140, 0), dice}},
        {"select", {QColor(30, 144, 255), box}},     {"stats", {QColor(72, 61, 139), sigma}},
        {"verify", {QColor(0, 100, 0), doubleTick}},
    };
    return table;
}

}  // namespace

const QStringList& ToolbarImages::keys() {
    static const QStringList list = {"add",    "compl",  "compute", "delete", "edit",   "elimin", "exit",
                                     "export", "file",   "graph",   "import", "modify", "OK",     "cancel",
                                     "print",  "random", "select",  "stats",  "verify"};
    return list;
}

QIcon ToolbarImages::icon(const QString& key) {
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    const auto look = looks().constFind(key);
    // An unknown key gives a null icon and is not cached, so it is looked up again on the next
    // call.
    if (look == looks().constEnd()) return {};
    // The symbols are drawn again at each size rather than one picture enlarged, so
    // that their lines stay sharp at any display scale.
    QIcon icon;
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 96}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 24-unit design is scaled to the pixmap: at 48 pixels the factor is 2, so the disc
        // spans pixels 2 to 46 and the 2-unit pen draws 4 pixels wide.
        painter.scale(size / 24.0, size / 24.0);
        painter.setBrush(look->colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 22, 22);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        look->symbol(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    cache.insert(key, icon);
    return icon;
}

QSize ToolbarImages::iconSize(int designPixels) {
    const int side = picture::scaledPixels(designPixels);
    return {side, side};
}

}  // namespace qv::ui
