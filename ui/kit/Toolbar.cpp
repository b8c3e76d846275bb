/*
 * Builds the windows' toolbars. makeToolbar gives an empty, fixed toolbar, and addToolbarButtons
 * or addKeyedButtons fill it through addButton. addButton names each action from the toolbar's
 * object name, so that name has to be set before any button is added. Each click reaches the
 * caller's handler through runCommand. A toolbar is sized with adjustSize only once its buttons
 * are in.
 */
#include "ui/kit/Toolbar.h"

#include "core/errors.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/shell/twips.h"

#include <QAction>

namespace qv::ui {
namespace {

QAction* addButton(QToolBar* toolbar, const char* caption, const char* tooltip, const char* icon,
                   const QString& nameSuffix) {
    QAction* action = toolbar->addAction(ToolbarImages::icon(QString::fromUtf8(icon)), QString::fromUtf8(caption));
    // Reads the object name that makeToolbar set, so "tbarDB" with suffix 3 gives "tbarDB_3".
    action->setObjectName(toolbar->objectName() + "_" + nameSuffix);
    action->setToolTip(QString::fromUtf8(tooltip));
    return action;
}

}  // namespace

QToolBar* makeToolbar(QWidget* parent, const char* name) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(name);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(ToolbarImages::iconSize(24));
    toolbar->setMovable(false);
    return toolbar;
}

QToolBar* makeToolbar(QWidget* parent, const char* name, std::initializer_list<ToolbarButton> buttons,
                      std::function<void(int)> onClick) {
    QToolBar* toolbar = makeToolbar(parent, name);
    // The span only views the initializer list's elements, which stay alive for this call.
    addToolbarButtons(toolbar, std::span(buttons.begin(), buttons.size()), std::move(onClick));
    toolbar->adjustSize();
    return toolbar;
}

void addToolbarButtons(QToolBar* toolbar, std::span<const ToolbarButton> buttons, std::function<void(int)> onClick) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        QAction* action =
            addButton(toolbar, buttons[i].caption, buttons[i].tooltip, buttons[i].icon, QString::number(position));
        // The handler is copied into each connection. An empty handler makes the click do nothing;
        // otherwise the call runs inside runCommand.
        QObject::connect(action, &QAction::triggered, toolbar, [onClick, position] {
            if (onClick) runCommand([&] { onClick(position); });
        });
    }
}

void addKeyedButtons(QToolBar* toolbar, std::span<const KeyedButton> buttons,
                     std::function<void(const QString& key)> onClick) {
    for (const KeyedButton& b : buttons) {
        const QString key = QString::fromUtf8(b.key);
        QAction* action = addButton(toolbar, b.caption, b.tooltip, b.icon, key);
        QObject::connect(action, &QAction::triggered, toolbar, [onClick, key] {
            // The same guard as for positioned buttons, with the key copied into the lambda.
            if (onClick) runCommand([&] { onClick(key); });
        });
    }
}

QToolBar* makeTabToolbar(QWidget* tab, const char* name, std::span<const ToolbarButton> buttons,
                         std::function<void(int)> onClick) {
    QToolBar* toolbar = makeToolbar(tab, name);
    addToolbarButtons(toolbar, buttons, std::move(onClick));
    // Placed 10 twips in from the left at the tab's top, then sized to its buttons.
    toolbar->move(tw(10), 0);
    toolbar->adjustSize();
    return toolbar;
}

}  // namespace qv::ui
