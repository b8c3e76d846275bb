#include "core/saveLockWait.h"

#include "core/services/services.h"
#include "core/sharedFileNotices.h"

namespace qv {

bool SaveLockWait::keepWaiting(std::chrono::milliseconds waited) {
    if (!display_) display_ = saveWaits().begin();
    if (waited >= kWindowAfter) {
        // Shown anew whenever it changes: the holder line names the holder of now,
        // another copy that took the lock first included.
        std::vector<SaveWaitPiece> text = waitText(fullName_, holder_);
        if (text != shown_) {
            display_->showWindow(text);
            shown_ = std::move(text);
        }
    }
    return !display_->cancelled();
}

void SaveLockWait::waitEnded() {
    display_.reset();
    shown_.clear();
}

}  // namespace qv
