#pragma once
// How a text of the program is laid out where it may wrap (a box, a wait window): the
// French spacing kept on one line with what it follows, paths and names kept whole. The
// text itself (as stored, compared, recorded) is left as it is; only what the screen
// shows changes, and it reads the same.
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Whether a path (a word of the text, with the signs around it) fits a line whole.
using FitsALine = std::function<bool(std::string_view word)>;

// `text` with, in UTF-8:
// - a plain space before ":", ";", "?", "!" (each ending a word: followed by a space,
//   a line's end or a closing sign) and inside « » made a no-break space (U+00A0), so
//   that no line starts with such a sign or a lone guillemet;
// - a word joiner (U+2060, unseen) after the leading "/" of a path (a word starting with
//   "/", or with "(", a quote or « before it), so that a path is broken only at a "/"
//   past its first folder, never as "… de /" with the rest read as a relative path;
// - a word joiner after each "-" of a path (in its names short enough for a line), and
//   of a name within « » (a host name), so that neither is broken at a hyphen;
// - a path that `fitsALine` says fits a line joined after each of its "/" as well, so
//   that it goes whole to the next line rather than be broken at an inner "/" (a line
//   ending "… du répertoire /srv/club/" reads as a folder of its own).
// The joiners only steer the layout: what is copied from the screen is `writtenText`.
std::string screenText(const std::string& text, const FitsALine& fitsALine = {});

// The text as written of a text laid out by screenText: without its word joiners.
std::string writtenText(std::string_view shown);

}  // namespace qv
