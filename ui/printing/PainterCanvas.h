#pragma once
// The drawing of a canvas on a Qt paint device, in millimetres: what the printer
// and the on-screen preview share. Drawing begins lazily, so a page (or a document)
// starts only when something is drawn on it.
#include "core/services/canvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <memory>

namespace qv::ui {

// A derived class ends the document in its destructor, while its device still exists.
class PainterCanvas : public Canvas {
public:
    ~PainterCanvas() override;

    void setFont(const CanvasFont& font) override;
    CanvasFont font() const override { return font_; }
    double textWidth(const std::string& text) override;
    double textHeight(const std::string& text) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    void printLine(const std::string& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void rectangle(double x1, double y1, double x2, double y2) override;
    void setLineWidthMm(double width) override { lineWidthMm_ = width; }
    void setLineWidthPixels(int pixels) override { lineWidthMm_ = printerPixelsToMm(pixels); }
    void setColor(int red, int green, int blue) override { color_ = QColor(red, green, blue); }
    void newPage() override { pagePending_ = painter_ != nullptr; }
    void endDocument() override;

protected:
    // The device is painted on from the first drawing until endDocument.
    virtual QPaintDevice& device() = 0;
    // Device pixels of one millimetre.
    virtual double pixelsPerMm() const = 0;
    // Called before painting begins on a device that has never been painted on; false
    // when the document cannot be printed: nothing is painted then.
    virtual bool beginDocument() { return true; }
    // Called when painting could not begin on the device.
    virtual void beginFailed() {}
    // Moves the device to a fresh page; false stops the drawing.
    virtual bool startNextPage() = 0;
    // Called once the painter has ended.
    virtual void documentEnded() {}
    // Whether a line that runs past the bottom goes on a new page (a printer) or is
    // cut off (a picture).
    virtual bool breaksPages() const { return true; }
    // Called after each drawing on the device.
    virtual void drawn() {}
    // The thinnest line the device shows, in mm.
    virtual double minimumLineWidthMm() const { return 0; }

    QPainter* painter();  // null when painting could not begin
    QFont qtFont() const;
    bool drawing() const { return painter_ != nullptr; }

private:
    QPen pen() const;
    double toPx(double mm) const { return mm * pixelsPerMm(); }
    double lineHeightMm();

    std::unique_ptr<QPainter> painter_;
    bool pagePending_ = false;
    CanvasFont font_;
    double x_ = 0, y_ = 0;
    double lineWidthMm_ = printerPixelsToMm(1);
    QColor color_ = Qt::black;
};

}  // namespace qv::ui
