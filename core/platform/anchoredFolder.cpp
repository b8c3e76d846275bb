/*
 * Follows a path to a folder and notes whether any link met on the way is owned by a user other
 * than the effective one. When one is, stillNamed reopens the folder's physical path without
 * following links and compares device and inode with the held folder, returning kFolderChanged
 * when they differ.
 */
#include "core/platform/anchoredFolder.h"

#include "core/platform/files.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {
AnchoredFolder::AnchoredFolder(const std::string& path, Way::LastLink last) : way_(path, last) {
    if (refusedLinkOn(way_)) error_ = kLinkRefused;
    else error_ = way_.error();
    const uid_t self = ::geteuid();
    throughOtherUsersLink_ =
        std::any_of(way_.links().begin(), way_.links().end(), [self](const MetLink& link) { return link.owner != self; });
}

std::string AnchoredFolder::shown(const std::string& nameInFolder) const {
    return nameInFolder.empty() ? std::string() : join(folderOf(way_.shown()), nameInFolder);
}

int AnchoredFolder::stillNamed() const {
    if (!throughOtherUsersLink_) return 0;
    // An empty physical path leaves fd at -1, which makes the result kFolderChanged.
    const int fd = way_.physicalFolder().empty() ? -1 : openFolderWithoutLinks(AT_FDCWD, way_.physicalFolder());
    struct stat named{}, held{};
    const bool same = fd >= 0 && ::fstat(fd, &named) == 0 && ::fstat(way_.folder(), &held) == 0 &&
                      named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (fd >= 0) ::close(fd);
    return same ? 0 : kFolderChanged;
}

}  // namespace qv::files
