#pragma once
// A toolbar of the main window: icon buttons with captions under their pictures,
// taken by number from the window's image list, told apart by their 1-based
// position (actions named "<toolbar>_<position>").
#include <QToolBar>

#include <functional>
#include <initializer_list>

namespace qv::ui {

struct ToolButtonSpec {
    const char* caption;
    const char* tooltip;
    int picture;  // 1-based position in the image list
};

// Builds the toolbar at the top left of its parent; `click` gets the position.
QToolBar* makeToolbar(QWidget* parent, const char* name, std::initializer_list<ToolButtonSpec> buttons,
                      std::function<void(int)> click);

}  // namespace qv::ui
