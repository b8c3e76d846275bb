#include "core/platform/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace qv::cp1252 {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

char encodeCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length in bytes of the UTF-8 sequence starting with lead byte b (1 for a stray byte).
std::size_t sequenceLength(unsigned char b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

// Decodes one code point at s[i]; a malformed sequence yields its first byte as Latin-1.
char32_t decodeAt(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t len = sequenceLength(lead);
    if (len == 1 || i + len > s.size()) {
        ++i;
        return lead;
    }
    char32_t cp = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}

// Whether a code point is drawn with the character before it, so that the user sees the
// two as one character: a combining mark (an accent typed on its own, the points of
// Hebrew and Arabic, the vowel signs of the scripts of India), a variation selector, an
// emoji's skin tone, a zero-width joiner.
bool extendsCharacter(char32_t cp) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kMarks[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
        {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
        {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
        {0x0730, 0x074A}, {0x0900, 0x0903}, {0x093A, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},
        {0x0981, 0x0983}, {0x09BC, 0x09D7}, {0x0A01, 0x0A03}, {0x0A3C, 0x0A51}, {0x0A81, 0x0A83},
        {0x0ABC, 0x0ACD}, {0x0B01, 0x0B03}, {0x0B3C, 0x0B57}, {0x0BBE, 0x0BCD}, {0x0C00, 0x0C04},
        {0x0C3E, 0x0C56}, {0x0C81, 0x0C83}, {0x0CBC, 0x0CD6}, {0x0D00, 0x0D03}, {0x0D3E, 0x0D4D},
        {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC},
        {0x0EC8, 0x0ECD}, {0x0F71, 0x0F84}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200D, 0x200D},
        {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
        {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF}};
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

// One character as the user sees it at s[i]: a code point, the marks drawn with it, and
// after a zero-width joiner the character it joins (an emoji sequence). Whether the code
// page holds it: a letter it holds is not held with a mark it does not hold ("q" and a
// tilde), as the page has no room for the mark.
struct SeenCharacter {
    std::string_view text;
    bool held;
};

SeenCharacter seenCharacterAt(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    char32_t cp = decodeAt(s, i);
    bool held = cp == '?' || encodeCodePoint(cp) != '?';
    while (i < s.size()) {
        std::size_t next = i;
        const char32_t following = decodeAt(s, next);
        if (!extendsCharacter(following) && cp != 0x200D) break;
        held = held && encodeCodePoint(following) != '?';
        cp = following;
        i = next;
    }
    return {s.substr(start, i - start), held};
}

}  // namespace

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += encodeCodePoint(decodeAt(utf8, i));
    return out;
}

std::vector<std::string> charsOutside(std::string_view utf8) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < utf8.size();) {
        const SeenCharacter character = seenCharacterAt(utf8, i);
        if (!character.held && std::find(found.begin(), found.end(), character.text) == found.end())
            found.emplace_back(character.text);
    }
    return found;
}

std::optional<std::string> firstOutside(std::string_view utf8) {
    std::vector<std::string> found = charsOutside(utf8);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, decodeByte(static_cast<unsigned char>(c)));
    return out;
}

std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) points.push_back(decodeAt(utf8, i));
    return points;
}

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) decodeAt(utf8, i);
    return n;
}

std::string leftChars(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) decodeAt(utf8, i);
    return std::string(utf8.substr(0, i));
}

std::string fixedField(std::string_view utf8, std::size_t n) {
    std::string out = leftChars(utf8, n);
    out.append(n - charCount(out), ' ');
    return out;
}

}  // namespace qv::cp1252
