#pragma once
// The statistics engine: the catalogue of the 17 statistic types, the result tables
// every statistic fills, the dispatcher that asks the numbers a type needs and runs
// its computation, and the computations themselves. Everything reads the program's
// draw database; the results stay in the tables until the next computation.
#include "core/gameComb.h"
#include "core/selector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::modStats {

struct statType {
    std::string label;
    std::string desc;
    std::int16_t nSelect = 0;  // numbers the user picks before the type is computed
};

inline constexpr int kStatTypeCount = 17;
inline constexpr int kStatResultSize = 322;

// Index = type code - 1; empty until initStatTypes runs.
const std::array<statType, kStatTypeCount>& statTypes();
void initStatTypes();

// The result tables, zero and empty before the first computation.
struct StatTables {
    std::array<std::int32_t, kStatResultSize + 1> statResult{};  // 1..322, element 0 unused
    std::int32_t nStatResult = 0;
    std::vector<std::int32_t> absPeriods{0};  // 1..nAbsPeriods, element 0 unused
    std::int32_t nAbsPeriods = 0;
};
StatTables& tables();
inline std::int32_t& statResult(int i) { return tables().statResult.at(static_cast<std::size_t>(i)); }

// What the last successful computation was: the printout and the export describe
// this, whatever the window shows since. Empty before any computation and after a
// cancelled number choice (the tables then keep their results, but no report is made).
struct StatRun {
    std::int16_t typeCode = 0;
    std::int16_t withCompl = 0;
    std::int32_t start = 0, end = 0;
    std::vector<std::int16_t> chosen;  // in the order the user picked them
};
const std::optional<StatRun>& lastRun();

// Asks the numbers the type needs through `sel`, then computes. False, with every
// table unchanged, for a type outside 1..17, a range outside the draw database
// (1 <= start, end <= Count; start > end is an empty range) or a cancelled choice
// (which also empties lastRun).
bool computeStat(std::int16_t typeCode, std::int16_t withCompl, std::int32_t start, std::int32_t end, selector& sel);

// The computations (the dispatcher's preconditions hold).
void statFreq(std::int16_t typeCode, const gameComb& grid, std::int16_t withCompl, std::int32_t start,
              std::int32_t end);
void statSum(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statEvenNbr(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statLastOut(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statCurPresence(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statMaxAbsence(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statMaxPresence(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void statAbsencePeriods(std::int16_t typeCode, const gameComb& grid, std::int16_t withCompl, std::int32_t start,
                        std::int32_t end);
void statUnseenTriplets(std::int16_t withCompl, std::int32_t start, std::int32_t end);
void filterTriplets(const selector& sel);
// The numbers of the triplets that no draw of the range holds, each once, in the
// order of their first appearance in the triplet table. Computed in a table of its
// own: the triplet flags of the last statistic stay as they were.
std::vector<std::int16_t> unseenTripletNumbers(std::int16_t withCompl, std::int32_t start, std::int32_t end);
// Position 1..18424 of the triplet a < b < c in the triplet table.
std::int32_t tripletRank(int a, int b, int c);

}  // namespace qv::modStats
