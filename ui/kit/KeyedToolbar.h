#pragma once
// Toolbars whose buttons are told apart by a key: each button's action is named
// after the toolbar and its key ("toolBar_compute") and reports its key when clicked.
#include <QString>

#include <functional>
#include <initializer_list>

class QToolBar;

namespace qv::ui {

struct KeyedButton {
    const char* key;
    const char* caption;
    const char* tooltip;
    const char* image;  // the key of its icon in the toolbar images
};

void addKeyedButtons(QToolBar* bar, std::initializer_list<KeyedButton> buttons,
                     const std::function<void(const QString& key)>& onClick);

}  // namespace qv::ui
