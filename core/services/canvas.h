#pragma once
// A printing surface in millimetres: the printer, the on-screen preview and the
// recording canvas of the tests all implement it.
#include <string>

namespace qv {

struct CanvasFont {
    std::string name = "Arial";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void setFont(const CanvasFont& font) = 0;
    virtual double textWidth(const std::string& text) = 0;   // mm
    virtual double textHeight(const std::string& text) = 0;  // mm
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    // Prints one line at the current position; the position moves to the start of the next line.
    virtual void printLine(const std::string& text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2) = 0;  // outline only
    virtual void setLineWidthMm(double width) = 0;
    // A width given in printer pixels: drawn as the same physical width on every surface.
    virtual void setLineWidthPixels(int pixels) = 0;
    virtual void setColor(int red, int green, int blue) = 0;
    virtual double pageWidth() const = 0;   // mm
    virtual double pageHeight() const = 0;  // mm
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
};

}  // namespace qv
