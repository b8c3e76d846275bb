#pragma once
// What a copy of the program says, once a run for each file, about a data file that
// other copies may share (the draw database, the settings file): that its saves go
// without the lock every copy takes, or that the file has other names a save leaves
// behind.
#include "core/platform/saveLock.h"

#include <string>

namespace qv {

// When the save lock of `fullName` could not be had (lock.unavailable()), says so the
// first time for that lock, with the cause: the save goes on under the stamp check alone.
void reportUnlockedSave(const files::SaveLock& lock, const std::string& fullName);

// Before a save of `fullName`: when the file it replaces has other names (hard links),
// says the first time for that file that a save gives this name a new file, that the
// other names keep the old version, and that sharing needs a symbolic link.
void warnOfOtherNames(const std::string& fullName);

}  // namespace qv
