#include "core/platform/folderGuard.h"

#include "core/platform/descriptor.h"
#include "core/platform/fileOwner.h"
#include "core/platform/files.h"
#include "core/platform/heldFolder.h"
#include "core/platform/recordLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// The lock file, made in the open folder when missing (createFileAt: the superuser's is
// the folder owner's); a copy that may not write it (the file of another user, a read-only folder)
// opens it for reading. `writable` says which. The superuser gives the owner and group
// of a folder of another user one an earlier run left as its own, so that the owner's
// copies can open it for writing and lock it so; only a lock file that is nothing else
// (changeRefusalAt): another file linked at its name, or a third user's, is used as it
// is, and `kept` says why (EMLINK, EPERM), `owner` whose it is.
int openLockFile(int folder, const std::string& name, bool& writable, int& kept, uid_t& owner) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    writable = true;
    kept = 0;
    int fd = files::createFileAt(folder, name, O_RDWR | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EEXIST) fd = ::openat(folder, name.c_str(), O_RDWR | kFlags);
    if (fd >= 0) {
        struct stat own{}, of{};
        if (::geteuid() == 0 && ::fstat(fd, &own) == 0 && ::fstat(folder, &of) == 0 && of.st_uid != 0 &&
            (own.st_uid != of.st_uid || own.st_gid != of.st_gid)) {
            kept = files::changeRefusalAt(fd, folder, name, of.st_uid);
            owner = own.st_uid;
            if (kept == 0) (void)!::fchown(fd, of.st_uid, of.st_gid);
            if (kept == ENOENT) kept = 0;  // not an ordinary file: refused by the caller
        }
        return fd;
    }
    if (errno != EACCES && errno != EROFS) return fd;
    writable = false;
    return ::openat(folder, name.c_str(), O_RDONLY | kFlags);
}

// What a lock is taken on: the folder, or its lock file open for writing or only for
// reading.
enum class Kind { Folder, WritableFile, ReadOnlyFile };

// Locks what fd is open on, without waiting: the folder itself with flock (a folder
// cannot be opened for writing, which a record lock needs), the lock file with a
// record lock, which a copy on a client of the file server holds on the server too
// (a shared one where the file is open for reading only: it still finds a copy that
// holds the file). Held: fd is kept in `held`; taken by another copy: HeldByAnother;
// otherwise Unavailable, with the cause in `error`.
FolderGuard::Outcome lock(int fd, Kind kind, int& held, int& error) {
    const int e = kind == Kind::Folder ? (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno)
                                       : files::lockWholeFile(fd, kind == Kind::WritableFile ? files::LockMode::Exclusive
                                                                                             : files::LockMode::Shared);
    if (e == 0) {
        held = fd;
        return FolderGuard::Outcome::Held;
    }
    error = e;
    ::close(fd);
    return error == EWOULDBLOCK ? FolderGuard::Outcome::HeldByAnother : FolderGuard::Outcome::Unavailable;
}

}  // namespace

FolderGuard::Outcome FolderGuard::take(const std::string& folder) {
    release();
    error_ = 0;
    keptAsFound_ = 0;
    // The folder as the file layer reaches it (the program's, held open since the start:
    // heldFolder.h); its lock file is made and opened in that very folder.
    const files::Reach reach(folder);
    const files::Descriptor at(::openat(reach.at(), reach.rest().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const int atError = errno;
    int folderError = 0;
    const int folderFd = at.get() < 0 ? -1 : ::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && lock(folderFd, Kind::Folder, folderFd_, folderError) == Outcome::HeldByAnother) return Outcome::HeldByAnother;

    bool writable = true;
    const int fileFd = at.get() < 0 ? -1 : openLockFile(at.get(), kLockName, writable, keptAsFound_, keptOwner_);
    struct stat st{};
    if (fileFd < 0)
        error_ = at.get() < 0 ? atError : errno;
    else if (::fstat(fileFd, &st) != 0)
        error_ = errno;
    else if (!S_ISREG(st.st_mode))
        error_ = EISDIR;
    if (error_ != 0) {
        if (fileFd >= 0) ::close(fileFd);
    } else if (lock(fileFd, writable ? Kind::WritableFile : Kind::ReadOnlyFile, fileFd_, error_) == Outcome::HeldByAnother) {
        release();
        return Outcome::HeldByAnother;
    }
    if (held()) return Outcome::Held;
    return at.get() >= 0 && ::faccessat(at.get(), ".", W_OK, 0) == 0 ? Outcome::Unavailable : Outcome::ReadOnly;
}

void FolderGuard::release() {
    if (fileFd_ >= 0) ::close(fileFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fileFd_ = folderFd_ = -1;
}

}  // namespace qv
