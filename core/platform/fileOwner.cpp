#include "core/platform/fileOwner.h"

#include "core/platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {

int createFile(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 || ::geteuid() != 0) return fd;
    struct stat folder{}, made{};
    if (::stat(folderOf(path).c_str(), &folder) == 0 && folder.st_uid != 0 && ::fstat(fd, &made) == 0) {
        (void)!::fchown(fd, folder.st_uid, folder.st_gid);
        if ((made.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR))
            (void)::fchmod(fd, (made.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return fd;
}

int changeRefusal(int fd, const std::string& path, uid_t owner) {
    struct stat open{}, named{};
    if (::fstat(fd, &open) != 0 || !S_ISREG(open.st_mode) || ::lstat(path.c_str(), &named) != 0 ||
        open.st_dev != named.st_dev || open.st_ino != named.st_ino)
        return ENOENT;
    if (open.st_nlink != 1) return EMLINK;
    const uid_t self = ::geteuid();
    return open.st_uid == self || (self == 0 && open.st_uid == owner) ? 0 : EPERM;
}

}  // namespace qv::files
