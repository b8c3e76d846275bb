#include "core/pathLayout.h"

namespace qv {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The path's pieces, each with the "/" that ends it: "/home/a/f" -> "/", "home/", "a/", "f".
std::vector<std::string_view> pieces(std::string_view path) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash + 1;
        out.push_back(path.substr(start, end - start));
        start = end;
    }
    return out;
}

std::string joined(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += parts[i];
    return out;
}

// Whether a byte starts a character in UTF-8 (is no continuation byte).
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string shortenedPath(const std::string& path, int room, const TextWidth& width) {
    if (width(path) <= room) return path;
    const std::vector<std::string_view> parts = pieces(path);
    // A name alone, or at the root: nothing to leave out.
    if (parts.size() < 2 || (parts.size() == 2 && parts.front() == "/")) return path;
    // The head kept: the leading "/" and the first folder ("/home/").
    const std::size_t head = std::min<std::size_t>(parts.front() == "/" ? 2 : 1, parts.size() - 1);
    const std::string start = joined(parts, 0, head) + std::string(kEllipsis) + "/";
    // The most last names that fit after it, down to the file's name alone.
    for (std::size_t from = head + 1; from < parts.size(); ++from) {
        const std::string shown = start + joined(parts, from, parts.size());
        if (width(shown) <= room) return shown;
    }
    return std::string(kEllipsis) + "/" + joined(parts, parts.size() - 1, parts.size());
}

std::vector<std::string> pathLines(const std::string& path, int room, const TextWidth& width) {
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view part : pieces(path)) {
        if (!line.empty() && width(line + std::string(part)) > room) lines.push_back(std::move(line)), line.clear();
        // A name wider than a line: broken where the line is full, at a character's start.
        while (width(std::string(part)) > room) {
            std::size_t cut = part.size() - 1;
            while (cut > 1 && (!startsCharacter(part[cut]) || width(part.substr(0, cut)) > room)) --cut;
            lines.emplace_back(part.substr(0, cut));
            part.remove_prefix(cut);
        }
        line += part;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace qv
