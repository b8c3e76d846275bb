#pragma once
// How a save of the program waits for the lock of a file another copy is saving: the
// wait cursor at once, past kWindowAfter a small window that names the file, the lock
// file and its holder (host, process, since when), with "Annuler", the holder line
// following the holder; the wait lasts until the lock comes or the user cancels.
#include "core/platform/saveLock.h"
#include "core/services/saveWait.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class SaveLockWait final : public files::LockWaiter {
public:
    static constexpr std::chrono::milliseconds kWindowAfter{1000};

    explicit SaveLockWait(std::string fullName) : fullName_(std::move(fullName)) {}
    void heldBy(const files::LockHolder& holder) override { holder_ = holder; }
    bool keepWaiting(std::chrono::milliseconds waited) override;
    void waitEnded() override;

private:
    std::string fullName_;
    files::LockHolder holder_;
    std::unique_ptr<SaveWaitDisplay> display_;
    std::vector<SaveWaitPiece> shown_;  // the window's text; empty before it shows
};

}  // namespace qv
