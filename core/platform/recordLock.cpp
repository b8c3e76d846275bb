#include "core/platform/recordLock.h"

#include <cerrno>
#include <fcntl.h>

namespace qv::files {
namespace {

RecordLockHook& recordLockHook() {
    static RecordLockHook hook = nullptr;
    return hook;
}

}  // namespace

int lockWholeFile(int fd, LockMode mode, bool wait) {
    if (recordLockHook())
        if (const int e = recordLockHook()(fd)) return e;
    struct flock lock{};
    lock.l_type = mode == LockMode::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however it grows
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return 0;
        if (errno == EINTR && wait) continue;
        // Some systems say EACCES for a lock held by another.
        return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
    }
}

void setRecordLockHook(RecordLockHook hook) { recordLockHook() = hook; }

bool noLockThere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

}  // namespace qv::files
