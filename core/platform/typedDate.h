#pragma once
// A date as a French user types it: the day, then the month, then the year, with
// separators between them, or as digits alone.
#include "core/platform/oledate.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::typedDate {

// A separator between day, month and year: "/", ".", "-", a space, a comma or a
// semicolon, whichever a keyboard's layout or keypad offers (a German keypad's decimal
// key gives a comma). A run of them reads as one.
bool isSeparator(char c);

// The year a two-digit year names, 0 .. 99: one of 1930 .. 2029.
int yearOfTwoDigits(int twoDigits);

// Reads "d", "d/m", "d/m/yy" or "d/m/yyyy" (a day or month of one or two digits, a
// year of two or four digits, never more: "02025" is no year, as "10000" is none), or
// without separators "d", "dd", "ddmm", "ddmmyy" or "ddmmyyyy". A missing month or year
// is that of `shown`, the month the user sees; a two-digit year is one of 1930 to 2029,
// whatever the month shown. Empty when the text is none of these forms or names no
// real day: never a date the user did not type.
std::optional<oledate::CivilDate> read(std::string_view text, const oledate::CivilDate& shown);

// The day, month and year of a text in one of these forms as it gives them, read as
// read() does but kept whether or not they name a real day (31/02, a month 13, a day
// 0), so that the user can be told what is wrong; empty when the text is none of the
// forms.
std::optional<oledate::CivilDate> readAsTyped(std::string_view text, const oledate::CivilDate& shown);

// A text that read() reads as a real day of a year from firstYear to lastYear and that
// begins with `text`: what the user may still make of the text with more digits and
// separators typed after it (the text itself when it names such a day already). Empty
// when nothing typed after it can make it one: "31.2.25" and "31/04/99" name no day,
// and no digit added to their years will; "29.2.21" may yet be the 29th of February
// 2104, "31.12." any year's last day.
std::optional<std::string> aDayItMayBecome(std::string_view text, const oledate::CivilDate& shown, int firstYear,
                                           int lastYear);

}  // namespace qv::typedDate
