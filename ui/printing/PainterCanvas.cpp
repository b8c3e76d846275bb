/*
 * Carries out the canvas drawing calls with a QPainter on a device that a subclass supplies,
 * converting millimetres to device pixels through pixelsPerMm. painter() creates the painter at
 * the first drawing, after beginDocument agrees. newPage only marks a page as pending, and the
 * next drawing asks the subclass for it, so a newPage with nothing drawn after it starts no page.
 * endDocument ends the painter and resets the position; a later drawing begins a new document.
 */
#include "ui/printing/PainterCanvas.h"

#include <QFontMetricsF>

#include <algorithm>

namespace qv::ui {

PainterCanvas::~PainterCanvas() = default;

QFont PainterCanvas::qtFont() const {
    QFont f(QString::fromStdString(font_.name));
    // A size of zero or less is replaced by 1 point, so Qt never gets a point size that is not
    // positive.
    f.setPointSizeF(font_.size > 0 ? font_.size : 1);
    f.setBold(font_.bold);
    f.setItalic(font_.italic);
    f.setUnderline(font_.underline);
    return f;
}

void PainterCanvas::setFont(const CanvasFont& font) {
    font_ = font;
    if (painter_) painter_->setFont(qtFont());
}

double PainterCanvas::textWidth(const std::string& text) {
    // The width is measured in device pixels with the device's font metrics, then converted to mm.
    return QFontMetricsF(qtFont(), &device()).horizontalAdvance(QString::fromStdString(text)) / pixelsPerMm();
}

// Text height is the font's line spacing, whatever the text.
double PainterCanvas::textHeight(const std::string&) { return lineHeightMm(); }

double PainterCanvas::lineHeightMm() { return QFontMetricsF(qtFont(), &device()).lineSpacing() / pixelsPerMm(); }

QPainter* PainterCanvas::painter() {
    if (!painter_) {
        if (!beginDocument()) return nullptr;
        auto p = std::make_unique<QPainter>();
        if (!p->begin(&device())) {
            beginFailed();
            return nullptr;
        }
        p->setFont(qtFont());
        painter_ = std::move(p);
        pagePending_ = false;
    } else if (pagePending_) {
        pagePending_ = false;
        if (!startNextPage()) return nullptr;
    }
    return painter_.get();
}

QPen PainterCanvas::pen() const {
    QPen p(color_);
    // A line is never thinner than the device's minimum. Flat caps end it at its end points.
    p.setWidthF(toPx(std::max(lineWidthMm_, minimumLineWidthMm())));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void PainterCanvas::printLine(const std::string& text) {
    const double height = lineHeightMm();
    // A line that would run past the bottom of the page goes on the next one.
    if (breaksPages() && y_ > 0 && y_ + height > pageHeight()) {
        newPage();
        y_ = 0;
    }
    if (!text.empty()) {
        if (QPainter* p = painter()) {
            p->setPen(QPen(color_));
            p->setFont(qtFont());
            const QFontMetricsF metrics(qtFont(), &device());
            // y_ is the top of the text line, so the baseline lies one ascent below it.
            p->drawText(QPointF(toPx(x_), toPx(y_) + metrics.ascent()), QString::fromStdString(text));
            drawn();
        }
    }
    // An empty text still moves the position down one line and back to the left.
    x_ = 0;
    y_ += height;
}

void PainterCanvas::line(double x1, double y1, double x2, double y2) {
    if (QPainter* p = painter()) {
        p->setPen(pen());
        p->drawLine(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2)));
        drawn();
    }
    // The current position ends at the second point.
    x_ = x2;
    y_ = y2;
}

void PainterCanvas::rectangle(double x1, double y1, double x2, double y2) {
    if (QPainter* p = painter()) {
        p->setPen(pen());
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2))).normalized());
        drawn();
    }
    x_ = x2;
    y_ = y2;
}

void PainterCanvas::endDocument() {
    if (painter_) {
        painter_->end();
        painter_.reset();
        documentEnded();
    }
    // These are reset even without a painter, so a pending page or a position never carries into
    // the next document.
    pagePending_ = false;
    x_ = 0;
    y_ = 0;
}

}  // namespace qv::ui
