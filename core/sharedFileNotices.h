#pragma once
// What a copy of the program says, once a run for each file, about a data file that
// other copies may share (the draw database, the settings file): that its saves go
// without the lock every copy takes, or that the file has other names a save leaves
// behind.
#include "core/platform/fileStamp.h"
#include "core/platform/saveLock.h"

#include <string>

namespace qv {

// When the save lock of `fullName` could not be had (lock.unavailable()), says so the
// first time for that lock, with the cause: the save goes on under the stamp check alone.
void reportUnlockedSave(const files::SaveLock& lock, const std::string& fullName);

// Before a save of `fullName`: when the file this copy read (`read`) had other names
// then (hard links, `linksWhenRead` names in all), says the first time for that file
// that a save gives this name a new file, that the other names keep the old version,
// and that sharing needs a symbolic link. Decided from what was read, not from the
// file as it is now: another copy's save through another name leaves this file with
// one name, and this copy's save would split it all the same.
void warnOfOtherNames(const std::string& fullName, const files::FileStamp& read, nlink_t linksWhenRead);

}  // namespace qv
