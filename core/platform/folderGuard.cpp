#include "core/platform/folderGuard.h"

#include "core/platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// The lock file, created when missing; a copy that may not write it (the file of
// another user, a read-only folder) opens it for reading, which locks the same.
int openLockFile(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    return ::open(path.c_str(), O_RDONLY | kFlags);
}

}  // namespace

FolderGuard::Outcome FolderGuard::take(const std::string& folder) {
    release();
    error_ = 0;
    const int fd = openLockFile(files::join(folder, kLockName));
    if (fd < 0) {
        error_ = errno;
        return Outcome::Unavailable;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        error_ = errno;
    else if (!S_ISREG(st.st_mode))
        error_ = EISDIR;
    if (error_ != 0) {
        ::close(fd);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        ::close(fd);
        return error_ == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void FolderGuard::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace qv
