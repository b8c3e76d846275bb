/*
 * Creates files and judges files found, by an open folder and descriptor rather than by path.
 * createFileAt makes a file exclusively and, for the superuser, hands it to the folder's owner.
 * changeRefusalAt checks a found file before its owner or mode is changed. The path forms open the
 * folder first and then call these.
 */
#include "core/platform/fileOwner.h"

#include "core/platform/descriptor.h"
#include "core/platform/files.h"
#include "core/platform/heldFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {

int createFileAt(int folder, const std::string& name, int flags, mode_t mode) {
    const int fd = ::openat(folder, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only the superuser's files are handed on; in a folder the superuser owns, the file stays as
    // made.
    if (fd < 0 || ::geteuid() != 0) return fd;
    struct stat owner{}, made{};
    if (::fstat(folder, &owner) == 0 && owner.st_uid != 0 && ::fstat(fd, &made) == 0) {
        (void)!::fchown(fd, owner.st_uid, owner.st_gid);
        // The owner's read and write are added and the other bits kept: with a umask of 0277, a
        // file made 0400 becomes 0600.
        if ((made.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR))
            (void)::fchmod(fd, (made.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return fd;
}

int createFile(const std::string& path, int flags, mode_t mode) {
    const Descriptor folder(openFolderOf(path));
    return folder.get() < 0 ? -1 : createFileAt(folder.get(), nameOf(path), flags, mode);
}

int changeRefusalAt(int fd, int folder, const std::string& name, uid_t owner) {
    struct stat open{}, named{};
    // Looked up without following a link, the name must still lead to this very file (the same
    // device and inode).
    if (::fstat(fd, &open) != 0 || !S_ISREG(open.st_mode) ||
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || open.st_dev != named.st_dev ||
        open.st_ino != named.st_ino)
        return ENOENT;
    if (open.st_nlink != 1) return EMLINK;
    const uid_t self = ::geteuid();
    return open.st_uid == self || (self == 0 && open.st_uid == owner) ? 0 : EPERM;
}

int changeRefusal(int fd, const std::string& path, uid_t owner) {
    const Descriptor folder(openFolderOf(path));
    return folder.get() < 0 ? ENOENT : changeRefusalAt(fd, folder.get(), nameOf(path), owner);
}

}  // namespace qv::files
