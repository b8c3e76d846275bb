#pragma once
// The statistics printout and text export. Both describe the last computation (its
// type, range and chosen numbers as they were then), never the window's current
// choices: a report always matches the figures it holds.
#include "statistics/modStats.h"

#include <string>
#include <vector>

namespace qv::modStats {

// One result row: its cells (printed in columns) and its export line.
struct StatReportRow {
    std::vector<std::string> cells;
    std::string line;
};

// Everything a report says about one computation.
struct StatReport {
    std::string title;        // label and the complementary-number suffix
    std::string description;  // description and its note
    std::string rangeLine;
    std::string exportHeader, printHeader;
    // Column k of a printed row starts at the summed text widths of columnTexts[0..k-1].
    std::vector<std::string> columnTexts;
    std::vector<StatReportRow> rows;
    bool closing = false;  // rule, summary, rule after the rows
    std::string summary;
    bool blankBeforeClosing = false;  // printout only
};

StatReport buildStatReport(const StatRun& run);
// The export's lines (UTF-8, without line ends).
std::vector<std::string> exportLines(const StatRun& run);
// The printout's description lines: broken after the word that crosses the 80th character.
std::vector<std::string> wrapDescription(const std::string& text);

// Writes the last computation's export to the file (replaced whole); false, with no
// file written, when nothing was computed or the file could not be written.
bool exportStat(const std::string& fileName);
// The export command: computes, then asks for the file and writes it. A cancelled
// number choice (or a range outside the database) ends the command before the save
// dialog: no file is written with results of another computation.
bool exportStatFile(std::int16_t typeCode, std::int16_t withCompl, std::int32_t start, std::int32_t end,
                    selector& sel);
// Prints the last computation; false when nothing was computed or no printer is installed.
bool printStat();

}  // namespace qv::modStats
