#include "core/platform/saveLock.h"

#include "core/platform/files.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace qv::files {
namespace {

// The lock file, created when missing; a copy that may not write it (the file of
// another user) opens it for reading, which locks the same on a local disk.
int openLockFile(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return -1;
    struct stat st{};
    const int e = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// A wait for the lock that the caller can give up. The system's own wait is used, so
// that the copies waiting are served as the lock is let go and a copy saving again and
// again cannot keep another out; it runs on a thread of its own, which the caller
// leaves when the time is out. That thread then owns the file, and closes it (letting
// go of the lock) as soon as it has it.
struct Wait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool givenUp = false;
    int error = 0;
};

// 0 when fd is locked; otherwise the cause, and `kept` false when fd now belongs to the
// waiting thread (the caller must not close it).
int lockWithin(int fd, std::chrono::milliseconds limit, bool& kept) {
    kept = true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK) return errno;
    const auto wait = std::make_shared<Wait>();
    try {
        std::thread([wait, fd] {
            int error = 0;
            while (::flock(fd, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    error = errno;
                    break;
                }
            }
            const std::lock_guard guard(wait->mutex);
            if (wait->givenUp) {
                ::close(fd);
                return;
            }
            wait->finished = true;
            wait->error = error;
            wait->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return EAGAIN;  // no thread to wait with: the save goes on without the lock
    }
    std::unique_lock guard(wait->mutex);
    if (wait->done.wait_for(guard, limit, [&] { return wait->finished; })) return wait->error;
    wait->givenUp = true;
    kept = false;
    return ETIMEDOUT;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string saveLockPath(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? target : target + ".lock";
}

SaveLock::SaveLock(const std::string& path, std::chrono::milliseconds wait) : lockPath_(saveLockPath(path)) {
    if (lockPath_.empty()) {
        error_ = errno ? errno : EIO;
        return;
    }
    const int fd = openLockFile(lockPath_);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    bool kept = true;
    error_ = lockWithin(fd, wait, kept);
    if (error_ == 0) fd_ = fd;
    else if (kept) ::close(fd);
}

SaveLock::~SaveLock() { release(); }

void SaveLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SaveLock::unavailable() const {
    return !held() && !lockPath_.empty() && ::access(folderOf(lockPath_).c_str(), W_OK) == 0;
}

}  // namespace qv::files
