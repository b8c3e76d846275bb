#pragma once
// The on-screen preview surface: a picture in millimetres that keeps what was drawn
// on it and repaints itself. A new page clears it; clear() empties it.
#include "ui/printing/PainterCanvas.h"

#include <QImage>
#include <QWidget>

namespace qv::ui {

class PreviewCanvas final : public QWidget, public PainterCanvas {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    using PainterCanvas::font;
    using PainterCanvas::setFont;

    // Screen pixels of one millimetre (by default those of the screen's resolution).
    void setScale(double pixelsPerMm);
    double scale() const { return scale_; }
    const QImage& picture() const { return image_; }

    double pageWidth() const override { return image_.width() / scale_; }
    double pageHeight() const override { return image_.height() / scale_; }
    void clear() override;
    void endDocument() override;

protected:
    QPaintDevice& device() override { return image_; }
    double pixelsPerMm() const override { return scale_; }
    bool startNextPage() override;
    double minimumLineWidthMm() const override { return 1.0 / scale_; }
    void drawn() override { update(); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fonts are sized in points: the picture's resolution follows the scale.
    void matchResolution();
    QImage image_;
    double scale_;
};

}  // namespace qv::ui
