#pragma once
// A character named so that the user can find it in what they typed: itself within « »,
// with its code, and, when it draws nothing (a format character such as U+200B, a
// space, a control), said to be invisible.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// "« ☃ » (U+2603)"; "« q̃ » (U+0071 U+0303)" for a letter and the marks drawn with it;
// "« \u200B » (U+200B, invisible)" for one that draws nothing. A character that would
// break the line or turn the direction of the text after it (U+2028, U+202E) is named
// by its code alone: "« » (U+2028, invisible)".
std::string characterName(std::string_view character);
// The characters named, separated by commas.
std::string characterNames(const std::vector<std::string>& characters);

}  // namespace qv
