#include "core/platform/typedDate.h"

#include <algorithm>
#include <string>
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

std::optional<oledate::CivilDate> read(std::string_view text, const oledate::CivilDate& shown) {
    const auto date = readAsTyped(text, shown);
    if (!date || !oledate::isValid(date->year, date->month, date->day)) return std::nullopt;
    return date;
}

namespace {

// A field of a date being typed, day, month or year: its digits typed so far, and the
// numbers of digits it may have once written.
struct Field {
    std::string_view typed;
    std::vector<std::size_t> lengths;
};

// Calls `visit` with each way of writing the field (its digits typed followed by any
// digits, to one of its lengths), shortest and smallest first, until `visit` returns
// true: then true.
template <typename Visit>
bool eachWay(const Field& field, Visit visit) {
    const std::size_t typed = field.typed.size();
    for (const std::size_t length : field.lengths) {
        if (length < typed) continue;
        std::string digits(field.typed);
        digits.resize(length, '0');
        for (;;) {
            if (visit(std::string_view(digits))) return true;
            // The next digits after those typed, as a counter counts.
            std::size_t i = length;
            while (i > typed && digits[i - 1] == '9') digits[--i] = '0';
            if (i == typed) break;
            ++digits[i - 1];
        }
    }
    return false;
}

int yearOf(std::string_view digits) { return digits.size() == 2 ? yearOfTwoDigits(toInt(digits)) : toInt(digits); }

// The digits of the day, month and year fields given (a month or year not given is the
// one shown) of the first real day of a year from firstYear to lastYear they may be
// written as; empty when they name none.
std::optional<std::vector<std::string>> firstDay(const std::vector<Field>& fields, const oledate::CivilDate& shown,
                                                 int firstYear, int lastYear) {
    // Within a month, every year has the same days but for the 29th of February: the
    // first year the field may give and its first leap year stand for all of them.
    std::vector<std::string> years{""};  // the year shown
    if (fields.size() < 3 && (shown.year < firstYear || shown.year > lastYear)) return std::nullopt;
    if (fields.size() == 3) {
        std::string first, leap;
        eachWay(fields[2], [&](std::string_view digits) {
            const int year = yearOf(digits);
            if (year < firstYear || year > lastYear || !oledate::isValid(year, 1, 1)) return false;
            if (first.empty()) first = digits;
            if (oledate::isValid(year, 2, 29)) leap = digits;
            return !leap.empty();
        });
        years.clear();
        for (const std::string& year : {first, leap})
            if (!year.empty()) years.push_back(year);
    }
    std::optional<std::vector<std::string>> found;
    const auto isADay = [&](std::string_view day, std::string_view month) {
        for (const std::string& year : years) {
            const int y = fields.size() == 3 ? yearOf(year) : shown.year;
            const int m = fields.size() >= 2 ? toInt(month) : shown.month;
            if (oledate::isValid(y, m, toInt(day))) {
                found = std::vector<std::string>{std::string(day), std::string(month), year};
                found->resize(fields.size());
                return true;
            }
        }
        return false;
    };
    eachWay(fields[0], [&](std::string_view day) {
        if (fields.size() == 1) return isADay(day, {});
        return eachWay(fields[1], [&](std::string_view month) { return isADay(day, month); });
    });
    return found;
}

}  // namespace

// The text is tried in each form read() reads, shortest first: digits alone (1, 2, 4, 6
// or 8 of them), then a day and month, then a day, month and year, its fields written
// whole kept as typed and the one being written, and those after it, written as they
// may be.
std::optional<std::string> aDayItMayBecome(std::string_view text, const oledate::CivilDate& shown, int firstYear,
                                           int lastYear) {
    std::vector<std::string_view> whole;  // the fields a separator ends
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i])) continue;
        if (!isSeparator(text[i]) || i == 0) return std::nullopt;
        if (i > start) whole.push_back(text.substr(start, i - start));
        start = i + 1;  // a run of separators reads as one
    }
    const std::string_view open = text.substr(start);  // the field being written

    if (whole.empty()) {
        for (const std::size_t length : {1, 2, 4, 6, 8}) {
            if (length < open.size()) continue;
            // The day's digits (one or two alone, else two), the month's two, the year's.
            const auto part = [&](std::size_t at, std::size_t size) {
                return Field{open.substr(std::min(at, open.size()), size), {size}};
            };
            std::vector<Field> fields{part(0, std::min<std::size_t>(length, 2))};
            if (length >= 4) fields.push_back(part(2, 2));
            if (length >= 6) fields.push_back(part(4, length - 4));
            if (const auto day = firstDay(fields, shown, firstYear, lastYear)) {
                std::string digits;
                for (const std::string& field : *day) digits += field;
                return digits;
            }
        }
    }
    const std::vector<std::size_t> dayOrMonth{1, 2}, year{2, 4};
    for (const std::size_t count : {2, 3}) {
        if (count < whole.size() + 1) continue;
        std::vector<Field> fields;
        for (std::size_t i = 0; i < count; ++i) {
            const std::vector<std::size_t>& lengths = i < 2 ? dayOrMonth : year;
            if (i >= whole.size()) fields.push_back({i == whole.size() ? open : std::string_view(), lengths});
            else if (std::find(lengths.begin(), lengths.end(), whole[i].size()) != lengths.end())
                fields.push_back({whole[i], {whole[i].size()}});
            else fields.push_back({whole[i], {}});  // written whole to no length of its field
        }
        if (const auto day = firstDay(fields, shown, firstYear, lastYear)) {
            std::string written(text);
            written += (*day)[whole.size()].substr(open.size());
            for (std::size_t i = whole.size() + 1; i < count; ++i) written += "/" + (*day)[i];
            return written;
        }
    }
    return std::nullopt;
}

}  // namespace qv::typedDate
