#pragma once
// Dialogs whose buttons answer neither Enter nor Escape: a stray key must not end
// them (the number selector and the date dialog end only by their own buttons).
#include <QKeyEvent>

namespace qv::ui::kit {

// Takes Enter, Return and Escape away from the dialog's default handling; true when
// the key was one of them (the event is then accepted and goes no further).
inline bool swallowEnterAndEscape(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        event->accept();
        return true;
    default: return false;
    }
}

}  // namespace qv::ui::kit
