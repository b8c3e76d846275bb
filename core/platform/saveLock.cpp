#include "core/platform/saveLock.h"

#include "core/platform/files.h"
#include "core/platform/lockHolder.h"
#include "core/platform/recordLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

// The exclusive lock files this process holds now (device, inode): a record of this
// process found under the name is alive only while it is one of them.
class HeldHere {
public:
    static void add(const struct stat& st) {
        const std::lock_guard guard(mutex());
        files().insert({st.st_dev, st.st_ino});
    }
    static void remove(const struct stat& st) {
        const std::lock_guard guard(mutex());
        files().erase({st.st_dev, st.st_ino});
    }
    static bool has(const struct stat& st) {
        const std::lock_guard guard(mutex());
        return files().count({st.st_dev, st.st_ino}) > 0;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::set<std::pair<dev_t, ino_t>>& files() {
        static std::set<std::pair<dev_t, ino_t>> held;
        return held;
    }
};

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

// Brings a lock file of this user's to the data file's permissions and group.
void share(int fd, const Sharing& sharing, const struct stat* now = nullptr) {
    if (!sharing.known) return;
    if (!now || now->st_gid != sharing.group)
        (void)!::fchown(fd, static_cast<uid_t>(-1), sharing.group);  // a group the user is not in stays the user's
    if (!now || (now->st_mode & 07777) != sharing.mode) (void)::fchmod(fd, sharing.mode);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still leads to the open file: it was neither removed nor replaced.
bool nameLeadsTo(int fd, const std::string& path) {
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(open, named);
}

// Whether the name leads to the open file, waiting a moment while the file is only
// moved away (another copy's takeover checking what it moved puts it back at once).
bool nameStillLeadsTo(int fd, const std::string& path) {
    const auto end = std::chrono::steady_clock::now() + SaveLock::kMovedAwayAtMost;
    for (;;) {
        if (nameLeadsTo(fd, path)) return true;
        struct stat st{};
        if (::fstat(fd, &st) != 0 || st.st_nlink == 0 || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The kind of entry bearing the name when it is no file (S_IFDIR, S_IFLNK...), else 0.
mode_t kindIfNoFile(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
    return st.st_mode & S_IFMT;
}

std::string uniqueName(const std::string& path, const char* mark) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::string name = path + mark;
    for (int n = 0; n < 8; ++n) name += kChars[device() % (sizeof kChars - 1)];
    return name;
}

// Removes the file bearing `path` only if it is the open file `fd`, so that a lock file
// another copy made under the name meanwhile is never removed in its place: the file
// is moved to a name of its own, checked, and removed; another file moved so is put
// back (unless yet another was made under the name since: its holder then finds its
// lock gone, and its save is refused). 0, or why the file could not be moved.
int removeIfItIs(const std::string& path, int fd) {
    const std::string aside = uniqueName(path, ".~out.");
    if (::rename(path.c_str(), aside.c_str()) != 0) return errno == ENOENT ? 0 : errno;
    struct stat expected{}, moved{};
    if (::fstat(fd, &expected) == 0 && ::lstat(aside.c_str(), &moved) == 0 && sameFile(expected, moved)) {
        ::unlink(aside.c_str());
        return 0;
    }
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // A file system that cannot refuse the replacement in a rename refuses it in a link.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(aside.c_str(), path.c_str()) == 0) {
        ::unlink(aside.c_str());
        return 0;
    }
    ::unlink(aside.c_str());
    return 0;
}

// The lock file, created when missing with the data file's permissions, brought to
// them when it is this user's. -1 with errno set when it cannot be opened for writing.
int openLockFile(const std::string& path, const Sharing& sharing) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        bool made = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT) continue;  // removed in between: made again
        if (fd < 0) return -1;
        struct stat st{};
        const int e = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
        if (e == 0) {
            if (made) share(fd, sharing);
            else if (st.st_uid == ::geteuid()) share(fd, sharing, &st);
            return fd;
        }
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
    return lockWholeFile(fd, LockMode::Exclusive);
}

// A wait of a copy while another holds the lock: the waiter is asked at every pass,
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
    bool goOn(const LockHolder& holder) {
        const auto now = std::chrono::steady_clock::now();
        if (!started_) start_ = now;
        started_ = true;
        if (waiter_) {
            waiter_->heldBy(holder);
            if (!waiter_->keepWaiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - start_)))
                return false;
        }
        std::this_thread::sleep_for(SaveLock::kRetry);
        return true;
    }

private:
    LockWaiter* waiter_;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
};

// An exclusive lock file as another copy finds it: held open (so that its inode is
// not given to another file while it is judged), with its record when it can be read.
struct Found {
    int fd = -1;  // -1: no entry under the name any more
    struct stat st{};
    bool read = false;
    std::string record;

    Found() = default;
    Found(const Found&) = delete;
    Found& operator=(const Found&) = delete;
    ~Found() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens the entry bearing the name whatever it is (O_PATH needs no permission).
// False with errno when nothing could be opened but the entry is there.
bool find(const std::string& path, Found& found) {
    found.fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (found.fd < 0) return errno == ENOENT;
    if (::fstat(found.fd, &found.st) != 0 || !S_ISREG(found.st.st_mode)) return true;
    const int reader = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return true;
    struct stat st{};
    if (::fstat(reader, &st) == 0 && sameFile(st, found.st)) {
        char buffer[512];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        found.read = n >= 0;
        found.record.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(reader);
    return true;
}

}  // namespace

void setLockHook(LockHook hook) { lockHook() = hook; }

std::string saveLockPath(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? target : target + ".lock";
}

SaveLock::SaveLock(const std::string& path, LockWaiter* waiter) : target_(replacedFile(path)) {
    if (target_.empty()) {
        error_ = errno ? errno : EIO;
        return;
    }
    systemPath_ = target_ + ".lock";
    exclusivePath_ = target_ + ".savelock";
    lockPath_ = systemPath_;
    Waiting wait(waiter);
    for (;;) {
        Pass pass = systemKind_ ? takeSystemLock() : Pass::Held;
        if (pass == Pass::Held) pass = takeExclusiveFile();
        if (pass == Pass::Held) {
            error_ = 0;
            return;
        }
        if (systemFd_ >= 0) ::close(systemFd_);
        systemFd_ = -1;
        if (pass == Pass::Refused) return;
        if (!wait.goOn(holder_)) {
            error_ = ECANCELED;
            return;
        }
    }
}

// The system's lock on "<file>.lock". Where it cannot serve, the exclusive lock file
// alone is taken from then on (Held is returned, systemKind_ cleared).
SaveLock::Pass SaveLock::takeSystemLock() {
    const int fd = openLockFile(systemPath_, sharingOf(target_));
    if (fd < 0) {
        error_ = errno;
        nameTakenBy_ = kindIfNoFile(systemPath_);
        // No file bears the name, or this user may only read it: a record lock needs
        // the file open for writing.
        if (nameTakenBy_ == 0 && error_ != EACCES && error_ != EPERM) return Pass::Refused;
        systemKind_ = false;
        return Pass::Held;
    }
    const int e = trySystemLock(fd, systemPath_);
    if (e == 0 && nameLeadsTo(fd, systemPath_)) {
        systemFd_ = fd;
        return Pass::Held;
    }
    ::close(fd);
    if (e == 0 || e == EINTR) return Pass::Again;  // the file locked no longer bears the name
    if (e == EWOULDBLOCK) {
        // Its holder's record, when it is one of the program's copies.
        Found found;
        holder_ = LockHolder{};
        holder_.lockPath = systemPath_;
        if (find(exclusivePath_, found) && found.read) {
            const HolderRecord record = parseRecord(found.record);
            if (record.parsed && record.systemLock)
                holder_ = {systemPath_, true, record.host, record.pid, static_cast<std::time_t>(record.time)};
        }
        return Pass::Busy;
    }
    if (noLockThere(e)) {
        systemKind_ = false;
        return Pass::Held;
    }
    error_ = e;
    return Pass::Refused;
}

// The exclusive lock file "<file>.savelock", made by this copy; one whose holder is
// gone is taken over, one whose holder lives is waited for.
SaveLock::Pass SaveLock::takeExclusiveFile() {
    const int fd = ::open(exclusivePath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        share(fd, sharingOf(target_));
        const std::string record = recordOfThisProcess(systemFd_ >= 0);
        struct stat st{};
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) || ::fstat(fd, &st) != 0) {
            error_ = errno ? errno : ENOSPC;
            lockPath_ = exclusivePath_;
            removeIfItIs(exclusivePath_, fd);
            ::close(fd);
            return Pass::Refused;
        }
        HeldHere::add(st);
        markFd_ = fd;
        lockPath_ = systemFd_ >= 0 ? systemPath_ : exclusivePath_;
        return Pass::Held;
    }
    lockPath_ = exclusivePath_;
    if (errno != EEXIST) {
        error_ = errno;
        return Pass::Refused;
    }
    Found found;
    if (!find(exclusivePath_, found)) {
        error_ = errno;
        return Pass::Refused;
    }
    if (found.fd < 0) return Pass::Again;  // let go meanwhile
    if (!S_ISREG(found.st.st_mode)) {
        exclusiveTakenBy_ = found.st.st_mode & S_IFMT;
        error_ = EEXIST;
        return Pass::Refused;
    }
    const HolderRecord record = parseRecord(found.record);
    const bool alive = holderAlive(record, found.record.empty() && found.read, found.st);
    holder_ = LockHolder{};
    holder_.lockPath = exclusivePath_;
    if (record.parsed) {
        holder_.known = true;
        holder_.host = record.host;
        holder_.pid = record.pid;
        // The holder's own clock on this host; the file's stamp, brought to this
        // machine's clock, for another.
        holder_.since = record.host == thisHost() ? static_cast<std::time_t>(record.time)
                                                  : found.st.st_mtime - clockOffset_.value_or(0);
    }
    if (alive) return Pass::Busy;
    if (const int e = removeIfItIs(exclusivePath_, found.fd)) {
        error_ = e;
        staleLeft_ = true;
        return Pass::Refused;
    }
    return Pass::Again;
}

bool SaveLock::holderAlive(const HolderRecord& record, bool readEmpty, const struct stat& st) {
    // On this host the system's lock is one lock table: one who held it has let it go.
    if (record.parsed && record.systemLock && systemFd_ >= 0 && record.host == thisHost()) return false;
    switch (lifeOf(record)) {
    case Life::Alive: return true;
    case Life::Gone: return false;
    case Life::ThisOne: return HeldHere::has(st);
    case Life::Unknown: break;
    }
    // Judged by its age on the file system's clock; a record still empty long after
    // its file was made is a holder killed between the two steps (its record follows
    // its creation at once). A holder only stalled there that is taken for dead loses
    // nothing: its save checks its lock before its rename.
    const auto bound = readEmpty ? std::chrono::seconds(kUnwrittenStaleAfter) : std::chrono::seconds(kStaleAfter);
    const std::time_t age = fileSystemNow() - st.st_mtime;
    return age < bound.count() && -age < bound.count();
}

// Now on the clock of the file system the lock files lie on: the stamp it gives a file
// touched now, measured once per lock and kept as an offset to this machine's clock.
std::time_t SaveLock::fileSystemNow() {
    if (!clockOffset_) {
        clockOffset_ = 0;
        const std::string probe = uniqueName(exclusivePath_, ".~clock.");
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::time_t before = std::time(nullptr);
            struct stat st{};
            if (::futimens(fd, nullptr) == 0 && ::fstat(fd, &st) == 0) clockOffset_ = st.st_mtime - before;
            ::unlink(probe.c_str());
            ::close(fd);
        }
    }
    return std::time(nullptr) + *clockOffset_;
}

SaveLock::~SaveLock() { release(); }

int SaveLock::confirm() const {
    if (!held() || (systemFd_ >= 0 && !nameLeadsTo(systemFd_, systemPath_))) return ENOLCK;
    return nameStillLeadsTo(markFd_, exclusivePath_) ? 0 : ENOLCK;
}

void SaveLock::release() {
    if (markFd_ >= 0) {
        struct stat st{};
        if (::fstat(markFd_, &st) == 0) HeldHere::remove(st);
        if (nameStillLeadsTo(markFd_, exclusivePath_)) removeIfItIs(exclusivePath_, markFd_);
        ::close(markFd_);
        markFd_ = -1;
    }
    if (systemFd_ >= 0) ::close(systemFd_);
    systemFd_ = -1;
}

bool SaveLock::unavailable() const {
    return !held() && !lockPath_.empty() && ::access(folderOf(lockPath_).c_str(), W_OK) == 0;
}

}  // namespace qv::files
