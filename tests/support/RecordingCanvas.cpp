/*
 * Records every drawing call as a CanvasOp carrying the current font, line width, colour and page,
 * and fakes text metrics from the font size so layout can be checked without a printer. Pages are
 * counted lazily: newPage only marks one pending, and the next drawing call opens it, so a
 * trailing newPage adds no page.
 */
#include "support/RecordingCanvas.h"

#include "core/platform/cp1252.h"

namespace qv::test {

double RecordingCanvas::textWidth(const std::string& text) {
    // Character count × size × 0.2: five characters at size 10 measure 10.
    return static_cast<double>(cp1252::charCount(text)) * font_.size * 0.2;
}

double RecordingCanvas::textHeight(const std::string&) { return font_.size * 0.5; }

void RecordingCanvas::beginDrawing() {
    if (!drawing_) {
        drawing_ = true;
        pages = 1;
    } else if (pagePending_) {
        ++pages;
    }
    pagePending_ = false;
}

CanvasOp& RecordingCanvas::record(const std::string& kind, std::vector<double> values, const std::string& text) {
    CanvasOp op{kind, std::move(values), text, font_, lineWidthMm_, red_, green_, blue_, pages};
    ops.push_back(op);
    return ops.back();
}

void RecordingCanvas::printLine(const std::string& text) {
    const double height = textHeight(text);
    // Requiring y_ > 0 keeps a line taller than the page on its empty page instead of breaking
    // before it. Page height 100, height 5, y_ 96: 101 > 100 breaks.
    if (y_ > 0 && y_ + height > pageHeight_) {
        newPage();
        y_ = 0;
    }
    lines.push_back(text);
    // Empty lines advance y but record nothing and start no drawing.
    if (!text.empty()) {
        beginDrawing();
        record("text", {x_, y_}, text).page = pages;
    }
    x_ = 0;
    y_ += height;
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2) {
    beginDrawing();
    record("line", {x1, y1, x2, y2});
    x_ = x2, y_ = y2;
}

void RecordingCanvas::rectangle(double x1, double y1, double x2, double y2) {
    beginDrawing();
    record("rectangle", {x1, y1, x2, y2});
    x_ = x2, y_ = y2;
}

void RecordingCanvas::clear() {
    record("clear", {});
    x_ = 0, y_ = 0;
}

void RecordingCanvas::newPage() {
    record("newPage", {});
    // A page is pending only once drawing has begun, so newPage before any drawing adds no page.
    pagePending_ = drawing_;
}

void RecordingCanvas::endDocument() {
    record("endDocument", {});
    // Only documents that drew something are counted.
    if (drawing_) ++documents;
    drawing_ = false;
    pagePending_ = false;
    x_ = 0, y_ = 0;
}

std::vector<CanvasOp> RecordingCanvas::all(const std::string& kind) const {
    std::vector<CanvasOp> found;
    for (const auto& op : ops)
        if (op.kind == kind) found.push_back(op);
    return found;
}

}  // namespace qv::test
