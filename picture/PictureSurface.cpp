#include "picture/PictureSurface.h"

#include "controlhost/DisplayScale.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace qv::picture {
namespace {

// Drawing that falls this far outside the image is not painted: huge or non-finite
// coordinates (a range of 1E32, an infinite value) never reach the painter.
constexpr double kFar = 1e6;

bool finite(double v) { return std::isfinite(v); }

// Cuts the segment to the rectangle [x0, x1] x [y0, y1] (Liang-Barsky); false when
// nothing of it lies inside or a coordinate is not finite.
bool clipSegment(QPointF& a, QPointF& b, double x0, double y0, double x1, double y1) {
    if (!finite(a.x()) || !finite(a.y()) || !finite(b.x()) || !finite(b.y())) return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - x0, x1 - a.x(), a.y() - y0, y1 - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx * t0, dy * t0);
    b = start + QPointF(dx * t1, dy * t1);
    return true;
}

const QImage& metricsDevice() {
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

}  // namespace

double twipsPerPixel() { return kDesignTwipsPerPixel / host::displayScale(); }

int scaledPixels(int designPixels) {
    return static_cast<int>(std::lround(designPixels * host::displayScale()));
}

namespace {
int designPixels(double twips, double twipsPerDesignPixel) {
    return static_cast<int>(std::lround(twips / twipsPerDesignPixel));
}
}  // namespace

int twipsToPixels(double twips, double twipsPerDesignPixel) {
    return scaledPixels(designPixels(twips, twipsPerDesignPixel));
}

QRect twipsRect(double left, double top, double width, double height, double twipsPerDesignPixel) {
    const int x = designPixels(left, twipsPerDesignPixel), y = designPixels(top, twipsPerDesignPixel);
    const int w = designPixels(width, twipsPerDesignPixel), h = designPixels(height, twipsPerDesignPixel);
    const int scaledX = scaledPixels(x), scaledY = scaledPixels(y);
    return QRect(scaledX, scaledY, scaledPixels(x + w) - scaledX, scaledPixels(y + h) - scaledY);
}

void setDesignSize(QFont& font, double points) {
    // The design face in whole pixels, as it is drawn at 96 dpi (8 points are 10.67
    // pixels there, drawn as 11), times the factor, rounded down so that the face
    // never outgrows the room the same factor gives its text. In pixels, so that a
    // higher font resolution does not enlarge it while the layout, in design pixels,
    // stays; at a factor of 1 it is the design face's size, and it never shrinks as
    // the factor grows.
    constexpr double kDesignPixelsPerPoint = 96.0 / 72.0;
    const double designPixels = std::round(points * kDesignPixelsPerPoint);
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(designPixels * host::displayScale() + 1e-6))));
}

QColor oleColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

bool mayChangePixelRatio(const QEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange) return true;
#endif
    return event->type() == QEvent::ScreenChangeInternal;
}

QRect devicePixels(const QTransform& toDevice, const QRectF& logical) {
    // A centre at x + 0.5 lies inside from the edge's pixel rounded half up.
    auto edge = [](double device) { return static_cast<int>(std::floor(device + 0.5)); };
    const QPointF from = toDevice.map(logical.topLeft()), to = toDevice.map(logical.bottomRight());
    return QRect(QPoint(edge(from.x()), edge(from.y())), QPoint(edge(to.x()) - 1, edge(to.y()) - 1));
}

QPen pixelPen(const QColor& color, qreal ratio, Qt::PenStyle style) {
    return QPen(color, std::max(1.0, std::round(ratio)) / ratio, style);
}

PictureSurface::PictureSurface(const QString& name, int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(name);
    setProperty("index", index);
    setDesignSize(font_, 8);
}

void PictureSurface::setFont(const QString& family, double points, bool bold, bool italic) {
    font_ = QFont(family);
    setDesignSize(font_, points);
    font_.setBold(bold);
    font_.setItalic(italic);
}

void PictureSurface::cls() {
    ensureImage();
    strokes_.clear();
    draw({.kind = Stroke::Fill, .shown = rect(), .color = oleColor(backColor_)});
    items_.clear();
    currentX_ = twipScale_ ? 0 : left_;
    currentY_ = twipScale_ ? 0 : top_;
    update();
}

void PictureSurface::setScale(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    scaleWidth_ = width;
    scaleHeight_ = height;
    twipScale_ = false;
}

void PictureSurface::setScaleTwips() {
    left_ = top_ = 0;
    twipScale_ = true;
}

double PictureSurface::xUnitsPerTwip() const {
    if (twipScale_) return 1;
    return twipsWidth() > 0 ? scaleWidth_ / twipsWidth() : 0;
}

double PictureSurface::yUnitsPerTwip() const {
    if (twipScale_) return 1;
    return twipsHeight() > 0 ? scaleHeight_ / twipsHeight() : 0;
}

double PictureSurface::textWidthTwips(const QString& text) const {
    return QFontMetricsF(font_, &metricsDevice()).horizontalAdvance(text) * twipsPerPixel();
}

double PictureSurface::textHeightTwips(const QString&) const {
    return QFontMetricsF(font_, &metricsDevice()).height() * twipsPerPixel();
}

bool PictureSurface::mappable() {
    ensureImage();
    return !image_.isNull() && (twipScale_ || (scaleWidth_ != 0 && scaleHeight_ != 0 && finite(scaleWidth_) &&
                                               finite(scaleHeight_) && finite(left_) && finite(top_)));
}

QPointF PictureSurface::toPixels(double x, double y) const {
    if (twipScale_) return {x / twipsPerPixel(), y / twipsPerPixel()};
    return {(x - left_) * width() / scaleWidth_, (y - top_) * height() / scaleHeight_};
}

void PictureSurface::record(host::DrawnItem item) {
    item.surface = objectName().toStdString();
    item.index = index_;
    items_.push_back(std::move(item));
    update();
}

void PictureSurface::print(const QString& text) {
    ensureImage();
    record({host::DrawnItem::Text, {}, 0, currentX_, currentY_, 0, 0, foreColor_, false, false, text.toStdString()});
    const QPointF at = toPixels(currentX_, currentY_);
    if (mappable() && finite(at.x()) && finite(at.y()) && std::abs(at.x()) < kFar && std::abs(at.y()) < kFar) {
        const QPointF baseline = at + QPointF(0, QFontMetricsF(font_, &metricsDevice()).ascent());
        draw({.kind = Stroke::Text, .color = oleColor(foreColor_), .a = baseline, .text = text, .font = font_});
    }
    currentX_ = twipScale_ ? 0 : left_;
    currentY_ += textHeight(text) * (yUnitsPerTwip() < 0 ? -1 : 1);
}

void PictureSurface::line(double x1, double y1, double x2, double y2, std::uint32_t color, bool dotted) {
    record({host::DrawnItem::Line, {}, 0, x1, y1, x2, y2, color, dotted, false, {}});
    if (!mappable()) return;
    QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
    if (!clipSegment(a, b, -4, -4, width() + 4, height() + 4)) return;
    draw({.kind = Stroke::Line, .color = oleColor(color), .a = a, .b = b, .dotted = dotted});
}

void PictureSurface::rectangle(double x1, double y1, double x2, double y2, std::uint32_t color, bool dotted) {
    record({host::DrawnItem::Rectangle, {}, 0, x1, y1, x2, y2, color, dotted, false, {}});
    if (!mappable()) return;
    // Four clipped edges: an outline far bigger than the image keeps only what shows.
    const double xs[2] = {x1, x2}, ys[2] = {y1, y2};
    const QPointF corners[4] = {toPixels(xs[0], ys[0]), toPixels(xs[1], ys[0]), toPixels(xs[1], ys[1]),
                                toPixels(xs[0], ys[1])};
    for (int i = 0; i < 4; ++i) {
        QPointF a = corners[i], b = corners[(i + 1) % 4];
        if (clipSegment(a, b, -4, -4, width() + 4, height() + 4))
            draw({.kind = Stroke::Line, .color = oleColor(color), .a = a, .b = b, .dotted = dotted});
    }
}

void PictureSurface::circle(double cx, double cy, double radius, std::uint32_t color, bool filled) {
    record({host::DrawnItem::Circle, {}, 0, cx, cy, radius, 0, color, false, filled, {}});
    if (!mappable()) return;
    const QPointF c = toPixels(cx, cy);
    const double r = std::abs(radius / std::abs(xUnitsPerTwip()) / twipsPerPixel());
    if (!finite(c.x()) || !finite(c.y()) || !finite(r) || r > kFar || std::abs(c.x()) > kFar ||
        std::abs(c.y()) > kFar)
        return;
    draw({.kind = Stroke::Ellipse, .color = oleColor(color), .a = c, .b = QPointF(r, r), .filled = filled});
}

// Kept, then painted: a stroke that does not set where it shows shows on the whole image.
void PictureSurface::draw(Stroke stroke) {
    if (image_.isNull()) return;
    if (stroke.shown.isNull()) stroke.shown = QRect(QPoint(0, 0), shownSize_);
    QPainter painter(&image_);
    paint(painter, stroke);
    strokes_.push_back(std::move(stroke));
}

// A stroke shown up to the widget's right or bottom edge goes on to the image's: the
// image's last device column and row stand for pixels the widget covers only in part.
QRectF PictureSurface::clipOf(const Stroke& stroke) const {
    QRectF clip(stroke.shown);
    const QSizeF image = QSizeF(image_.size()) / image_.devicePixelRatio();
    if (stroke.shown.right() + 1 >= shownSize_.width()) clip.setRight(image.width());
    if (stroke.shown.bottom() + 1 >= shownSize_.height()) clip.setBottom(image.height());
    return clip;
}

void PictureSurface::paint(QPainter& painter, const Stroke& stroke) const {
    const QPen pen = pixelPen(stroke.color, image_.devicePixelRatio(), stroke.dotted ? Qt::DotLine : Qt::SolidLine);
    const QRectF clip = clipOf(stroke);
    painter.setClipRect(clip);
    switch (stroke.kind) {
    case Stroke::Fill:
        painter.fillRect(clip, stroke.color);
        break;
    case Stroke::Text:
        painter.setFont(stroke.font);
        painter.setPen(stroke.color);
        painter.drawText(stroke.a, stroke.text);
        break;
    case Stroke::Line:
        painter.setPen(pen);
        painter.drawLine(stroke.a, stroke.b);
        break;
    case Stroke::Ellipse:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen);
        painter.setBrush(stroke.filled ? QBrush(stroke.color) : Qt::NoBrush);
        painter.drawEllipse(stroke.a, stroke.b.x(), stroke.b.y());
        painter.setBrush(Qt::NoBrush);
        break;
    }
}

bool PictureSurface::event(QEvent* event) {
    if (mayChangePixelRatio(event)) {
        ensureImage();
        update();
    }
    return QWidget::event(event);
}

// The image goes pixel for pixel on the device pixels the widget covers, from the
// first of them: drawn at the widget's place, which falls between device pixels at a
// ratio that is not whole, it would be resampled or leave its last partly covered
// column unpainted. The widget is not declared opaque, so a device pixel that Qt
// counts as the widget's but that falls outside those shows what lies beneath, never
// what the window held before.
void PictureSurface::paintEvent(QPaintEvent*) {
    ensureImage();
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale) {  // a turned picture (a render by a caller): no device grid
        painter.drawImage(0, 0, image_);
        return;
    }
    const QRect device = devicePixels(toDevice, rect());
    painter.setWorldTransform(toDevice.inverted());
    painter.drawImage(device, image_, QRect(QPoint(0, 0), device.size()));
}

void PictureSurface::resizeEvent(QResizeEvent*) { ensureImage(); }

// The image follows the widget's size and device-pixel ratio at once, also while the
// widget is hidden and its resize event still pending; its device size is rounded up,
// to every device pixel the widget covers in part. It is drawn again from the
// strokes kept since the last clearing, each within the part of the image it was
// drawn on, and a grown part takes the background colour.
void PictureSurface::ensureImage() {
    const qreal ratio = devicePixelRatioF();
    if (shownSize_ == size() && image_.devicePixelRatio() == ratio) return;
    const QSize before = shownSize_;
    shownSize_ = size();
    // Within a millionth of a whole pixel it is that pixel: 1.1 x 100 is not 111 pixels.
    auto deviceLength = [ratio](int length) { return static_cast<int>(std::ceil(length * ratio - 1e-6)); };
    image_ = QImage(deviceLength(width()), deviceLength(height()), QImage::Format_RGB32);
    if (image_.isNull()) return;
    image_.setDevicePixelRatio(ratio);
    image_.fill(oleColor(backColor_));
    {
        QPainter painter(&image_);
        for (const Stroke& stroke : strokes_) paint(painter, stroke);
    }
    for (const QRect& grown : QRegion(rect()).subtracted(QRect(QPoint(0, 0), before)))
        draw({.kind = Stroke::Fill, .shown = grown, .color = oleColor(backColor_)});
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}

}  // namespace qv::picture
