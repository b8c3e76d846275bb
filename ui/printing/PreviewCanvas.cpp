/*
 * Draws the canvas into an off-screen white image sized to the widget at its device pixel ratio,
 * and paints that image on screen. Before a resize, a scale change or a pixel-ratio change alters
 * the image, any document in progress is ended. A new page clears the image instead of adding one.
 */
#include "ui/printing/PreviewCanvas.h"

#include "picture/PictureSurface.h"

#include <QPaintEvent>
#include <QResizeEvent>

#include <algorithm>

namespace qv::ui {

PreviewCanvas::PreviewCanvas(QWidget* parent)
    : QWidget(parent), image_(1, 1, QImage::Format_RGB32), scale_(logicalDpiX() / 25.4) {
    image_.fill(Qt::white);
    matchResolution();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewCanvas::~PreviewCanvas() { PainterCanvas::endDocument(); }

void PreviewCanvas::setScale(double pixelsPerMm) {
    // A zero or negative scale is ignored.
    if (pixelsPerMm <= 0) return;
    if (drawing()) PainterCanvas::endDocument();
    scale_ = pixelsPerMm;
    matchResolution();
}

void PreviewCanvas::matchResolution() {
    // The image resolution is set in dots per metre: 3.78 pixels per mm gives 3780.
    const int dotsPerMeter = static_cast<int>(scale_ * 1000 + 0.5);
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
}

void PreviewCanvas::clear() {
    // While a document is being drawn the image is filled through its painter; otherwise it is
    // filled directly.
    if (QPainter* p = drawing() ? painter() : nullptr)
        p->fillRect(image_.rect(), Qt::white);
    else
        image_.fill(Qt::white);
    setCurrentX(0);
    setCurrentY(0);
    update();
}

bool PreviewCanvas::startNextPage() {
    clear();
    return true;
}

void PreviewCanvas::endDocument() {
    PainterCanvas::endDocument();
    update();
}

bool PreviewCanvas::event(QEvent* event) {
    if (picture::mayChangePixelRatio(event)) {
        if (drawing()) PainterCanvas::endDocument();
        // ratioChanged is emitted only when the pixel ratio differs, not for a change of size
        // alone.
        if (fitPicture(size())) emit ratioChanged();
        update();
    }
    return QWidget::event(event);
}

void PreviewCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRectF area = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    // The target rectangle is in widget units and the source in image pixels: at ratio 2, a 10 by
    // 10 area reads 20 by 20 image pixels.
    p.drawImage(area, image_, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

QPaintDevice& PreviewCanvas::device() {
    // A widget resized while hidden gets its resize event only when shown.
    if (!drawing()) fitPicture(size());
    return image_;
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
    if (drawing()) PainterCanvas::endDocument();
    fitPicture(event->size());
    QWidget::resizeEvent(event);
}

bool PreviewCanvas::fitPicture(QSize size) {
    size = size.expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    const bool newRatio = ratio != image_.devicePixelRatio();
    // When neither the size nor the ratio differs, the image is kept as it is.
    if (size * ratio == image_.size() && !newRatio) return false;
    QImage resized(size * ratio, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    resized.fill(Qt::white);
    {
        QPainter p(&resized);
        // The old picture stays at the top left, and any added area is white.
        p.drawImage(QPointF(0, 0), image_);
    }
    image_ = resized;
    matchResolution();
    // Only a ratio change returns true; a new size alone returns false.
    return newRatio;
}

}  // namespace qv::ui
