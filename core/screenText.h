#pragma once
// How a text of the program is laid out where it may wrap (a box, a wait window): the
// French spacing kept on one line with what it follows, paths and names kept whole. The
// text itself (as stored, compared, recorded) is left as it is; only what the screen
// shows changes, and it reads the same.
#include <string>

namespace qv {

// `text` with, in UTF-8:
// - a plain space before ":", ";", "?", "!" (each ending a word: followed by a space,
//   a line's end or a closing sign) and inside « » made a no-break space (U+00A0), so
//   that no line starts with such a sign or a lone guillemet;
// - a word joiner (U+2060, unseen) after the leading "/" of a path (a word starting with
//   "/", or with "(", a quote or « before it), so that a path is broken only at a "/"
//   past its first folder, never as "… de /" with the rest read as a relative path;
// - a word joiner after each "-" of a path (in its names short enough for a line), and
//   of a name within « » (a host name), so that neither is broken at a hyphen.
std::string screenText(const std::string& text);

}  // namespace qv
