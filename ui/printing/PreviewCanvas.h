#pragma once
// The on-screen preview surface: a picture in millimetres that keeps what was drawn
// on it and repaints itself, at the device pixels of the screen it is on. A new page
// clears it; clear() empties it; text running past its bottom is cut off.
#include "ui/printing/PainterCanvas.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

namespace qv::ui {

class PreviewCanvas final : public QWidget, public PainterCanvas {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    ~PreviewCanvas() override;
    using PainterCanvas::font;
    using PainterCanvas::setFont;

    // Screen pixels of one millimetre (by default those of the screen's resolution),
    // in the widget's pixels, not the device's.
    void setScale(double pixelsPerMm);
    double scale() const { return scale_; }
    // The picture in device pixels: the widget's size times its device-pixel ratio.
    const QImage& picture() const { return image_; }

    double pageWidth() const override { return std::max(1, width()) / scale_; }
    double pageHeight() const override { return std::max(1, height()) / scale_; }
    void clear() override;
    void endDocument() override;

signals:
    // The window went to a screen of another pixel ratio: the picture was made again
    // at it, what it showed enlarged until its owner draws it again.
    void ratioChanged();

protected:
    QPaintDevice& device() override;
    double pixelsPerMm() const override { return scale_; }
    bool startNextPage() override;
    // One device pixel.
    double minimumLineWidthMm() const override { return 1.0 / (scale_ * image_.devicePixelRatio()); }
    void drawn() override { update(); }
    bool breaksPages() const override { return false; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fonts are sized in points: the picture's resolution follows the scale.
    void matchResolution();
    // Makes the picture the widget's size at the widget's pixel ratio, keeping what it
    // shows; true when the ratio changed.
    bool fitPicture(QSize size);
    QImage image_;
    double scale_;
};

}  // namespace qv::ui
