#pragma once
// The lock every copy of the program takes for the time of one save of a file that
// several copies may share (the draw database, the settings file), so that the check
// that the file is still the one read, the write of the new file and its rename are
// one step that no other copy's save can enter. A save that cannot have the lock is
// not made: a save told made is never one another copy's save may undo.
//
// Both parts of the lock lie beside the file a save replaces (its symbolic links
// followed), so every copy takes the same lock whatever name it reaches the file by.
// Their names, and those of the files made for them, are the data file's name and a
// mark; where the whole would not fit the longest name the file system takes, the
// name is cut (at a character boundary) and a short digest of the whole name follows
// the cut, so that two data files whose names differ only past it have locks of their
// own (a name that fits keeps its lock name).
// - The system's lock: a whole-file record lock (recordLock.h) on "<file>.lock", the
//   kind a file server takes for its clients, so the copies on the server and those
//   on its clients exclude each other. The file holds nothing, is created when
//   missing and never removed (removing it could let two copies lock two different
//   files of the same name); the system lets go of the lock when the process ends,
//   however it ends. The lock file takes the data file's permission bits and group,
//   when it is made and at each save of the user who owns it, whatever the umask, so
//   every user who may write the data file may take it; made by the superuser, it
//   takes the data file's owner too, and a run of the superuser gives back to that
//   owner one an earlier run left as its own. Only a lock file that is nothing else is
//   changed so (fileOwner.h: one name, still the file the name leads to, this user's
//   own): another file linked at its name, or a third user's, is locked as it is and
//   said (lockFileKeptAsFound). It always keeps its owner's write bit,
//   and the group's and others' where they may read the data file and replace it in
//   its folder, so that a read-only moment of the data file never makes it unusable
//   (its owner mends one made so, even without opening it for writing). After the
//   lock is taken, the name is checked to still lead to the file locked.
// - The exclusive lock file "<file>.savelock", created (O_EXCL) by every copy, under
//   the system's lock where it has it, and removed at the end of the save. A copy
//   without the system's lock (a file system without locks: ENOLCK; "<file>.lock" a
//   folder, a link or a pipe; a lock file this user may not open for writing) takes
//   it alone, so two copies never save at once whatever kind each can have, nor when
//   the kind changes during a save. It records its holder (lockHolder.h): host,
//   process id, time, the machine's boot id, the start time of the process, whether
//   it holds the system's lock too, and its process namespace. A holder is gone, and
//   its file taken over, when on this host (and in this copy's process namespace) the
//   machine has started since, or the process id is no longer the process that wrote
//   it; when it held the system's lock on this host and this copy holds it now; when
//   its holder let it go but could not remove it. Whatever this host cannot ask
//   (another host's record, another namespace's or a sandbox's, a record unreadable)
//   is judged by its age on the file system's own clock, with one bound for every file
//   of the lock (kStaleAfter): the lock file, the break file, files moved aside, clock
//   probes. The age is that of its youngest stamp: its change time, which no program
//   sets back (a backup restoring times, a copy keeping them), or its modification
//   time or its record's time where younger; a time put back never makes a file
//   older, and a time ahead of that clock counts as one taken now. While this copy
//   watches the file bearing the name with one record, its age never runs back,
//   whatever another program does to it (its mode, an attribute, a copy put back:
//   lockWatch.h). A process ended but not yet reaped by its parent (a zombie) is gone.
//   A record still empty is its holder's between two steps that follow each other at
//   once (creation, then the record): one this old (kUnwrittenStaleAfter) is a holder
//   killed between them; a holder only stalled there has not made its check yet, and
//   refuses its save at it. A stale lock file this copy may not remove ends the save
//   with its cause: it is never waited for.
// Safety rests on the holder: it keeps the exclusive lock file it made open and its
// identity (device, inode), and its save checks, just before its rename (confirm()),
// that the name still leads to that very file. A file moved is never put back, so a
// holder whose file was moved or removed, even for a moment, refuses its save: it
// never lands over a save made while its file was off the name. What leaves the file
// under its name (its mode set, its times put back, an attribute, another hard link)
// refuses nothing. Copies breaking a stale lock take turns under a second exclusive
// file ("<file>.savelock.~break", held for a moment, with the same record, judged by
// the same rules): under it, the file judged is moved to a name of its own and removed
// only if it still bears the name; a moved file is never put back; where the system
// refuses the move (EBUSY, as some network clients say of an open file), the file
// checked is removed directly. A holder removes its own file the same way; one it can
// neither move nor remove gets a record that says it is let go of; a file at its name
// that is not the one it made but holds its record (copied aside and put back by a
// sync tool) is removed as well, so that no copy waits for a save that ended. Files
// that a copy killed in the middle of these steps leaves (a file moved aside, the file
// system's clock probe, a break file) are removed by the next lock taken once their
// maker is gone (by its record, or by their age).
// The one limit: where the system's lock cannot serve (a share without a lock
// manager), a lease judged by its age has no fence. A copy suspended longer than
// kStaleAfter between its check and its rename, or inside its move of a stale lock
// file, is taken for dead; it then writes over a save another copy made meanwhile
// (the first), or moves away the live lock of the copy that took over (the second).
// A copy that finds the lock taken waits until it comes: it tries again without
// blocking every few milliseconds on its own thread, and asks its LockWaiter at every
// pass whether to go on (the window shows whom it waits for, and the user may cancel).
// Nothing is left behind by a wait: no thread, no open file.
#include "core/platform/anchoredFolder.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace qv::files {

struct HolderRecord;

// The errno of a save refused for want of its lock once the refusal has been said to
// the user: the reports of failed saves say nothing more of it.
constexpr int kSaveRefusedForLock = ECANCELED;

// Who holds a lock another copy waits for, or left a lock that could not be removed.
struct LockHolder {
    std::string lockPath;     // the lock file
    bool known = false;       // its record was read: the fields below are set
    std::string host;
    long long pid = 0;
    std::time_t since = 0;    // on this machine's clock; 0 when unknown
    bool thisCopy = false;    // written by this very process
    bool left = false;        // let go of by its holder, which could not remove it
    bool isolated = false;    // a copy of this computer whose process cannot be asked
                              // (another process namespace, a sandbox): pid is its own
    bool starting = false;    // its file just made, its record not written yet
    std::time_t abandonedFrom = 0;  // judged by its age: from when it is taken for
                                    // abandoned, on this machine's clock; else 0
};

// What a copy shows while it waits for another copy's save.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    // Called at every pass of a wait, before keepWaiting: whom the wait is for.
    virtual void heldBy(const LockHolder&) {}
    // Called at every pass of a wait, with the time waited so far; false gives the
    // wait up (the lock is then not held, error() ECANCELED).
    virtual bool keepWaiting(std::chrono::milliseconds waited) = 0;
    // The wait is over: the lock came, or the wait was given up.
    virtual void waitEnded() {}
};

class SaveLock {
public:
    // A file of the lock (the exclusive lock file, a break file, a file moved aside, a
    // clock probe) this old on the file system's clock, whose maker cannot be asked,
    // is a dead one's (as is one stamped this far in that clock's future).
    static constexpr std::chrono::minutes kStaleAfter{10};
    // An exclusive lock file that holds no record yet, this old: its holder died
    // between its creation and its record, which follow each other at once. Shorter
    // than kStaleAfter, and safe so: a holder only stalled there has not made its
    // check yet, and refuses its save at it once its file is taken over.
    static constexpr std::chrono::seconds kUnwrittenStaleAfter{30};
    // The time between two tries while another copy holds the lock.
    static constexpr std::chrono::milliseconds kRetry{5};

    // Takes the lock of a save of `path`. While another copy holds it, waits until it
    // comes or the waiter gives the wait up; without a waiter, until it comes.
    explicit SaveLock(const std::string& path, LockWaiter* waiter = nullptr);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return markFd_ >= 0; }
    // Why the lock is not held (an errno; ECANCELED: the wait was given up while
    // another copy held it), 0 when it is.
    int error() const { return error_; }
    // Not held, and not because nothing can be written beside the file at all (a
    // read-only folder, where the save itself fails and says why).
    bool unavailable() const;
    // The lock file taken ("<file>.lock" with the system's lock, else
    // "<file>.savelock"), or the one that could not be had.
    std::string lockPath() const { return anchor_.shown(lockName_); }
    // Why "<file>.lock" could not serve, so that the exclusive lock file alone is
    // used: the kind of entry that bears the name (S_IFDIR, S_IFLNK, S_IFIFO...), or
    // 0 when the name holds a file.
    mode_t nameTakenBy() const { return nameTakenBy_; }
    // Why "<file>.lock" could not serve when it is a file this user may not open for
    // writing (EACCES, EPERM), so that the exclusive lock file alone is used; else 0.
    int lockFileRefusal() const { return lockFileRefusal_; }
    // The kind of entry bearing "<file>.savelock" when it is no file (then error() is
    // EEXIST), else 0.
    mode_t exclusiveNameTakenBy() const { return exclusiveTakenBy_; }
    // The lock file found stale could not be removed (error() says why); holder()
    // names it and what its record says.
    bool staleLockLeft() const { return staleLeft_; }
    const LockHolder& holder() const { return holder_; }
    // 0 while the lock is still the one on the names; ENOLCK when a lock file was
    // removed, replaced or moved (even for a moment) meanwhile. A save checks it
    // before its rename.
    int confirm() const;
    // After a confirm() that refused: the lock file that was removed or replaced.
    std::string changedLockPath() const { return anchor_.shown(changed_); }
    // After a confirm() that refused: the copy whose lock file bears the name now (it
    // judged this one's abandoned and took it over), when its record can be read.
    const LockHolder& changedBy() const { return changedBy_; }
    // The lock has been held for the bound past which a copy that cannot ask this one's
    // process (another computer's, another namespace's) takes it for abandoned.
    bool heldPastBound() const;
    // The lock was held with the system's lock: no copy holding it could save
    // meanwhile, whatever befell the exclusive lock file.
    bool heldWithSystemLock() const { return withSystemLock_; }
    // Why "<file>.lock", locked, was used as it was found though its owner, group or
    // mode differ from the data file's: EMLINK (it has other names, and may be another
    // file linked there), EPERM (the superuser found a third user's file); else 0.
    int lockFileKeptAsFound() const { return keptAsFound_; }
    // With lockFileRefusal() or lockFileKeptAsFound(): the owner of "<file>.lock".
    uid_t lockFileOwner() const { return lockFileOwner_; }
    // Lets go of the lock before the end of the object's life (before a box is shown).
    void release();

private:
    enum class Pass { Held, Busy, Again, Refused };
    // A file of the lock as this copy found it under its name.
    struct Judged {
        const std::string& name;  // in the folder held
        const std::string& record;  // as read: empty when it holds none or cannot be read
        const struct stat& st;
    };
    Pass takeSystemLock();
    Pass takeExclusiveFile();
    Pass breakStaleFile(const struct stat& judged);
    // Who holds the lock of the file `lockName`, as the record of the file judged says.
    LockHolder holderOf(const std::string& lockName, const Judged& file);
    // Whether the maker of a file of the lock (a lock file, a break file...) still
    // holds it, judged by its record, else by its age against `bound`.
    bool holderAlive(const Judged& file, std::chrono::seconds bound);
    // When the holder of a lock file took it, on this machine's clock.
    std::time_t sinceOnThisClock(const HolderRecord& record, const Judged& file);
    // The youngest stamp of a file of the lock on the file system's clock: its change
    // time, or its modification time or its record's time where younger, a stamp in
    // that clock's future counting as one taken now; never younger than the stamp this
    // process gave the same file with the same record before (lockWatch.h).
    std::time_t youngestStamp(const HolderRecord& record, const Judged& file);
    // Removes a file bearing "<file>.savelock" that holds this process's record but is
    // not the file it made (a copy put back by another program), when letting go.
    void removeOwnRecordAtName();
    void removeLeftovers();
    // Moves a file of the lock aside and removes it (moveAsideAndRemove).
    int moveAside(const std::string& name);
    std::time_t fileSystemNow();

    // The folder of the file a save replaces, judged and held open: every file of the
    // lock is made, judged and removed in it, by its name there.
    AnchoredFolder anchor_;
    int at_ = -1;  // the folder held
    std::string targetName_;
    std::string systemName_;
    std::string exclusiveName_;
    std::string breakName_;
    std::string asideStem_;
    bool systemKind_ = true;
    int systemFd_ = -1;
    int markFd_ = -1;
    struct stat mark_{};  // the exclusive lock file as its record left it
    int error_ = 0;
    int lockFileRefusal_ = 0;
    int keptAsFound_ = 0;
    uid_t lockFileOwner_ = 0;
    bool withSystemLock_ = false;
    mutable std::string changed_;
    mutable LockHolder changedBy_;
    std::chrono::steady_clock::time_point heldSince_{};
    mode_t nameTakenBy_ = 0;
    mode_t exclusiveTakenBy_ = 0;
    bool staleLeft_ = false;
    LockHolder holder_;
    std::optional<std::time_t> clockOffset_;  // the file system's clock minus this machine's
    std::string lockName_;
};

// The lock file of a save of `path`: "<file>.lock" beside the file it replaces; empty
// when the links cannot be followed.
std::string saveLockPath(const std::string& path);
// The name of that lock file for the file `name` of the open folder `folder`.
std::string saveLockNameIn(int folder, const std::string& name);

// Fault injection for tests: the hook sees each system lock about to be taken on a lock
// file and returns an errno to make it fail as the file system would (0 lets it run).
using LockHook = int (*)(const std::string& lockPath);
void setLockHook(LockHook hook);
// The same for each move of a file of the lock to a name of its own (a takeover, a
// release), seen with the name it bears; a test may also stall the copy there.
using LockMoveHook = std::function<int(const std::string& from)>;
void setLockMoveHook(LockMoveHook hook);
// A file system whose change times follow the modification times a program sets (as
// some network shares give them), so that a test may age a file of the lock.
void setChangeTimeFollowsModification(bool follows);
// The bound past which a file of the lock whose maker cannot be asked is a dead one's:
// SaveLock::kStaleAfter, or a shorter one a test sets so that it may wait for a lock to
// be taken for abandoned (setStaleBound(SaveLock::kStaleAfter) puts it back).
std::chrono::seconds staleBound();
void setStaleBound(std::chrono::seconds bound);

}  // namespace qv::files
