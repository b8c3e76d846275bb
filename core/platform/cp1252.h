#pragma once
// Text on disk is in code page 1252, one byte a character; in memory it is UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cp1252 {

// UTF-8 to code page 1252. A character the code page cannot hold becomes '?'.
std::string fromUtf8(std::string_view utf8);
// The characters of a UTF-8 text that the code page cannot hold (as UTF-8), each once,
// in the order they first come; none when it holds them all. A character is what the
// user sees as one: a letter with the combining marks drawn with it ("ő" and an acute
// accent typed after it) is one, refused whole when the page cannot hold any part of it.
std::vector<std::string> charsOutside(std::string_view utf8);
// The first of them, or nothing when the code page holds every character.
std::optional<std::string> firstOutside(std::string_view utf8);
// Code page 1252 to UTF-8. The five bytes the code page leaves undefined map to U+0081 etc.
std::string toUtf8(std::string_view bytes);

// The code points of a UTF-8 text (a malformed byte as its Latin-1 character).
std::vector<char32_t> codePoints(std::string_view utf8);
// Number of characters (code points) of a UTF-8 text.
std::size_t charCount(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string leftChars(std::string_view utf8, std::size_t n);
// A fixed-length text field: cut to n characters or filled with blanks up to n.
std::string fixedField(std::string_view utf8, std::size_t n);

}  // namespace qv::cp1252
