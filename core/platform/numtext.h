#pragma once
// Numbers as text, the way the program's boxes and settings file hold them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::numtext {

// The longest leading number of a text: blanks and tabs are skipped wherever they
// stand, then an optional sign, digits, a period as decimal point and an optional
// exponent. "12.5mm" reads 12.5, "0,6" reads 0, "abc" reads 0.
double leadingNumber(std::string_view text);
// The same, empty when the text does not begin with a number ("abc", "", "-").
std::optional<double> leadingNumberIfAny(std::string_view text);

// Invariant short form: period as decimal point, no thousands separator, no zero
// before the point between -1 and 1 (0.6 is ".6", -0.25 is "-.25"), no blanks.
// significantDigits is 7 for single-precision values, 15 for doubles.
std::string invariantShort(double value, int significantDigits = 15);

// Rounds to the nearest integer, an exact half going to the even neighbour.
double roundHalfEven(double value);

// Conversions to fixed-width integers with half-to-even rounding; empty when the
// value does not fit (or is not a number).
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// Whole-number field of a box: the leading number rounded half to even; 0 when
// it does not fit the field.
std::int16_t readInt16(std::string_view text);
std::int32_t readInt32(std::string_view text);
// The same leading number held to the 16-bit range instead: "99999" gives 32767, so
// a range check further on still sees a value out of its bounds.
std::int16_t readInt16Clamped(std::string_view text);

// Zero-padded decimal form with at least `width` digits ("00", "0000" formats).
std::string padded(long long value, int width);

}  // namespace qv::numtext
