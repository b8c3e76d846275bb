#pragma once
// What a copy of the program says about a data file that other copies may share (the
// draw database, the settings file): a save not made for want of the lock every copy
// takes; and, once a run for each file, that the lock is taken under another name, or
// that the file has other names a save leaves behind.
#include "core/platform/saveLock.h"

#include <string>

namespace qv {

// A save of `fullName` that was not made for want of its lock, with `error`: ECANCELED
// (another copy was saving the file and the wait was cancelled), ENOLCK (the lock file
// was removed or replaced during the save), or why no lock could be had on `lockPath`.
// Asks the user to try again.
void showSaveWithoutLock(const std::string& fullName, const std::string& lockPath, int error);

// After a save of `fullName`, the lock let go: when the lock file's name bore no file
// (a folder, a link, a pipe), so that the exclusive lock file was taken instead, says
// so the first time for that name.
void reportOtherLockKind(const files::SaveLock& lock, const std::string& fullName);

// Before a save of `fullName`: when the file it replaces has other names (hard links),
// says the first time for that file that a save gives this name a new file, that the
// other names keep the old version, and that sharing needs a symbolic link.
void warnOfOtherNames(const std::string& fullName);

}  // namespace qv
