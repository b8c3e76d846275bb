#include "core/platform/saveLock.h"

#include "core/platform/fileOwner.h"
#include "core/platform/files.h"
#include "core/platform/lockHolder.h"
#include "core/platform/lockWatch.h"
#include "core/platform/recordLock.h"

#include <algorithm>
#include <atomic>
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
#include <vector>

namespace qv::files {
namespace {

LockHook& lockHook() {
    static LockHook hook = nullptr;
    return hook;
}

LockMoveHook& lockMoveHook() {
    static LockMoveHook hook;
    return hook;
}

bool& changeTimeFollowsModification() {
    static bool follows = false;
    return follows;
}

std::atomic<long long>& staleBoundSeconds() {
    static std::atomic<long long> seconds{std::chrono::seconds(SaveLock::kStaleAfter).count()};
    return seconds;
}

// When the file last changed on the file system's clock: its change time, which the
// system sets at every change and no program can set back.
std::time_t changeTimeOf(const struct stat& st) {
    return changeTimeFollowsModification() ? st.st_mtime : st.st_ctime;
}

// The marks that name the lock's files after the data file's name, and the length of
// the suffix that makes the name of a file moved aside or of a clock probe its own.
constexpr std::string_view kSystemMark = ".lock";
constexpr std::string_view kExclusiveMark = ".savelock";
constexpr std::string_view kBreakMark = ".savelock.~break";
constexpr std::string_view kAsideMark = ".savelock.~out.";
constexpr std::string_view kProbeMark = ".savelock.~clock.";
constexpr std::size_t kUniqueChars = 8;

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

// The permission bits, owner and group a lock file takes: the data file's, so that
// every user who may write the data file may open its lock file, whatever the umask
// of the copy that created it, and a run as the superuser leaves the lock file to the
// data file's owner (as a save leaves the data file). The owner's write bit is always
// kept, and the group's and others' where they may read the data file and replace it
// in its folder (what a save does): a data file made read-only for a moment never
// makes its lock file one that nobody can lock. Unknown while the data file is
// missing (its first save).
struct Sharing {
    bool known = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The data file is `target` in the open folder `at`, whose own mode is read from it.
Sharing sharingOf(int at, const std::string& target) {
    struct stat st{}, folder{};
    if (::fstatat(at, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return {};
    mode_t mode = (st.st_mode & 0666) | S_IWUSR;
    if (::fstat(at, &folder) == 0) {
        if ((st.st_mode & S_IRGRP) && (folder.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP)) mode |= S_IWGRP;
        if ((st.st_mode & S_IROTH) && (folder.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH)) mode |= S_IWOTH;
    }
    return {true, mode, st.st_uid, st.st_gid};
}

// Brings a lock file to the data file's permissions and group; the superuser gives it
// the data file's owner as well. `found`, for a lock file this copy did not make: what
// it was found as. Such a file is changed only when it is this user's lock file and
// nothing else (changeRefusal: never another file linked at its name, nor a third
// user's file for the superuser); another user's stays as it is for an ordinary user,
// who may not change it, and for the superuser saving its own data file, who has it to
// give to nobody. 0, or why a lock file found wanting a change is used as it is
// (EMLINK, EPERM).
int share(int fd, int at, const std::string& name, const Sharing& sharing, const struct stat* found = nullptr) {
    if (!sharing.known) return 0;
    const bool superuser = ::geteuid() == 0;
    const uid_t owner = superuser ? sharing.owner : static_cast<uid_t>(-1);
    const bool reown = !found || found->st_gid != sharing.group || (superuser && found->st_uid != owner);
    const bool remode = !found || (found->st_mode & 07777) != sharing.mode;
    if (!reown && !remode) return 0;
    if (found) {
        if (found->st_uid != ::geteuid() && !(superuser && sharing.owner != 0)) return 0;
        // One taken off its name meanwhile is not locked: the lock is taken again on the
        // file that bears the name.
        if (const int refused = changeRefusalAt(fd, at, name, sharing.owner)) return refused == ENOENT ? 0 : refused;
    }
    if (reown) (void)!::fchown(fd, owner, sharing.group);  // a group the user is not in stays the user's
    if (remode) (void)::fchmod(fd, sharing.mode);
    return 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Gives the owner's write bit back to a lock file of this user's that it may not open
// for writing (left so by an earlier version), on the file itself: opened for reading
// when it may be, else through a handle that needs no permission (reached through
// /proc); never a file with other names. Whether the mode was mended.
bool mendOwnLockFile(int at, const std::string& name, const Sharing& sharing) {
    const int fd = ::openat(at, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool mended = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        changeRefusalAt(fd, at, name, st.st_uid) == 0) {
        const mode_t mode = sharing.known ? sharing.mode : ((st.st_mode & 0666) | S_IWUSR);
        const int readable = ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened{};
        if (readable >= 0 && ::fstat(readable, &opened) == 0 && sameFile(opened, st))
            mended = ::fchmod(readable, mode) == 0;
        else
            mended = ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode) == 0;
        if (readable >= 0) ::close(readable);
    }
    ::close(fd);
    return mended;
}

// Whether the name still leads to the open file: it was neither removed nor replaced.
bool nameLeadsTo(int fd, int at, const std::string& name) {
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(open, named);
}

// Whether the name leads to the file `held` describes, which its maker holds open (so
// that its inode is given to no other file): the file it made is still under its name.
// A move is never undone (a file moved aside is never put back), so a file moved
// even for a moment never bears the name again; what leaves the file where it is (a
// change of its mode, times or attributes, another hard link) changes nothing.
bool nameLeadsToHeld(int at, const std::string& name, const struct stat& held) {
    struct stat named{};
    return ::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, held);
}

// The kind of entry bearing the name when it is no file (S_IFDIR, S_IFLNK...), else 0.
mode_t kindIfNoFile(int at, const std::string& name) {
    struct stat st{};
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode)) return 0;
    return st.st_mode & S_IFMT;
}

std::string uniqueName(const std::string& prefix) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::string name = prefix;
    for (std::size_t n = 0; n < kUniqueChars; ++n) name += kChars[device() % (sizeof kChars - 1)];
    return name;
}

// Moves the file bearing `name` in the open folder, which the caller has just checked,
// to a name of its own beside it and removes it there: 0, or why it could not be
// removed. `shown` is its path as the user knows it. The file moved
// is never put back, whatever it is: a lock file made under the name since it was
// judged is broken so, and its holder refuses its save at its check before its rename
// (it never saves with another copy). Where the system refuses the move (EBUSY, as
// some network clients say of a file held open), the name is removed directly.
int moveAsideAndRemove(int at, const std::string& name, const std::string& asideStem, const std::string& shown) {
    const std::string aside = uniqueName(asideStem);
    int e = lockMoveHook() ? lockMoveHook()(shown) : 0;
    if (e == 0 && ::renameat(at, name.c_str(), at, aside.c_str()) != 0) e = errno;
    if (e == 0) {
        ::unlinkat(at, aside.c_str(), 0);
        return 0;
    }
    if (e == ENOENT || ::unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT) return 0;
    return e;
}

// Creates the file exclusively with the record, in the data file's permissions. The
// descriptor and `st` (the file as its record left it), or -1 with errno set.
int createWithRecord(int at, const std::string& name, const std::string& record, const Sharing& sharing,
                     struct stat& st) {
    const int fd = createFileAt(at, name, O_WRONLY, 0666);
    if (fd < 0) return -1;
    share(fd, at, name, sharing);
    const ssize_t written = ::write(fd, record.data(), record.size());
    if (written == static_cast<ssize_t>(record.size()) && ::fstat(fd, &st) == 0) return fd;
    const int e = written < 0 || written == static_cast<ssize_t>(record.size()) ? errno : ENOSPC;
    if (nameLeadsTo(fd, at, name)) ::unlinkat(at, name.c_str(), 0);
    ::close(fd);
    errno = e;
    return -1;
}

// The lock file, created when missing with the data file's permissions, brought to
// them when it is this user's lock file and nothing else (share). `kept`: why one found
// wanting a change is used as it is, else 0. -1 with errno set when it cannot be opened
// for writing.
int openLockFile(int at, const std::string& name, const Sharing& sharing, int& kept) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    kept = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = createFileAt(at, name, O_RDWR | O_NONBLOCK, 0666);
        bool made = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::openat(at, name.c_str(), kFlags);
        if (fd < 0 && errno == EACCES && mendOwnLockFile(at, name, sharing)) fd = ::openat(at, name.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT) continue;  // removed in between: made again
        if (fd < 0) return -1;
        struct stat st{};
        const int e = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
        if (e == 0) {
            kept = share(fd, at, name, sharing, made ? nullptr : &st);
            return fd;
        }
        ::close(fd);
        errno = e;
        return -1;
    }
    errno = EAGAIN;
    return -1;
}

// `shown`: the lock file's path as the user knows it, for the tests' hook.
int trySystemLock(int fd, const std::string& shown) {
    if (lockHook())
        if (const int e = lockHook()(shown)) return e;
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

// Opens the entry bearing the name in the open folder whatever it is (O_PATH needs no
// permission). False with errno when nothing could be opened but the entry is there.
bool find(int at, const std::string& name, Found& found) {
    found.fd = ::openat(at, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (found.fd < 0) return errno == ENOENT;
    if (::fstat(found.fd, &found.st) != 0 || !S_ISREG(found.st.st_mode)) return true;
    const int reader = ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// The files of a lock that a copy killed in the middle of its steps may leave beside
// the data file: those moved aside, the clock probes (their names end in kUniqueChars
// bytes after the prefix), and the break file.
bool isLeftoverName(std::string_view name, const std::string& asideStem, const std::string& probeStem,
                    const std::string& breakName) {
    const auto startsWith = [&](const std::string& stem) {
        return name.size() == stem.size() + kUniqueChars && name.substr(0, stem.size()) == stem;
    };
    return name == breakName || startsWith(asideStem) || startsWith(probeStem);
}

}  // namespace

void setLockHook(LockHook hook) { lockHook() = hook; }

void setLockMoveHook(LockMoveHook hook) { lockMoveHook() = std::move(hook); }

void setChangeTimeFollowsModification(bool follows) { changeTimeFollowsModification() = follows; }

std::chrono::seconds staleBound() { return std::chrono::seconds(staleBoundSeconds().load()); }

void setStaleBound(std::chrono::seconds bound) { staleBoundSeconds() = bound.count(); }

std::string saveLockPath(const std::string& path) {
    const std::string target = replacedFile(path);
    return target.empty() ? target : nameBeside(target, kSystemMark);
}

std::string saveLockNameIn(int folder, const std::string& name) { return nameBesideIn(folder, name, kSystemMark); }

SaveLock::SaveLock(const std::string& path, LockWaiter* waiter) : anchor_(path) {
    if (anchor_.error()) {
        error_ = anchor_.error();
        return;
    }
    at_ = anchor_.descriptor();
    targetName_ = anchor_.name();
    systemName_ = saveLockNameIn(at_, targetName_);
    exclusiveName_ = nameBesideIn(at_, targetName_, kExclusiveMark);
    breakName_ = nameBesideIn(at_, targetName_, kBreakMark);
    asideStem_ = nameBesideIn(at_, targetName_, kAsideMark, kUniqueChars);
    lockName_ = systemName_;
    Waiting wait(waiter);
    for (;;) {
        Pass pass = systemKind_ ? takeSystemLock() : Pass::Held;
        if (pass == Pass::Held) pass = takeExclusiveFile();
        if (pass == Pass::Held) {
            error_ = 0;
            heldSince_ = std::chrono::steady_clock::now();
            removeLeftovers();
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
    int kept = 0;
    const int fd = openLockFile(at_, systemName_, sharingOf(at_, targetName_), kept);
    if (fd < 0) {
        error_ = errno;
        nameTakenBy_ = kindIfNoFile(at_, systemName_);
        // No file bears the name, or this user may not open it for writing: a record
        // lock needs the file open for writing.
        if (nameTakenBy_ == 0 && error_ != EACCES && error_ != EPERM) return Pass::Refused;
        if (nameTakenBy_ == 0) {
            lockFileRefusal_ = error_;
            struct stat st{};
            if (::fstatat(at_, systemName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) lockFileOwner_ = st.st_uid;
        }
        systemKind_ = false;
        return Pass::Held;
    }
    const int e = trySystemLock(fd, anchor_.shown(systemName_));
    if (e == 0 && nameLeadsTo(fd, at_, systemName_)) {
        systemFd_ = fd;
        keptAsFound_ = kept;
        struct stat st{};
        if (kept != 0 && ::fstat(fd, &st) == 0) lockFileOwner_ = st.st_uid;
        return Pass::Held;
    }
    ::close(fd);
    if (e == 0 || e == EINTR) return Pass::Again;  // the file locked no longer bears the name
    if (e == EWOULDBLOCK) {
        // Its holder's record, when it is one of the program's copies.
        Found found;
        holder_ = LockHolder{};
        holder_.lockPath = anchor_.shown(systemName_);
        if (find(at_, exclusiveName_, found) && found.read) {
            const HolderRecord record = parseRecord(found.record);
            if (record.parsed && record.systemLock)
                holder_ = holderOf(systemName_, Judged{exclusiveName_, found.record, found.st});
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
    lockName_ = exclusiveName_;
    const int fd =
        createWithRecord(at_, exclusiveName_, recordOfThisProcess(systemFd_ >= 0), sharingOf(at_, targetName_), mark_);
    if (fd >= 0) {
        HeldHere::add(mark_);
        forgetWatched(anchor_.shown(exclusiveName_));
        markFd_ = fd;
        withSystemLock_ = systemFd_ >= 0;
        if (systemFd_ >= 0) lockName_ = systemName_;
        return Pass::Held;
    }
    if (errno != EEXIST) {
        error_ = errno;
        return Pass::Refused;
    }
    Found found;
    if (!find(at_, exclusiveName_, found)) {
        error_ = errno;
        return Pass::Refused;
    }
    if (found.fd < 0) return Pass::Again;  // let go meanwhile
    if (!S_ISREG(found.st.st_mode)) {
        exclusiveTakenBy_ = found.st.st_mode & S_IFMT;
        error_ = EEXIST;
        return Pass::Refused;
    }
    // A record still empty long after its file was made is a holder killed between
    // the two steps (its record follows its creation at once).
    const Judged judged{exclusiveName_, found.record, found.st};
    const bool alive =
        holderAlive(judged, found.record.empty() && found.read ? std::chrono::seconds(kUnwrittenStaleAfter) : staleBound());
    holder_ = holderOf(exclusiveName_, judged);
    holder_.starting = found.read && found.record.empty();
    return alive ? Pass::Busy : breakStaleFile(found.st);
}

// Takes the stale exclusive lock file `judged` away, under the break file, so that
// copies breaking one dead lock take turns: the second finds the name bearing the
// first one's fresh lock, another file than the one it judged, and judges it again.
SaveLock::Pass SaveLock::breakStaleFile(const struct stat& judged) {
    struct stat made{};
    const int fd = createWithRecord(at_, breakName_, recordOfThisProcess(false), sharingOf(at_, targetName_), made);
    if (fd < 0) {
        Found other;
        if (errno != EEXIST || !find(at_, breakName_, other)) {
            error_ = errno;
            lockName_ = breakName_;
            return Pass::Refused;
        }
        if (other.fd < 0) return Pass::Again;
        if (!S_ISREG(other.st.st_mode)) {
            // Something no copy makes (a folder) bears the break file's name: it is not
            // moved aside, where it could not be removed, but said.
            exclusiveTakenBy_ = other.st.st_mode & S_IFMT;
            error_ = EEXIST;
            lockName_ = breakName_;
            return Pass::Refused;
        }
        // The wait, or the stale break file that cannot be removed, names the copy that
        // breaks the lock, not the holder of the stale lock file.
        const Judged breaker{breakName_, other.record, other.st};
        holder_ = holderOf(breakName_, breaker);
        if (holderAlive(breaker, staleBound())) return Pass::Busy;
        if (const int e = moveAside(breakName_)) {
            error_ = e;
            lockName_ = breakName_;
            staleLeft_ = true;
            return Pass::Refused;
        }
        forgetWatched(anchor_.shown(breakName_));
        return Pass::Again;
    }
    HeldHere::add(made);
    Found now;
    int e = find(at_, exclusiveName_, now) ? 0 : errno;
    if (e == 0 && now.fd >= 0 && sameFile(now.st, judged)) e = moveAside(exclusiveName_);
    if (e == 0) forgetWatched(anchor_.shown(exclusiveName_));
    HeldHere::remove(made);
    if (nameLeadsToHeld(at_, breakName_, made)) ::unlinkat(at_, breakName_.c_str(), 0);
    ::close(fd);
    if (e != 0) {
        error_ = e;
        staleLeft_ = true;
        return Pass::Refused;
    }
    return Pass::Again;
}

LockHolder SaveLock::holderOf(const std::string& lockName, const Judged& file) {
    LockHolder holder;
    holder.lockPath = anchor_.shown(lockName);
    const HolderRecord record = parseRecord(file.record);
    if (!record.parsed) return holder;
    holder.known = true;
    holder.host = record.host;
    holder.pid = record.pid;
    holder.since = sinceOnThisClock(record, file);
    holder.thisCopy = writtenByThisProcess(record);
    holder.left = record.left;
    holder.isolated = isolatedCopy(record);
    // The system's lock is never judged by its age, nor a holder this host can ask.
    if (lockName != systemName_ && lifeOf(record) == Life::Unknown)
        holder.abandonedFrom = youngestStamp(record, file) - (fileSystemNow() - std::time(nullptr)) + staleBound().count();
    return holder;
}

bool SaveLock::holderAlive(const Judged& file, std::chrono::seconds bound) {
    const HolderRecord record = parseRecord(file.record);
    const struct stat& st = file.st;
    // On this host the system's lock is one lock table: one who held it has let it go.
    if (record.parsed && record.systemLock && systemFd_ >= 0 && record.host == thisHost()) return false;
    switch (lifeOf(record)) {
    case Life::Alive: return true;
    case Life::Gone: return false;
    case Life::ThisOne: return HeldHere::has(st);
    case Life::Unknown: break;
    }
    // Judged by its age on the file system's clock. A holder only stalled past the bound
    // before its check loses nothing: its save checks its lock before its rename (the
    // limit of the header stands for one stalled after it). A change time this far
    // ahead of that clock is a dead one's: the clock went back since.
    const std::time_t now = fileSystemNow();
    if (changeTimeOf(st) - now >= bound.count()) return false;
    return now - youngestStamp(record, file) < bound.count();
}

std::time_t SaveLock::youngestStamp(const HolderRecord& record, const Judged& file) {
    const std::time_t now = fileSystemNow();
    // A stamp in the future of the file system's clock (set forward by a program, or
    // written by a host whose clock is ahead) counts as one taken now: however far
    // ahead, it holds the lock no longer than a file touched now.
    std::time_t youngest = std::min(changeTimeOf(file.st), now);
    const auto younger = [&](std::time_t stamp) { youngest = std::max(youngest, std::min(stamp, now)); };
    younger(file.st.st_mtime);
    // Its record's time: this host's clock brought to the file system's, another host's
    // as it stands (a clock behind only makes it older, and it is then not the youngest).
    if (record.parsed)
        younger(static_cast<std::time_t>(record.time) + (record.host == thisHost() ? now - std::time(nullptr) : 0));
    // Another program touching the file (its mode, an attribute, a copy put back)
    // makes it younger: while it holds the same record, the oldest stamp it was given.
    return watchedStamp(anchor_.shown(file.name), file.record, file.st, youngest);
}

std::time_t SaveLock::sinceOnThisClock(const HolderRecord& record, const Judged& file) {
    // The holder's own clock on this host; for another, the file's youngest stamp on the
    // file system's clock, brought to this machine's.
    if (record.host == thisHost()) return static_cast<std::time_t>(record.time);
    return youngestStamp(record, file) - (fileSystemNow() - std::time(nullptr));
}

// Now on the clock of the file system the lock files lie on: the stamp it gives a file
// written now, measured once per lock and kept as an offset to this machine's clock.
// The probe holds this process's record, so that one left by a copy killed meanwhile
// is known for a dead one's.
std::time_t SaveLock::fileSystemNow() {
    if (!clockOffset_) {
        clockOffset_ = 0;
        const std::time_t before = std::time(nullptr);
        const std::string probe = uniqueName(nameBesideIn(at_, targetName_, kProbeMark, kUniqueChars));
        struct stat st{};
        const int fd = createWithRecord(at_, probe, recordOfThisProcess(false), Sharing{}, st);
        if (fd >= 0) {
            clockOffset_ = st.st_mtime - before;
            ::unlinkat(at_, probe.c_str(), 0);
            ::close(fd);
        }
    }
    return std::time(nullptr) + *clockOffset_;
}

// Removes what copies killed in the middle of the lock's steps left beside the data
// file, once their maker is gone: judged by the record they hold (a clock probe's or
// a break file's maker; the holder of a lock file moved aside), else by their age.
void SaveLock::removeLeftovers() {
    const std::string probeStem = nameBesideIn(at_, targetName_, kProbeMark, kUniqueChars);
    for (const std::string& name : entryNamesIn(at_)) {
        if (!isLeftoverName(name, asideStem_, probeStem, breakName_)) continue;
        Found left;
        if (!find(at_, name, left) || left.fd < 0 || !S_ISREG(left.st.st_mode)) continue;
        if (holderAlive(Judged{name, left.record, left.st}, staleBound())) continue;
        if (name == breakName_) moveAside(name);
        else ::unlinkat(at_, name.c_str(), 0);
        forgetWatched(anchor_.shown(name));
    }
}

int SaveLock::moveAside(const std::string& name) { return moveAsideAndRemove(at_, name, asideStem_, anchor_.shown(name)); }

SaveLock::~SaveLock() { release(); }

int SaveLock::confirm() const {
    changed_.clear();
    changedBy_ = LockHolder{};
    if (!held()) return ENOLCK;
    if (systemFd_ >= 0 && !nameLeadsTo(systemFd_, at_, systemName_)) changed_ = systemName_;
    else if (!nameLeadsToHeld(at_, exclusiveName_, mark_)) changed_ = exclusiveName_;
    if (changed_ == exclusiveName_) {
        // The copy that took the lock file over, when its own bears the name now.
        Found now;
        if (find(at_, exclusiveName_, now) && now.read) {
            const HolderRecord record = parseRecord(now.record);
            if (record.parsed && !record.left && !writtenByThisProcess(record)) {
                changedBy_.lockPath = anchor_.shown(exclusiveName_);
                changedBy_.known = true;
                changedBy_.host = record.host;
                changedBy_.pid = record.pid;
                changedBy_.isolated = isolatedCopy(record);
            }
        }
    }
    return changed_.empty() ? 0 : ENOLCK;
}

bool SaveLock::heldPastBound() const {
    return heldSince_ != std::chrono::steady_clock::time_point{} &&
           std::chrono::steady_clock::now() - heldSince_ >= staleBound();
}

void SaveLock::removeOwnRecordAtName() {
    Found found;
    if (!find(at_, exclusiveName_, found) || found.fd < 0 || !S_ISREG(found.st.st_mode) || HeldHere::has(found.st))
        return;
    if (found.read && writtenByThisProcess(parseRecord(found.record))) moveAside(exclusiveName_);
}

void SaveLock::release() {
    if (markFd_ >= 0) {
        HeldHere::remove(mark_);
        // A file that can be neither moved nor removed (EBUSY on both) says in its
        // record that it is let go of: its holder is no longer said to save, nor
        // waited for.
        if (!nameLeadsToHeld(at_, exclusiveName_, mark_)) {
            removeOwnRecordAtName();
        } else if (moveAside(exclusiveName_) != 0 && nameLeadsToHeld(at_, exclusiveName_, mark_)) {
            const std::string left = leftRecordOfThisProcess();
            if (::ftruncate(markFd_, 0) == 0) (void)!::pwrite(markFd_, left.data(), left.size(), 0);
        }
        ::close(markFd_);
        markFd_ = -1;
    }
    if (systemFd_ >= 0) ::close(systemFd_);
    systemFd_ = -1;
}

bool SaveLock::unavailable() const {
    return !held() && !lockName_.empty() && ::faccessat(at_, ".", W_OK, 0) == 0;
}

}  // namespace qv::files
