#pragma once
// The buttons of a main-window toolbar: caption under an icon of imgToolBar, a
// tooltip, and the button's 1-based position handed to the toolbar's click handler.
#include <functional>
#include <span>

class QToolBar;

namespace qv::ui {

struct ToolbarButton {
    const char* caption;
    const char* tooltip;
    const char* icon;  // key in imgToolBar
};

// Adds the buttons in order; each action is named "<toolbar name>_<position>".
void addToolbarButtons(QToolBar* toolbar, std::span<const ToolbarButton> buttons, std::function<void(int)> onClick);

}  // namespace qv::ui
