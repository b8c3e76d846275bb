#pragma once
// One copy of the program per program folder. A copy holds an exclusive lock on the
// file "quorvante.lock" of its folder for as long as it runs; a second copy started on
// the same folder finds the lock taken. The system releases the lock when the process
// ends, however it ends, so no lock outlives its copy. The file itself stays: removing
// it could let two copies lock two different files of the same name.
#include <string>

namespace qv {

class FolderGuard {
public:
    static constexpr const char* kLockName = "quorvante.lock";

    enum class Outcome {
        Held,           // this copy has the folder
        HeldByAnother,  // another copy runs on the folder
        Unavailable,    // no lock can be taken there (error() tells why); nothing is guarded
    };

    FolderGuard() = default;
    ~FolderGuard() { release(); }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    // Takes the folder, letting go first of what this guard held. The lock file is
    // opened without following a link, and only an ordinary file counts.
    Outcome take(const std::string& folder);
    void release();
    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace qv
