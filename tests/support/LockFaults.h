#pragma once
// The file systems a test of the save lock stands for, set for the time of a scope.
#include "core/platform/saveLock.h"

#include <cerrno>
#include <chrono>
#include <string>

namespace qv::test {

// A record lock refused as on a share without a lock manager.
inline int failWithoutLocks(const std::string&) { return ENOLCK; }

// A share without a lock manager: every record lock of the save lock fails there.
struct WithoutRecordLocks {
    WithoutRecordLocks() { files::setLockHook(failWithoutLocks); }
    ~WithoutRecordLocks() { files::setLockHook(nullptr); }
    WithoutRecordLocks(const WithoutRecordLocks&) = delete;
    WithoutRecordLocks& operator=(const WithoutRecordLocks&) = delete;
};

// A file system whose change times follow the modification times a program sets, so
// that a test may age a file of the lock with utimensat (the change time the system
// sets cannot be put back).
struct AgedFiles {
    AgedFiles() { files::setChangeTimeFollowsModification(true); }
    ~AgedFiles() { files::setChangeTimeFollowsModification(false); }
    AgedFiles(const AgedFiles&) = delete;
    AgedFiles& operator=(const AgedFiles&) = delete;
};

// A bound shorter than SaveLock::kStaleAfter past which a lock judged by its age is
// taken for abandoned, so that a test may wait for it.
struct ShortStaleBound {
    explicit ShortStaleBound(std::chrono::seconds bound) { files::setStaleBound(bound); }
    ~ShortStaleBound() { files::setStaleBound(files::SaveLock::kStaleAfter); }
    ShortStaleBound(const ShortStaleBound&) = delete;
    ShortStaleBound& operator=(const ShortStaleBound&) = delete;
};

}  // namespace qv::test
