#include "core/appState.h"

#include "core/platform/files.h"

#include <climits>
#include <unistd.h>

namespace qv {
namespace {
std::string& folderStorage() {
    static std::string folder = ".";
    return folder;
}
}  // namespace

const std::string& programFolder() { return folderStorage(); }
void setProgramFolder(const std::string& folder) { folderStorage() = folder; }

std::string& curFolder() {
    static std::string folder;
    return folder;
}

ProfileFile settingsFile() { return ProfileFile(files::join(programFolder(), "quorvante.ini")); }

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace qv
