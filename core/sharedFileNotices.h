#pragma once
// What a copy of the program says about a data file that other copies may share (the
// draw database, the settings file): a save not made for want of the lock every copy
// takes; and, once a run for each file, that the lock is taken under another name, or
// that the file has other names a save leaves behind.
#include "core/platform/fileStamp.h"
#include "core/platform/saveLock.h"
#include "core/services/saveWait.h"

#include <string>
#include <vector>

namespace qv {

// A save of `fullName` that was not made for want of its lock, with `error`: ECANCELED
// (another copy, or another program, was saving the file and the wait was cancelled),
// ENOLCK (the lock file was removed or replaced during the save), or why no lock could
// be had (a stale lock file that could not be removed, named with who left it; a lock
// file's name taken by a folder or a link; the system's cause). Asks the user to try
// again only where that can help, and later where the lock may hold for minutes.
void showSaveWithoutLock(const std::string& fullName, const files::SaveLock& lock, int error);

// At load, the draw database `fullName` missing: the wait for the lock under which it
// is created was given up while another copy (or program) saved the file. Says that no
// database was created and the draws list stays empty until the next start, and to
// start again once that save has ended (or its program has been quit).
void showDatabaseNotCreated(const std::string& fullName, const files::SaveLock& lock);

// Who may hold a lock: "une autre copie du programme", or, for the system's lock
// without a record of the program's, "un autre programme ou une autre copie du programme".
std::string holderKind(const files::LockHolder& holder);

// The sentence that says who holds a lock (its process, host and since when), or that
// its holder is not known.
std::string holderDescription(const files::LockHolder& holder);

// The text of the window of a save of `fullName` waiting for `holder`: who saves the
// file, the file, and the lock file with its holder once it is known.
std::vector<SaveWaitPiece> waitText(const std::string& fullName, const files::LockHolder& holder);

// After a save of `fullName`, the lock let go: when the lock file's name bore no file
// (a folder, a link, a pipe), or a file this user may not open for writing, so that
// the exclusive lock file was taken instead, or a file locked as it was found (other
// names, a third user's: SaveLock::lockFileKeptAsFound), says so (with the cause) the
// first time for that name.
void reportOtherLockKind(const files::SaveLock& lock, const std::string& fullName);

// The box's text for a lock file `lockFile` (`role` says what it locks) that the program
// used as it found it, its owner, group and mode left as they are, for `reason`: EMLINK
// (other names), EPERM (a third user's file, owned by `owner`).
std::string keptLockFileText(const std::string& lockFile, const std::string& role, int reason, uid_t owner);

// Before a save of `fullName`: when the file this copy read (`read`) had other names
// then (hard links, `linksWhenRead` names in all), says the first time for that file
// that a save gives this name a new file, that the other names keep the old version,
// and that sharing needs a symbolic link. Decided from what was read, not from the
// file as it is now: another copy's save through another name leaves this file with
// one name, and this copy's save would split it all the same.
void warnOfOtherNames(const std::string& fullName, const files::FileStamp& read, nlink_t linksWhenRead);

}  // namespace qv
