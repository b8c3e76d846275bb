#pragma once
// One past draw: its day, its draw of the day (1 or 2) and its numbers.
#include "core/lotoComb.h"
#include "core/platform/oledate.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// Positions (1-based) of the columns of a results line: entries 1..6 the six
// numbers, 7 the complementary number, 8 the date (YYYYMMDD), 9 the draw of the
// day. Entry 0 is unused; 0 elsewhere means "column missing".
using FdjColumns = std::array<std::int16_t, 10>;

// Why a results line could not be taken as a draw: outOfCalendar is a real day of a
// year the calendar does not hold (see dbComb::kFirstDay).
enum class DrawFault { none, missingField, badValue, badDate, outOfCalendar, badNumbers, badDrawOfDay };

// When a draw took place: its day, its time of day aside, and its draw of the day (1 or
// 2). Draws are ordered, told apart as one draw and compared after a correction by
// this alone, so that a day stored with a time of day (a file written elsewhere, a day
// before 1900 with a time) is the same day everywhere.
struct DrawTime {
    double day = 0;  // whole (oledate::dayOf)
    std::int16_t id = 0;

    static DrawTime of(double serial, std::int16_t drawOfDay) { return {oledate::dayOf(serial), drawOfDay}; }
    friend auto operator<=>(const DrawTime&, const DrawTime&) = default;
};

class dbComb {
public:
    // The days a draw may have, those the date dialog offers: 1 January 1753 to
    // 31 December 9999.
    static constexpr double kFirstDay = -53688;
    static constexpr double kLastDay = 2958465;

    double day = 0;  // days since 30 December 1899 (oledate); whole when added or corrected
    std::int16_t id = 0;

    lotoComb& comb() { return comb_; }
    const lotoComb& comb() const { return comb_; }
    void setComb(const lotoComb& c) { comb_ = c; }

    void copy(const dbComb& other) { *this = other; }
    // Even values among the six numbers, plus the complementary number when withCompl is 1.
    std::int16_t countPair(std::int16_t withCompl) const;
    DrawTime time() const { return DrawTime::of(day, id); }
    // Later in time: a later day, or the same day and a greater draw of the day.
    bool isGreater(const dbComb& other) const { return time() > other.time(); }

    // Reads one line of the operator's results file through the column table.
    // Anything but DrawFault::none leaves the draw partly filled.
    DrawFault fromString(std::string_view line, const FdjColumns& col);
    // Whether the draw is one the lottery can give: seven distinct numbers of
    // 1..49, draw 1 or 2 of the day and a day from kFirstDay to kLastDay (a real day
    // outside them is outOfCalendar).
    DrawFault check() const;

    // Lets the user correct the draw: seven numbers in the number selector, then
    // the date dialog opened on this draw's date. True when the draw was changed: false
    // when either dialog was closed, or both confirmed what the draw already held.
    bool modify();

private:
    lotoComb comb_;
};

class selector;

// The draw a number selector of seven holds: its first six numbers, then the
// complementary one.
lotoComb drawnComb(const selector& picker);

}  // namespace qv
