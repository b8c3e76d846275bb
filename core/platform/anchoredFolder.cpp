#include "core/platform/anchoredFolder.h"

#include "core/platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qv::files {
namespace {

// Opens the folder (a path from "/" without links) without following any link on the
// way: by openat2 where the kernel has it, else one name at a time from "/".
int openWithoutLinks(const std::string& folder) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    // A kernel without openat2, or a sandbox that refuses calls it does not know.
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM)) return static_cast<int>(fd);
    if (folder.empty() || folder.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t begin = 1; at >= 0 && begin < folder.size();) {
        std::size_t end = folder.find('/', begin);
        if (end == std::string::npos) end = folder.size();
        const std::string name = folder.substr(begin, end - begin);
        begin = end + 1;
        if (name.empty()) continue;
        const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(at);
        errno = e;
        at = next;
    }
    return at;
}

}  // namespace

AnchoredFolder::AnchoredFolder(const std::string& path, Way::LastLink last) : way_(path, last) {
    if (refusedLinkOn(way_)) error_ = kLinkRefused;
    else error_ = way_.error();
    const uid_t self = ::geteuid();
    for (const MetLink& link : way_.links()) throughOtherUsersLink_ = throughOtherUsersLink_ || link.owner != self;
}

std::string AnchoredFolder::shown(const std::string& nameInFolder) const {
    return nameInFolder.empty() ? std::string() : join(folderOf(way_.shown()), nameInFolder);
}

int AnchoredFolder::stillNamed() const {
    if (!throughOtherUsersLink_) return 0;
    const int fd = way_.physicalFolder().empty() ? -1 : openWithoutLinks(way_.physicalFolder());
    struct stat named{}, held{};
    const bool same = fd >= 0 && ::fstat(fd, &named) == 0 && ::fstat(way_.folder(), &held) == 0 &&
                      named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (fd >= 0) ::close(fd);
    return same ? 0 : kFolderChanged;
}

}  // namespace qv::files
