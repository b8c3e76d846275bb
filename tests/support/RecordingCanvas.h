#pragma once
// A canvas that records what is drawn on it, with simple fixed text metrics:
// a character is size × 0.2 mm wide and a line size × 0.5 mm high (10 points: 2 × 5 mm).
// Pages start lazily and lines flow onto a new page as on a printer.
#include "core/services/canvas.h"

#include <string>
#include <vector>

namespace qv::test {

struct CanvasOp {
    std::string kind;            // "text", "line", "rectangle", "newPage", "endDocument", "clear"
    std::vector<double> values;  // text: x, y; line and rectangle: x1, y1, x2, y2
    std::string text;
    CanvasFont font;
    double lineWidthMm = 0;
    int red = 0, green = 0, blue = 0;
    int page = 0;  // 1-based page of the document the op landed on
};

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(double pageWidthMm = 200, double pageHeightMm = 287)
        : pageWidth_(pageWidthMm), pageHeight_(pageHeightMm) {}

    void setFont(const CanvasFont& font) override { font_ = font; }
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
    void setColor(int red, int green, int blue) override { red_ = red, green_ = green, blue_ = blue; }
    double pageWidth() const override { return pageWidth_; }
    double pageHeight() const override { return pageHeight_; }
    void clear() override;
    void newPage() override;
    void endDocument() override;

    std::vector<CanvasOp> ops;
    // The ops of one kind, in order.
    std::vector<CanvasOp> all(const std::string& kind) const;
    // The texts printed, in order (empty lines included as "").
    std::vector<std::string> lines;
    int documents = 0;  // documents ended with something drawn
    int pages = 0;      // pages of the current or last document

private:
    CanvasOp& record(const std::string& kind, std::vector<double> values, const std::string& text = {});
    void beginDrawing();

    double pageWidth_, pageHeight_;
    CanvasFont font_;
    double x_ = 0, y_ = 0;
    double lineWidthMm_ = printerPixelsToMm(1);
    int red_ = 0, green_ = 0, blue_ = 0;
    bool drawing_ = false, pagePending_ = false;
};

}  // namespace qv::test
