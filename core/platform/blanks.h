#pragma once
// Blanks (spaces) at both ends of a text, as the program's fields and names carry them.
#include <string_view>

namespace qv {

inline std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace qv
