#pragma once
// Windows laid out at the design positions of their controls, given in twips
// (15 twips a pixel at the reference resolution).
#include <QWidget>

namespace qv::ui {

// Names a control and places it at its design position.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
    if (name) widget->setObjectName(name);
    widget->setGeometry(left / 15, top / 15, width / 15, height / 15);
    return widget;
}

}  // namespace qv::ui
