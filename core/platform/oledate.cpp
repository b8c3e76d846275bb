/*
 * Converts between calendar dates and serials of days from 30 December 1899, by way of a count of
 * days from 1 January 1970. kEpochOffset moves a value between the two counts. Text is read as
 * "dd/mm/yyyy" or "yyyymmdd" and written as "dd/mm/yyyy" or a French long date. Each reader checks
 * that the day exists, and the serial readers also hold the year to 100–9999.
 */
#include "core/platform/oledate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qv::oledate {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count in the year before, so each year starts in March and its leap day
    // falls last: 2024-02-29 becomes day 365 of year 2023.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // This is the day of the March-based year, counted from 0: March 1 is 0, and January 1 is
    // (153·10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each era of 400 years holds 146097 days. 719468 days separate 1 March of year 0 from
    // 1970-01-01, so that date gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CivilDate civilFromDays(long long z) {
    z += 719468;
    // Division is rounded down for days before 1 March of year 0, which keeps the day of the era
    // within 0–146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // One day is taken off per 4-, 100- and 400-year cycle so that leap days do not push the year
    // on: doe 1460, the last day of the fourth year, gives yoe 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// This is a negative count, and fromCivil subtracts it, so 1970-01-01 gives the serial 25569.
const long long kEpochOffset = daysFromCivil(1899, 12, 30);

int toInt(std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the day is one of the month's in the proleptic Gregorian calendar, of any year.
bool isRealDay(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Year 0 is a leap year here, being divisible by 400; 1900 is not, so 29 February 1900 is
    // refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

}  // namespace

bool isValid(int year, int month, int day) { return year >= 100 && year <= 9999 && isRealDay(year, month, day); }

double fromCivil(const CivilDate& date) {
    return static_cast<double>(daysFromCivil(date.year, date.month, date.day) - kEpochOffset);
}

double dayOf(double serial) { return std::trunc(serial); }

// Truncating before the offset is added sends -1.25 to day -1, 29 December 1899, not day -2.
CivilDate toCivil(double serial) { return civilFromDays(static_cast<long long>(dayOf(serial)) + kEpochOffset); }

double today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The date is the local one, so near midnight it can differ from the UTC date.
    localtime_r(&now, &local);
    return fromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

std::string formatDdMmYyyy(double serial) {
    const CivilDate d = toCivil(serial);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buffer;
}

std::string shortDate(double serial) { return formatDdMmYyyy(serial); }

std::string longDate(double serial) {
    static constexpr const char* kWeekdays[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    static constexpr const char* kMonths[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                              "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    const CivilDate d = toCivil(serial);
    // 1 January 1970, day 0 of daysFromCivil, was a Thursday (3 counted from Monday).
    const long long days = daysFromCivil(d.year, d.month, d.day);
    // The remainder is taken twice to stay within 0–6 before 1970: day -1, 31 December 1969, gives
    // 2, mercredi.
    const int weekday = static_cast<int>(((days + 3) % 7 + 7) % 7);
    return std::string(kWeekdays[weekday]) + " " + (d.day == 1 ? "1er" : std::to_string(d.day)) + " " +
           kMonths[d.month - 1] + " " + std::to_string(d.year);
}

std::optional<double> parseDdMmYyyy(std::string_view text) {
    const auto first = text.find('/');
    const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
    // Both slashes are required. A third slash stays in the year field, whose digit check then
    // fails.
    if (second == std::string_view::npos) return std::nullopt;
    const auto d = text.substr(0, first), m = text.substr(first + 1, second - first - 1),
               y = text.substr(second + 1);
    if (!allDigits(d) || !allDigits(m) || !allDigits(y) || d.size() > 2 || m.size() > 2 || y.size() != 4)
        return std::nullopt;
    // "31/04/2025" fails here, as does any year below 100.
    if (!isValid(toInt(y), toInt(m), toInt(d))) return std::nullopt;
    return fromCivil({toInt(y), toInt(m), toInt(d)});
}

std::optional<CivilDate> readYyyymmdd(std::string_view text) {
    if (text.size() != 8 || !allDigits(text)) return std::nullopt;
    const CivilDate date{toInt(text.substr(0, 4)), toInt(text.substr(4, 2)), toInt(text.substr(6, 2))};
    if (!isRealDay(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

std::optional<double> parseYyyymmdd(std::string_view text) {
    const auto date = readYyyymmdd(text);
    // readYyyymmdd has already found a real day, so this adds only the year range 100–9999.
    if (!date || !isValid(date->year, date->month, date->day)) return std::nullopt;
    return fromCivil(*date);
}

}  // namespace qv::oledate
