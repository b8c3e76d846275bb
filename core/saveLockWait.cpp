#include "core/saveLockWait.h"

#include "core/services/services.h"
#include "core/sharedFileNotices.h"

namespace qv {

bool SaveLockWait::keepWaiting(std::chrono::milliseconds waited) {
    if (!display_) display_ = saveWaits().begin();
    if (!windowShown_ && waited >= kWindowAfter) {
        std::vector<SaveWaitPiece> text = {
            {"Une autre copie du programme enregistre le fichier"},
            {fullName_, true},
            {"L'enregistrement se fera dès qu'elle aura terminé."},
        };
        if (!holder_.lockPath.empty()) {
            text.push_back({"Son verrou est le fichier"});
            text.push_back({holder_.lockPath, true});
            text.push_back({holderDescription(holder_)});
        }
        display_->showWindow(text);
        windowShown_ = true;
    }
    return !display_->cancelled();
}

void SaveLockWait::waitEnded() {
    display_.reset();
    windowShown_ = false;
}

}  // namespace qv
