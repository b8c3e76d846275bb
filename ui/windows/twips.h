#pragma once
// Dialogs laid out at the design positions of their controls, given in twips.
#include "picture/PictureSurface.h"

#include <QWidget>

namespace qv::ui {

// Names a control and places it at its design position.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
    if (name) widget->setObjectName(name);
    widget->setGeometry(picture::twipsRect(left, top, width, height));
    return widget;
}

}  // namespace qv::ui
