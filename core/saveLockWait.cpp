#include "core/saveLockWait.h"

#include "core/services/services.h"

namespace qv {

bool SaveLockWait::keepWaiting(std::chrono::milliseconds waited) {
    if (!display_) display_ = saveWaits().begin();
    if (!windowShown_ && waited >= kWindowAfter) {
        display_->showWindow("Une autre copie du programme enregistre le fichier " + fullName_ +
                             ".\r\nL'enregistrement se fera dès qu'elle aura terminé.");
        windowShown_ = true;
    }
    return !display_->cancelled();
}

void SaveLockWait::waitEnded() {
    display_.reset();
    windowShown_ = false;
}

}  // namespace qv
