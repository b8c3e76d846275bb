#pragma once
// Dates as the data files keep them: 8-byte floating counts of days since
// 30 December 1899 (day 0), the fraction being the time of day.
#include <optional>
#include <string>
#include <string_view>

namespace qv::oledate {

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool isValid(int year, int month, int day);
// Serial of a calendar date (its midnight).
double fromCivil(const CivilDate& date);
// The day of a serial, its time of day dropped: the integer part toward zero, since a
// serial before day 0 counts its days backwards and its time forwards (-1.25 is
// 29 December 1899 at 6:00, -0.5 is 30 December 1899 at noon).
double dayOf(double serial);
// Calendar date of a serial; the time of day is dropped (dayOf).
CivilDate toCivil(double serial);

// Today's date from the system clock (local time), as a serial without a time.
double today();

// "dd/mm/yyyy": printout headings and data-file headers.
std::string formatDdMmYyyy(double serial);
// The system's short date form; taken as the French one, also "dd/mm/yyyy".
std::string shortDate(double serial);
// The long date as French writes it, in UTF-8: "mardi 1er avril 2025", "lundi 14 avril
// 2025" (the first of a month is "1er").
std::string longDate(double serial);

// Reads "dd/mm/yyyy" (one or two digit day and month); empty when not a real date.
std::optional<double> parseDdMmYyyy(std::string_view text);
// Reads eight digits "yyyymmdd"; empty when not eight digits of a real date.
std::optional<double> parseYyyymmdd(std::string_view text);
// The same of any year of four digits, 0000 included (the proleptic Gregorian
// calendar): the day is real, whether or not a serial of isValid's range.
std::optional<CivilDate> readYyyymmdd(std::string_view text);

}  // namespace qv::oledate
