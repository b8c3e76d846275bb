/*
 * Holds a combination of six 16-bit numbers, addressed 1 to 6, with their sum. fromString fills it
 * from a grid text, checking each part, and sort puts it in ascending order.
 */
#include "core/gameComb.h"

#include "core/platform/blanks.h"
#include "core/platform/numtext.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace qv {
namespace {

// The platform's text-to-integer conversion: a number, blanks around it, rounded.
std::int16_t toInteger(std::string_view part) {
    const auto t = trimBlanks(part);
    // One leading sign, digits and at most one "." are accepted. Any other character, or no digit
    // at all, throws invalid_argument.
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) digits = true;
        else if (t[i] == '.' && !point) point = true;
        else throw std::invalid_argument("not a number: " + std::string(part));
    }
    if (!digits) throw std::invalid_argument("not a number: " + std::string(part));
    const auto value = numtext::toInt16(numtext::leadingNumber(t));
    if (!value) throw std::invalid_argument("number out of range: " + std::string(part));
    return *value;
}

}  // namespace

std::int16_t gameComb::num(int i) const {
    if (i < 1 || i > 6) throw std::out_of_range("gameComb index");
    return nums_[i - 1];
}

void gameComb::setNum(int i, std::int16_t value) {
    if (i < 1 || i > 6) throw std::out_of_range("gameComb index");
    nums_[i - 1] = value;
}

void gameComb::fromString(std::string_view text) {
    sum = 0;
    int p = 1;
    std::string_view rest = text;
    // Each "/" ends one part, stored at positions 1 to 5 in turn. The text after the last "/"
    // always goes to position 6. For example, "1/ 2/ 3/ 4/ 5/ 6" gives 1 to 6 and a sum of 21.
    for (auto k = rest.find('/'); k != std::string_view::npos; k = rest.find('/')) {
        if (p > 5) throw std::invalid_argument("more than six parts");
        setNum(p, toInteger(rest.substr(0, k)));
        // The character after "/" is the blank of the system's grid texts.
        rest = k + 2 <= rest.size() ? trimBlanks(rest.substr(k + 2)) : std::string_view{};
        ++p;
    }
    setNum(6, toInteger(rest));
    int s = 0;
    for (auto v : nums_) s += v;
    sum = static_cast<std::int16_t>(s);
}

// Bubble sort: pass i carries the smallest of positions i to 6 down to position i.
void gameComb::sort() {
    for (int i = 1; i <= 5; ++i)
        for (int j = 6; j >= i + 1; --j)
            if (nums_[j - 1] < nums_[j - 2]) std::swap(nums_[j - 1], nums_[j - 2]);
}

}  // namespace qv
