#include "core/characterName.h"

#include "core/platform/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace qv {
namespace {

struct Range {
    char32_t first, last;
};

bool within(char32_t cp, const Range* begin, const Range* end) {
    return std::any_of(begin, end, [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

// Characters that break a line or change the direction of the text after them
// (controls, line and paragraph separators, the marks and embeddings of bidirectional
// text): named by their code alone, never written into the box.
bool breaksTheLine(char32_t cp) {
    static constexpr Range kBreaking[] = {{0x0000, 0x001F}, {0x007F, 0x009F}, {0x061C, 0x061C}, {0x200E, 0x200F},
                                          {0x2028, 0x202E}, {0x2066, 0x2069}};
    return within(cp, std::begin(kBreaking), std::end(kBreaking));
}

// Characters that draw nothing: controls, spaces, format characters (zero-width spaces
// and joiners, the soft hyphen, the byte order mark, tags), variation selectors and
// the fillers of Hangul.
bool drawsNothing(char32_t cp) {
    static constexpr Range kUnseen[] = {
        {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
        {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},   {0x3000, 0x3000},
        {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
    return within(cp, std::begin(kUnseen), std::end(kUnseen));
}

}  // namespace

std::string characterName(std::string_view character) {
    const std::vector<char32_t> points = cp1252::codePoints(character);
    std::string codes;
    for (const char32_t cp : points) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        codes += (codes.empty() ? "" : " ") + std::string(code);
    }
    const bool shown = std::none_of(points.begin(), points.end(), breaksTheLine);
    const bool unseen = std::all_of(points.begin(), points.end(), drawsNothing);
    return "« " + (shown ? std::string(character) + " " : std::string()) + "» (" + codes +
           (unseen ? ", invisible)" : ")");
}

std::string characterNames(const std::vector<std::string>& characters) {
    std::string names;
    for (const std::string& character : characters) names += (names.empty() ? "" : ", ") + characterName(character);
    return names;
}

}  // namespace qv
