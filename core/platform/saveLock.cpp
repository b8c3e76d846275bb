#include "core/platform/saveLock.h"

#include "core/platform/files.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qv::files {
namespace {

LockHook& lockHook() {
    static LockHook hook = nullptr;
    return hook;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The permission bits and group a lock file takes: the data file's, so that every user
// who may write the data file may open its lock file, whatever the umask of the copy
// that created it. Unknown while the data file is missing (its first save).
struct Sharing {
    bool known = false;
    mode_t mode = 0;
    gid_t group = 0;
};

Sharing sharingOf(const std::string& target) {
    struct stat st{};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, static_cast<mode_t>(st.st_mode & 0666), st.st_gid};
}

void share(int fd, const Sharing& sharing) {
    if (!sharing.known) return;
    (void)!::fchown(fd, static_cast<uid_t>(-1), sharing.group);  // a group the user is not in stays the user's
    (void)::fchmod(fd, sharing.mode);
}

// Whether the name still leads to the open file: it was neither removed nor replaced.
bool nameLeadsTo(int fd, const std::string& path) {
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The kind of entry bearing the name when it is no file (S_IFDIR, S_IFLNK...), else 0.
mode_t kindIfNoFile(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
    return st.st_mode & S_IFMT;
}

// The wait of a copy while another holds the lock: the waiter is asked between tries,
// and told when the wait is over.
class Waiting {
public:
    explicit Waiting(LockWaiter* waiter) : waiter_(waiter) {}
    ~Waiting() {
        if (started_ && waiter_) waiter_->waitEnded();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    // False when the waiter gives the wait up; otherwise true after a pause.
    bool goOn() {
        const auto now = std::chrono::steady_clock::now();
        if (!started_) start_ = now;
        started_ = true;
        if (waiter_ && !waiter_->keepWaiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - start_)))
            return false;
        std::this_thread::sleep_for(SaveLock::kRetry);
        return true;
    }

private:
    LockWaiter* waiter_;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
};

// The lock file, created when missing with the data file's permissions; a copy that may
// not write it (the file of another user) opens it for reading, which locks the same
// on a local disk. -1 with errno set when it cannot be opened.
int openLockFile(const std::string& path, const Sharing& sharing) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
        if (fd >= 0) {
            share(fd, sharing);
        } else if (errno == EEXIST) {
            fd = ::open(path.c_str(), O_RDWR | kFlags);
            if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
            if (fd < 0 && errno == ENOENT) continue;  // removed in between: made again
        }
        if (fd < 0) return -1;
        struct stat st{};
        const int e = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
        if (e == 0) return fd;
        ::close(fd);
        errno = e;
        return -1;
    }
    errno = EAGAIN;
    return -1;
}

int trySystemLock(int fd, const std::string& path) {
    if (lockHook())
        if (const int e = lockHook()(path)) return e;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// The file system gives no lock of this kind there.
bool noSystemLock(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "?";
    return name;
}

// What an exclusive lock file says of its holder: "<host> <process id> <time>".
std::string holderRecord() {
    return hostName() + " " + std::to_string(::getpid()) + " " + std::to_string(std::time(nullptr)) + "\n";
}

// An exclusive lock file as another copy finds it.
struct Holder {
    bool gone = false;    // no entry under the name any more
    mode_t notAFile = 0;  // the kind of entry bearing the name when it is no file
    bool alive = true;
    ino_t ino = 0;
    std::string record;
};

Holder holderOf(const std::string& path) {
    Holder holder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        holder.gone = errno == ENOENT;
        holder.notAFile = holder.gone ? 0 : kindIfNoFile(path);
        return holder;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        holder.notAFile = S_ISREG(st.st_mode) ? 0 : st.st_mode & S_IFMT;
        ::close(fd);
        return holder;
    }
    holder.ino = st.st_ino;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    holder.record.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    std::istringstream in(holder.record);
    std::string host;
    long long pid = 0, time = 0;
    if (in >> host >> pid >> time && host == hostName() && pid > 0) {
        // A holder on this host: alive as long as its process runs.
        holder.alive = pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        return holder;
    }
    // Another host's, or one still being written: judged by its age. A record still
    // empty long after its file was made is a holder killed between the two steps
    // (its record follows its creation at once); a holder only stalled there that is
    // taken for dead loses nothing, as its save checks its lock before its rename.
    const auto age = std::chrono::seconds(std::time(nullptr) - st.st_mtime);
    holder.alive = age < (holder.record.empty() ? SaveLock::kUnwrittenStaleAfter : SaveLock::kStaleAfter);
    return holder;
}

}  // namespace

void setLockHook(LockHook hook) { lockHook() = hook; }

std::string saveLockPath(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? target : target + ".lock";
}

SaveLock::SaveLock(const std::string& path, LockWaiter* waiter) : lockPath_(saveLockPath(path)) {
    if (lockPath_.empty()) {
        error_ = errno ? errno : EIO;
        return;
    }
    const std::string target = lockPath_.substr(0, lockPath_.size() - std::string_view(".lock").size());
    if (!takeSystemLock(target, waiter)) takeExclusiveFile(target, waiter);
}

// The system's lock on "<file>.lock": false when it cannot serve there, so that the
// exclusive lock file is taken instead; true when held, or when error_ says why not.
bool SaveLock::takeSystemLock(const std::string& target, LockWaiter* waiter) {
    const Sharing sharing = sharingOf(target);
    Waiting wait(waiter);
    for (;;) {
        const int fd = openLockFile(lockPath_, sharing);
        if (fd < 0) {
            error_ = errno;
            nameTakenBy_ = kindIfNoFile(lockPath_);
            return nameTakenBy_ == 0;
        }
        int e = trySystemLock(fd, lockPath_);
        // While another copy holds it, the name is watched too: a lock file removed or
        // replaced meanwhile is opened again under its name.
        while ((e == EWOULDBLOCK || e == EINTR) && nameLeadsTo(fd, lockPath_)) {
            if (!wait.goOn()) {
                ::close(fd);
                error_ = ECANCELED;
                return true;
            }
            e = trySystemLock(fd, lockPath_);
        }
        if (e == 0 && nameLeadsTo(fd, lockPath_)) {
            fd_ = fd;
            error_ = 0;
            return true;
        }
        ::close(fd);
        if (e == 0 || e == EWOULDBLOCK || e == EINTR) continue;  // the file locked no longer bears the name
        error_ = e;
        return !noSystemLock(e);
    }
}

// The exclusive lock file "<file>.savelock", made by this copy; one whose holder is
// gone is removed, one whose holder lives is waited for.
void SaveLock::takeExclusiveFile(const std::string& target, LockWaiter* waiter) {
    lockPath_ = target + ".savelock";
    exclusive_ = true;
    const Sharing sharing = sharingOf(target);
    Waiting wait(waiter);
    for (;;) {
        const int fd = ::open(lockPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            share(fd, sharing);
            const std::string record = holderRecord();
            if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
                error_ = errno ? errno : ENOSPC;
                ::unlink(lockPath_.c_str());
                ::close(fd);
                return;
            }
            fd_ = fd;
            error_ = 0;
            return;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return;
        }
        const Holder holder = holderOf(lockPath_);
        if (holder.notAFile != 0) {
            error_ = EEXIST;
            return;
        }
        if (holder.gone) continue;
        if (!holder.alive) {
            // Removed only while it is still the file judged, so that a lock another
            // copy made since is never taken for the dead one.
            const Holder again = holderOf(lockPath_);
            if (again.ino == holder.ino && again.record == holder.record) ::unlink(lockPath_.c_str());
            continue;
        }
        if (!wait.goOn()) {
            error_ = ECANCELED;
            return;
        }
    }
}

SaveLock::~SaveLock() { release(); }

int SaveLock::confirm() const { return held() && nameLeadsTo(fd_, lockPath_) ? 0 : ENOLCK; }

void SaveLock::release() {
    if (fd_ < 0) return;
    if (exclusive_ && confirm() == 0) ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
}

bool SaveLock::unavailable() const {
    return !held() && !lockPath_.empty() && ::access(folderOf(lockPath_).c_str(), W_OK) == 0;
}

}  // namespace qv::files
