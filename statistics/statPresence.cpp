// Presence and absence statistics: last occurrence (type 7), current run (8), longest
// absence (9), longest presence (10) and the absence periods of a chosen set (13 to 16).
#include "core/draws/dbCombs.h"
#include "statistics/drawNumbers.h"
#include "statistics/modStats.h"

#include <algorithm>

namespace qv::modStats {
namespace {

// Zeroes entries 1 to 49 of the shared result table and leaves index 0 and the entries above 49 as
// they were. A number statistic then fills in only the numbers it meets.
std::array<std::int32_t, kStatResultSize + 1>& numbersCleared() {
    auto& r = tables().statResult;
    std::fill(r.begin() + 1, r.begin() + 50, 0);
    return r;
}

}  // namespace

// The result counts back from the database's last draw, not from `end`. The first occurrence found
// going backward sets it. For example, with 100 draws, a number held by draw 98 gets 100 + 1 - 98
// = 3. Numbers never held in the range stay 0.
void statLastOut(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& r = numbersCleared();
    const std::int32_t count = drawDB().Count();
    int found = 0;
    // The loop stops early once all 49 numbers have been found, so a long range costs only the
    // draws it needs.
    for (std::int32_t i = end; i >= start && found < 49; --i) {
        forEachHeld(drawAt(i), withCompl, [&](int x) {
            if (r[x] == 0) {
                r[x] = count + 1 - i;
                ++found;
            }
        });
    }
}

// Numbers held by draw `end` start at 1. Each earlier draw raises only the numbers still equal to
// the current level, so a count keeps growing only while the number is present in every draw back
// from `end`. For example, a number held by end, end-1 and end-3 gets 2.
void statCurPresence(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& r = numbersCleared();
    forEachHeld(drawAt(end), withCompl, [&](int x) { r[x] = 1; });
    std::int32_t level = 1;
    for (std::int32_t i = end - 1; i >= start; --i) {
        bool changed = false;
        forEachHeld(drawAt(i), withCompl, [&](int x) {
            if (r[x] == level) {
                ++r[x];
                changed = true;
            }
        });
        // The walk stops at the first draw that extends no run, because no count can grow past
        // that draw.
        if (!changed) break;
        ++level;
    }
}

void statMaxAbsence(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& r = numbersCleared();
    // gap(x) counts the draws since x last occurred; it is kept as the position of
    // x's last occurrence so that a draw costs only the numbers it holds.
    std::array<std::int32_t, 50> last{};
    // Starting at start - 1 lets the first occurrence count the draws before it. For example, with
    // start 10 and x first seen at draw 13, 13 - 9 - 1 = 3 (draws 10, 11 and 12). Only gaps that
    // end with an occurrence are measured, and a number never held stays 0.
    last.fill(start - 1);
    for (std::int32_t i = start; i <= end; ++i) {
        forEachHeld(drawAt(i), withCompl, [&](int x) {
            r[x] = std::max(r[x], i - last[x] - 1);
            last[x] = i;
        });
    }
}

// Every number starts at 1, even one never drawn, and the table is overwritten directly rather
// than cleared.
void statMaxPresence(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& r = tables().statResult;
    std::array<std::int32_t, 50> run{}, seen{};
    // A run grows at draw i only when x is also held by draw i - 1. Each run that did not grow is
    // then reset to 1.
    for (int x = 1; x <= 49; ++x) run[x] = r[x] = 1;
    for (std::int32_t i = start + 1; i <= end; ++i) {
        const lotoComb& c = drawAt(i);
        const lotoComb& before = drawAt(i - 1);
        auto extend = [&](int x) {
            ++run[x];
            seen[x] = i;
            r[x] = std::max(r[x], run[x]);
        };
        forEachHeld(c, 0, [&](int x) {
            // Main numbers are matched against the previous draw's main numbers only. The
            // complementary number is handled apart.
            if (before.isInside(static_cast<std::int16_t>(x), 0)) extend(x);
        });
        // The complementary number extends its run only when both draws share it as their
        // complementary number.
        if (withCompl == 1 && isLottoNumber(c.compl_) && c.compl_ == before.compl_) extend(c.compl_);
        // The `seen` array marks which runs grew at this draw, and every other run restarts at 1.
        for (int x = 1; x <= 49; ++x)
            if (seen[x] != i) run[x] = 1;
    }
}

// Counts the maximal runs of draws that hold fewer than n of the chosen numbers, storing their
// lengths from index 1 up. For example, the sequence miss, miss, hit, miss gives nAbsPeriods 2
// with lengths 2 and 1.
void statAbsencePeriods(std::int16_t typeCode, const gameComb& grid, std::int16_t withCompl, std::int32_t start,
                        std::int32_t end) {
    auto& t = tables();
    const int n = statTypes()[static_cast<std::size_t>(typeCode - 1)].nSelect;
    t.nAbsPeriods = 0;
    bool inPeriod = false;
    for (std::int32_t i = start; i <= end; ++i) {
        if (countHeld(drawAt(i), grid.numbers().data(), n, withCompl) < n) {
            if (!inPeriod) {
                ++t.nAbsPeriods;
                // The vector only grows, and index 0 is never used. A slot reused from an earlier
                // computation is reset to 0 on the next line.
                if (static_cast<std::int32_t>(t.absPeriods.size()) <= t.nAbsPeriods) t.absPeriods.push_back(0);
                t.absPeriods[static_cast<std::size_t>(t.nAbsPeriods)] = 0;
                inPeriod = true;
            }
            ++t.absPeriods[static_cast<std::size_t>(t.nAbsPeriods)];
        } else {
            inPeriod = false;
        }
    }
}

}  // namespace qv::modStats
