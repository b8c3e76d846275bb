#pragma once
// How a path is shown in a given width: whole where it fits; shortened or broken only at
// a "/", so that every name shown is whole and no line reads as a relative path.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The width a text takes on the screen (in pixels, or in any unit the room is given in).
using TextWidth = std::function<int(std::string_view utf8)>;

// `path` whole when it fits `room`; else its first folder, "…" and as many of its last
// names as fit ("/home/…/programme-final/tirages.dbl"), or "…" and its file's name alone,
// the file's name whole even where it does not fit.
std::string shortenedPath(const std::string& path, int room, const TextWidth& width);

// `path` on lines no wider than `room`, each broken after a "/" (the path read whole
// line after line); a name wider than `room` on its own is broken where the line ends.
std::vector<std::string> pathLines(const std::string& path, int room, const TextWidth& width);

}  // namespace qv
