#pragma once
// The toolbar of a main-window tab: icon buttons from the shared image list with
// their captions under the icons and their tooltips, told apart by their 1-based
// position. Each action is named after the toolbar and its position ("tbarDB_3").
#include <QToolBar>

#include <functional>
#include <span>

namespace qv::ui {

struct ToolbarButton {
    const char* caption;
    const char* tooltip;
    const char* icon;  // key in the shared image list
};

// Builds the toolbar at the top left of its tab (10 twips from the left edge);
// a click on button k runs onClick(k).
QToolBar* makeTabToolbar(QWidget* tab, const char* name, std::span<const ToolbarButton> buttons,
                         std::function<void(int)> onClick);

}  // namespace qv::ui
