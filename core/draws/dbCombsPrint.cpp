// Printout of the draw database: the list heading, the date of printing, then the
// draws three to a line.
#include "core/draws/dbCombs.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/printing/modPrinter.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::int32_t kDrawsPerLine = 3;
// Each entry ends with this separator, and printLines cuts it from the end of every line, so it
// only stands between entries.
const std::string kEntrySeparator = " --- ";

// "0012) 06/01/1977 - (1) 03 14 21 30 39 45 (27) --- "
std::string printEntry(std::int32_t position, const dbComb& draw) {
    std::string entry = numtext::padded(position, 4) + ") " + oledate::shortDate(draw.day) + " - (" +
                        std::to_string(draw.id) + ") ";
    for (int k = 1; k <= 6; ++k) entry += numtext::padded(draw.comb().num(k), 2) + " ";
    return entry + "(" + numtext::padded(draw.comb().compl_, 2) + ")" + kEntrySeparator;
}

}  // namespace

std::vector<std::string> dbCombs::printLines() const {
    std::vector<std::string> lines;
    for (std::int32_t i = 1; i <= Count(); i += kDrawsPerLine) {
        // m is the number of draws on this line. With 7 draws, lines start at positions 1, 4 and
        // 7, and the last holds min(3, 7 - 7 + 1) = 1 draw. Because i <= Count, m is at least 1.
        const std::int32_t m = std::min(kDrawsPerLine, Count() - i + 1);
        std::string line;
        for (std::int32_t k = i; k < i + m; ++k) line += printEntry(k, Item(k));
        // Every line holds at least one entry, so the trailing separator is always there to cut.
        line.resize(line.size() - kEntrySeparator.size());
        lines.push_back(std::move(line));
    }
    return lines;
}

void dbCombs::PrintDB() const {
    // When no canvas comes back, the function prints nothing and does not call endDocument.
    Canvas* printer = modPrinter::beginDatedList("Base de données imprimée le", 8);
    if (!printer) return;
    for (const std::string& line : printLines()) printer->printLine(line);
    printer->endDocument();
}

}  // namespace qv
