#include "core/platform/typedDate.h"

#include <vector>

namespace qv::typedDate {

bool isSeparator(char c) { return c == '/' || c == '.' || c == '-' || c == ' ' || c == ',' || c == ';'; }

// A two-digit year is one of 1930 .. 2029, as desktops read it, whatever page is shown:
// "99" is 1999, "19" is 2019, "30" is 1930.
constexpr int kFirstTwoDigitYear = 1930;

int yearOfTwoDigits(int twoDigits) {
    const int year = kFirstTwoDigitYear - kFirstTwoDigitYear % 100 + twoDigits;
    return year < kFirstTwoDigitYear ? year + 100 : year;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int toInt(std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// The fields of digits between runs of separators; empty when the text starts or ends
// with a separator or holds another character.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) {
            if (!isDigit(text[i])) return {};
            continue;
        }
        if (i == start) {
            if (i == 0 || i == text.size()) return {};
            start = i + 1;  // a run of separators reads as one
            continue;
        }
        result.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return result;
}

// Digits alone are split in two-digit day and month, then the year; one or two are the day.
std::vector<std::string_view> splitDigits(std::string_view digits) {
    switch (digits.size()) {
    case 1:
    case 2: return {digits};
    case 4: return {digits.substr(0, 2), digits.substr(2, 2)};
    case 6:
    case 8: return {digits.substr(0, 2), digits.substr(2, 2), digits.substr(4)};
    default: return {};
    }
}

}  // namespace

std::optional<oledate::CivilDate> readAsTyped(std::string_view text, const oledate::CivilDate& shown) {
    std::vector<std::string_view> parts = fields(text);
    if (parts.size() == 1) parts = splitDigits(parts[0]);
    if (parts.empty() || parts.size() > 3 || parts[0].size() > 2) return std::nullopt;
    if (parts.size() > 1 && parts[1].size() > 2) return std::nullopt;
    oledate::CivilDate date = shown;
    date.day = toInt(parts[0]);
    if (parts.size() > 1) date.month = toInt(parts[1]);
    if (parts.size() > 2) {
        if (parts[2].size() == 2) date.year = yearOfTwoDigits(toInt(parts[2]));
        else if (parts[2].size() == 4) date.year = toInt(parts[2]);
        else return std::nullopt;
    }
    return date;
}

bool isWhole(std::string_view text) {
    const std::vector<std::string_view> parts = fields(text);
    if (parts.size() == 1) return parts[0].size() >= 8;
    return parts.size() > 3 || (parts.size() == 3 && parts[2].size() >= 4);
}

std::optional<oledate::CivilDate> read(std::string_view text, const oledate::CivilDate& shown) {
    const auto date = readAsTyped(text, shown);
    if (!date || !oledate::isValid(date->year, date->month, date->day)) return std::nullopt;
    return date;
}

}  // namespace qv::typedDate
