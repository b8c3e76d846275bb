#pragma once
// The toolbars of the windows: icon buttons from the shared image list with their
// captions under the icons and their tooltips. Buttons are told apart by their
// 1-based position (actions named "<toolbar>_<position>") or, where a window names
// them so, by a key (actions named "<toolbar>_<key>").
#include <QString>
#include <QToolBar>

#include <functional>
#include <initializer_list>
#include <span>

namespace qv::ui {

struct ToolbarButton {
    const char* caption;
    const char* tooltip;
    const char* icon;  // key in the shared image list (ToolbarImages)
};

struct KeyedButton {
    const char* key;
    const char* caption;
    const char* tooltip;
    const char* icon;
};

// An empty toolbar of the main window's style: captions under 24-pixel icons, fixed.
QToolBar* makeToolbar(QWidget* parent, const char* name);

// The same with its buttons, sized to them; the caller places it.
QToolBar* makeToolbar(QWidget* parent, const char* name, std::initializer_list<ToolbarButton> buttons,
                      std::function<void(int)> onClick);

// Adds the buttons in order; a click on button k runs onClick(k).
void addToolbarButtons(QToolBar* toolbar, std::span<const ToolbarButton> buttons, std::function<void(int)> onClick);
// Adds the buttons in order; a click runs onClick(key).
void addKeyedButtons(QToolBar* toolbar, std::span<const KeyedButton> buttons,
                     std::function<void(const QString& key)> onClick);

// The toolbar of a main-window tab, at its top left (10 twips from the left edge).
QToolBar* makeTabToolbar(QWidget* tab, const char* name, std::span<const ToolbarButton> buttons,
                         std::function<void(int)> onClick);

}  // namespace qv::ui
