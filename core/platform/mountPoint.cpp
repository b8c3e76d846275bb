#include "core/platform/mountPoint.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace qv::files {
namespace {

// A field of the mount table with its "\ooo" escapes (space, tab, line feed, backslash)
// read back.
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            field.substr(i + 1, 3).find_first_not_of("01234567") == std::string_view::npos) {
            text += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 3)), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// `path` with its links and dots resolved, or of the nearest folder on its way that
// exists; "/" at worst.
std::string resolvedExisting(std::string path) {
    char resolved[PATH_MAX];
    while (!::realpath(path.c_str(), resolved)) {
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos) path = path == "." ? "/" : ".";
        else path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return resolved;
}

// Whether `folder` is `path` or a folder on its way.
bool holds(const std::string& folder, const std::string& path) {
    if (folder == "/") return true;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The mount points listed by a mount table in the form of /proc/self/mountinfo, in
// its order, their escaped characters (a space as "\040") read back.
std::vector<std::string> mountPointsIn(std::string_view mountInfo) {
    std::vector<std::string> points;
    std::istringstream lines{std::string(mountInfo)};
    for (std::string line; std::getline(lines, line);) {
        // ID, parent ID, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && fields >> field; ++i)
            if (i == 4) points.push_back(unescaped(field));
    }
    return points;
}

}  // namespace

std::optional<std::string> mountPointOf(const std::string& path) {
    std::ifstream table("/proc/self/mountinfo");
    if (!table) return std::nullopt;
    std::ostringstream text;
    text << table.rdbuf();
    const std::string resolved = resolvedExisting(path);
    std::optional<std::string> found;
    for (const std::string& point : mountPointsIn(text.str()))
        if (holds(point, resolved) && (!found || point.size() >= found->size())) found = point;
    return found;
}

}  // namespace qv::files
