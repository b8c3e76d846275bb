#pragma once
// One copy of the program per program folder. A copy holds, for as long as it runs,
// an exclusive lock on the folder itself and one on the file "quorvante.lock" of the
// folder (a record lock, which the copies on a file server's clients hold on the
// server too); a second copy started on the same folder finds either lock taken. Two locks,
// because each holds where the other cannot: the folder's needs no file that this user
// may open (the lock file may be a link, a folder, or another user's file left by a run
// under another account), and the file's holds where a folder cannot be locked (a
// folder this user may not list, file systems that lock only files open for writing,
// as network ones may). The system releases both when the process ends, however it
// ends, so no lock outlives its copy. The file itself stays: removing it could let two
// copies lock two different files of the same name. Made (or found as its own) by the
// superuser, it takes the folder's owner and group, so that a run under sudo never
// leaves the owner's copies a lock file they may only read; a file found there that may
// be something else (other names, a third user's) is used as it is (keptAsFound).
#include <string>
#include <sys/types.h>

namespace qv {

class FolderGuard {
public:
    static constexpr const char* kLockName = "quorvante.lock";

    enum class Outcome {
        Held,           // this copy has the folder
        HeldByAnother,  // another copy runs on the folder
        Unavailable,    // no lock can be taken there (error() tells why); nothing is guarded
        ReadOnly,       // no lock can be taken, but nothing can be written in the folder either
    };

    FolderGuard() = default;
    ~FolderGuard() { release(); }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    // Takes the folder, letting go first of what this guard held. The lock file is
    // opened without following a link, and only an ordinary file counts.
    Outcome take(const std::string& folder);
    void release();
    bool held() const { return fileFd_ >= 0 || folderFd_ >= 0; }
    // Why the lock file could not be used (an errno), 0 when it was: with the folder
    // held, the copy is guarded all the same.
    int error() const { return error_; }
    // Why the superuser used the lock file as it was found instead of giving it to the
    // folder's owner and group: EMLINK (it has other names, and may be another file
    // linked there), EPERM (a third user's file); else 0.
    int keptAsFound() const { return keptAsFound_; }
    // With keptAsFound(): the lock file's owner.
    uid_t keptOwner() const { return keptOwner_; }

private:
    int fileFd_ = -1;
    int folderFd_ = -1;
    int error_ = 0;
    int keptAsFound_ = 0;
    uid_t keptOwner_ = 0;
};

}  // namespace qv
