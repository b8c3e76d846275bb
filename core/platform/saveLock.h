#pragma once
// The lock every copy of the program takes for the time of one save of a file that
// several copies may share (the draw database, the settings file), so that the check
// that the file is still the one read, the write of the new file and its rename are
// one step that no other copy's save can enter.
//
// The lock is on "<file>.lock" beside the file a save replaces (its symbolic links
// followed), so every copy takes the same lock whatever name it reaches the file by. It
// is not on the file itself: a save renames a new file over it, and a lock on the old
// file would no longer be the lock of the file that bears the name. The lock file is
// created when missing and never removed (removing it could let two copies lock two
// different files of the same name); it holds nothing. The system releases the lock
// when the process ends, however it ends.
//
// A copy that finds the lock taken waits for the other's save, up to kWait; a lock
// still taken after that (a copy that hangs), or one that cannot be taken at all (a
// file system without locks, a lock file that cannot be opened), leaves the save to go
// on without it, under the file stamp check alone: unavailable(), error() says why.
#include <chrono>
#include <memory>
#include <string>

namespace qv::files {

class SaveLock {
public:
    static constexpr std::chrono::milliseconds kWait{5000};

    explicit SaveLock(const std::string& path, std::chrono::milliseconds wait = kWait);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held (an errno; ETIMEDOUT: another copy held it the whole
    // wait), 0 when it is.
    int error() const { return error_; }
    // Not held, and not because nothing can be written beside the file at all (a
    // read-only folder, where the save itself fails and says why).
    bool unavailable() const;
    const std::string& lockPath() const { return lockPath_; }
    // Lets go of the lock before the end of the object's life (before a box is shown).
    void release();

private:
    int fd_ = -1;
    int error_ = 0;
    std::string lockPath_;
};

// The lock file of a save of `path`: "<file>.lock" beside the file it replaces; empty
// when the links cannot be followed.
std::string saveLockPath(const std::string& path);

}  // namespace qv::files
