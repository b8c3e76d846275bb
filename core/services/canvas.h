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

// Line widths the printouts give in printer pixels are pixels of a printer of this
// resolution: every surface draws them with the same physical width.
inline constexpr double kPrinterDpi = 600;
inline constexpr double printerPixelsToMm(double pixels) { return pixels * 25.4 / kPrinterDpi; }

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void setFont(const CanvasFont& font) = 0;
    virtual CanvasFont font() const = 0;
    virtual double textWidth(const std::string& text) = 0;   // mm
    virtual double textHeight(const std::string& text) = 0;  // mm
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    // Prints one line with its top at the current position; the position moves to the
    // left edge of the next line. A line that does not fit goes on a new page.
    virtual void printLine(const std::string& text) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2) = 0;  // outline only
    virtual void setLineWidthMm(double width) = 0;
    // A width given in printer pixels: drawn as the same physical width on every surface.
    virtual void setLineWidthPixels(int pixels) = 0;
    virtual void setColor(int red, int green, int blue) = 0;
    virtual double pageWidth() const = 0;   // mm
    virtual double pageHeight() const = 0;  // mm
    // Empties the preview's picture; a printer has nothing to clear.
    virtual void clear() = 0;
    // The next page starts with the next drawing, so a document never ends on a blank sheet.
    virtual void newPage() = 0;
    // Sends the document to the printer; drawing afterwards starts a new document.
    virtual void endDocument() = 0;
};

}  // namespace qv
