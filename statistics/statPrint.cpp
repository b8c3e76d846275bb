// The statistics printout, on the current printer under the list heading.
#include "core/platform/blanks.h"
#include "core/platform/oledate.h"
#include "core/printing/modPrinter.h"
#include "statistics/statReport.h"

namespace qv::modStats {
namespace {

constexpr std::size_t kWrapColumn = 80;

// Byte offsets of the characters of a UTF-8 text, and its length at the end.
std::vector<std::size_t> charStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// Prints a row's cells in their columns, all at the height of the row's first cell
// (taken after it was printed, so a row that starts a new page stays whole on it).
void printCells(Canvas& printer, const StatReport& r, const StatReportRow& row) {
    double x = 0, y = 0;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        printer.setCurrentX(x);
        if (k > 0) printer.setCurrentY(y);
        printer.printLine(row.cells[k]);
        if (k == 0) y = printer.currentY() - printer.textHeight(row.cells[0]);
        if (k < r.columnTexts.size()) x += printer.textWidth(r.columnTexts[k]);
    }
}

}  // namespace

std::vector<std::string> wrapDescription(const std::string& text) {
    std::vector<std::string> lines;
    std::string s = text;
    while (!s.empty()) {
        const auto starts = charStarts(s);
        const std::size_t chars = starts.size() - 1;
        std::size_t cut = std::string::npos;  // byte offset of the first blank after the 80th character
        for (std::size_t c = kWrapColumn; c < chars; ++c)
            if (s[starts[c]] == ' ') {
                cut = starts[c];
                break;
            }
        if (cut == std::string::npos) {
            lines.push_back(std::string(trimBlanks(s)));
            break;
        }
        // The blank itself (character p) goes with the first part and is trimmed away.
        lines.push_back(std::string(trimBlanks(s.substr(0, cut + 1))));
        s = std::string(trimBlanks(s.substr(cut + 1)));
    }
    return lines;
}

bool printStat() {
    if (!lastRun()) return false;
    if (modPrinter::isPrinterMissing()) return false;
    const StatReport r = buildStatReport(*lastRun());
    modPrinter::printHeader();
    Canvas& printer = modPrinter::Printer();
    const std::string rule(120, '-');
    printer.printLine(r.title);
    printer.printLine("(Statistique imprimée le " + oledate::formatDdMmYyyy(oledate::today()) + ")");
    printer.printLine("");
    for (const auto& line : wrapDescription(r.description)) printer.printLine(line);
    for (const std::string& line : {std::string(), rule, r.rangeLine, rule, std::string(), r.printHeader})
        printer.printLine(line);
    for (const auto& row : r.rows) {
        if (row.cells.size() == 1) printer.printLine(row.line);
        else printCells(printer, r, row);
    }
    if (r.blankBeforeClosing) printer.printLine("");
    if (r.closing)
        for (const std::string& line : {rule, r.summary, rule}) printer.printLine(line);
    printer.endDocument();
    return true;
}

}  // namespace qv::modStats
