/*
 * Adds one action per keyed button to an existing toolbar, with its icon, caption and tooltip,
 * named after the toolbar and key, and sends that key to onClick when triggered.
 */
#include "ui/kit/KeyedToolbar.h"

#include "ui/shell/ToolbarImages.h"

#include <QAction>
#include <QToolBar>

namespace qv::ui {

void addKeyedButtons(QToolBar* bar, std::initializer_list<KeyedButton> buttons,
                     const std::function<void(const QString& key)>& onClick) {
    for (const KeyedButton& b : buttons) {
        QAction* action = bar->addAction(ToolbarImages::icon(b.image), QString::fromUtf8(b.caption));
        const QString key = QString::fromUtf8(b.key);
        action->setObjectName(bar->objectName() + "_" + key);
        action->setToolTip(QString::fromUtf8(b.tooltip));
        // Both the key and the handler are copied into each lambda, so each action reports its own
        // key.
        QObject::connect(action, &QAction::triggered, bar, [onClick, key] { onClick(key); });
    }
}

}  // namespace qv::ui
