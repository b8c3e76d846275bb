/*
 * Reads numbers out of loosely typed text and writes them back in one fixed form, with no locale.
 * leadingNumberIfAny gathers a clean copy of the number and hands it to strtod. The integer
 * readers round that value half to even, then either refuse a value out of range (0 from readInt16
 * and readInt32) or pin it to the range (readInt16Clamped).
 */
#include "core/platform/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qv::numtext {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double leadingNumber(std::string_view text) { return leadingNumberIfAny(text).value_or(0.0); }

std::optional<double> leadingNumberIfAny(std::string_view text) {
    // Collect the characters of the number, dropping blanks wherever they stand.
    std::string number;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();
    // A sign counts only before the first digit, and blanks after it are skipped by the loop
    // below, so "- 1 2" reads -12.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    for (skipBlanks(); i < text.size() && isDigit(text[i]); skipBlanks()) {
        number += text[i++];
        digits = true;
    }
    // The point may come with no digit before it, as in ".5"; a point with no digit on either side
    // leaves digits false.
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        for (skipBlanks(); i < text.size() && isDigit(text[i]); skipBlanks()) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    // A 'd' or 'D' marks the exponent as well; it is rewritten as 'e' for strtod, so "1d3" gives
    // 1000.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        while (j < text.size() && isBlank(text[j])) ++j;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < text.size() && (isDigit(text[j]) || isBlank(text[j]))) {
            if (isDigit(text[j])) {
                exponent += text[j];
                expDigits = true;
            }
            ++j;
        }
        // An exponent mark with no digits ("2e", "2e+") is dropped, and the number reads as if it
        // ended before it.
        if (expDigits) number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // strtod gives infinity for an exponent too large for a double, which is read as 0 here:
    // "1e999" gives 0.
    return std::isfinite(value) ? value : 0.0;
}

std::string invariantShort(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char buffer[64];
    // %G turns to exponent form when the exponent is below -4 or at least the digit count: 1.5e20
    // with 15 digits prints "1.5E+20".
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    std::string text = buffer;
    // %G keeps trailing zeros out already; drop a leading zero before the point.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    if (text == "-0") text = "0";
    return text;
}

double roundHalfEven(double value) {
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff > 0.5) return floorValue + 1.0;
    if (diff < 0.5) return floorValue;
    // An exact half goes to the even floor or to the next number. 2.5 gives 2 and 3.5 gives 4. For
    // -2.5 the floor is -3, whose fmod by 2 is -1, so it gives -2.
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

std::optional<std::int16_t> toInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    // The bounds are checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to the even
    // 32768 and is refused.
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> toInt32(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int16_t readInt16(std::string_view text) { return toInt16(leadingNumber(text)).value_or(0); }
std::int32_t readInt32(std::string_view text) { return toInt32(leadingNumber(text)).value_or(0); }

std::int16_t readInt16Clamped(std::string_view text) {
    const double r = roundHalfEven(leadingNumber(text));
    // std::clamp would pass a NaN through, since every comparison with it is false.
    if (std::isnan(r)) return 0;
    return static_cast<std::int16_t>(std::clamp<double>(r, std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
}

std::string padded(long long value, int width) {
    char buffer[32];
    // The sign is written apart so the width counts digits only: padded(-5, 2) gives "-05", where
    // "%02lld" would give "-5".
    if (value < 0) std::snprintf(buffer, sizeof buffer, "-%0*lld", width, -value);
    else std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

}  // namespace qv::numtext
