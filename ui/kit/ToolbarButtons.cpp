/*
 * Sets an existing toolbar to captions under 24-pixel icons and adds one action per button. Each
 * action is named from the toolbar's name and its 1-based position, and a click calls onClick with
 * that position.
 */
#include "ui/kit/ToolbarButtons.h"

#include "ui/shell/ToolbarImages.h"

#include <QAction>
#include <QToolBar>

namespace qv::ui {

void addToolbarButtons(QToolBar* toolbar, std::span<const ToolbarButton> buttons, std::function<void(int)> onClick) {
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(24, 24));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        QAction* action =
            toolbar->addAction(ToolbarImages::icon(buttons[i].icon), QString::fromUtf8(buttons[i].caption));
        action->setObjectName(toolbar->objectName() + QString("_%1").arg(position));
        action->setToolTip(QString::fromUtf8(buttons[i].tooltip));
        // onClick is called without a check, so it must hold a target.
        QObject::connect(action, &QAction::triggered, toolbar, [onClick, position] { onClick(position); });
    }
}

}  // namespace qv::ui
