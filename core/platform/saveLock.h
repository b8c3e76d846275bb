#pragma once
// The lock every copy of the program takes for the time of one save of a file that
// several copies may share (the draw database, the settings file), so that the check
// that the file is still the one read, the write of the new file and its rename are
// one step that no other copy's save can enter. A save that cannot have the lock is
// not made: a save told made is never one another copy's save may undo.
//
// Two kinds of lock, both beside the file a save replaces (its symbolic links
// followed), so every copy takes the same lock whatever name it reaches the file by:
// - The system's lock (flock) on "<file>.lock". The file holds nothing, is created
//   when missing and never removed (removing it could let two copies lock two
//   different files of the same name); the system lets go of the lock when the
//   process ends, however it ends. It is created with the data file's own permission
//   bits and group, whatever the umask, so every user who may write the data file may
//   open it and take the same lock. After the lock is taken, the name is checked to
//   still lead to the file locked; a lock file removed and made again meanwhile is
//   taken again. The save checks the same just before its rename (confirm()).
// - Where the system gives no such lock (a file system without locks: ENOLCK,
//   EOPNOTSUPP), or where "<file>.lock" is no file (a folder, a link, a pipe), the
//   lock is the file "<file>.savelock" itself, created exclusively (O_EXCL) and
//   removed at the end of the save. It holds the host, the process id and the time
//   of its holder. It is stale, and removed by the next copy, when its holder is gone:
//   on the same host, when that process no longer runs; from another host (or
//   unreadable), when it is older than kStaleAfter, far above the time of any save;
//   one still empty, when it is older than kUnwrittenStaleAfter.
//   Every copy of one file takes this kind for the same cause (the file system, the
//   name), so all of them take the same lock.
//
// A copy that finds the lock taken waits until it comes: it tries again without
// blocking every few milliseconds on its own thread, and asks its LockWaiter between
// tries whether to go on (the window shows that it waits, and the user may cancel).
// Nothing is left behind by a wait: no thread, no open file.
#include <cerrno>
#include <chrono>
#include <string>
#include <sys/types.h>

namespace qv::files {

// The errno of a save refused for want of its lock once the refusal has been said to
// the user: the reports of failed saves say nothing more of it.
constexpr int kSaveRefusedForLock = ECANCELED;

// What a copy shows while it waits for another copy's save.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    // Called between tries while the lock is taken, with the time waited so far;
    // false gives the wait up (the lock is then not held, error() ECANCELED).
    virtual bool keepWaiting(std::chrono::milliseconds waited) = 0;
    // The wait is over: the lock came, or the wait was given up.
    virtual void waitEnded() {}
};

class SaveLock {
public:
    // An exclusive lock file this old whose holder cannot be asked is a dead one.
    static constexpr std::chrono::minutes kStaleAfter{10};
    // One that holds no record yet, this old: its holder died before writing it.
    static constexpr std::chrono::seconds kUnwrittenStaleAfter{30};
    // The time between two tries while another copy holds the lock.
    static constexpr std::chrono::milliseconds kRetry{5};

    // Takes the lock of a save of `path`. While another copy holds it, waits until it
    // comes or the waiter gives the wait up; without a waiter, until it comes.
    explicit SaveLock(const std::string& path, LockWaiter* waiter = nullptr);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held (an errno; ECANCELED: the wait was given up while
    // another copy held it), 0 when it is.
    int error() const { return error_; }
    // Not held, and not because nothing can be written beside the file at all (a
    // read-only folder, where the save itself fails and says why).
    bool unavailable() const;
    // The lock file taken (or tried last).
    const std::string& lockPath() const { return lockPath_; }
    // Why "<file>.lock" could not serve, so that the exclusive lock file is used: the
    // kind of entry that bears the name (S_IFDIR, S_IFLNK, S_IFIFO...), or 0 when
    // the name holds a file (the file system gives no lock, or the system's lock is
    // taken).
    mode_t nameTakenBy() const { return nameTakenBy_; }
    // 0 while the lock is still the one on the name (the lock file bearing its name is
    // the one locked); ENOLCK when it was removed or replaced meanwhile. A save checks
    // it before its rename.
    int confirm() const;
    // Lets go of the lock before the end of the object's life (before a box is shown).
    void release();

private:
    bool takeSystemLock(const std::string& target, LockWaiter* waiter);
    void takeExclusiveFile(const std::string& target, LockWaiter* waiter);

    int fd_ = -1;
    int error_ = 0;
    bool exclusive_ = false;
    mode_t nameTakenBy_ = 0;
    std::string lockPath_;
};

// The lock file of a save of `path`: "<file>.lock" beside the file it replaces; empty
// when the links cannot be followed.
std::string saveLockPath(const std::string& path);

// Fault injection for tests: the hook sees each system lock about to be taken on a lock
// file and returns an errno to make it fail as the file system would (0 lets it run).
using LockHook = int (*)(const std::string& lockPath);
void setLockHook(LockHook hook);

}  // namespace qv::files
