/*
 * Builds a tab's toolbar as a child of the tab, with captions under 24-pixel icons. Each button
 * gets an action named from the toolbar name and its 1-based position, and the bar is placed 10
 * twips from the tab's left edge.
 */
#include "ui/kit/TabToolbar.h"

#include "ui/shell/ToolbarImages.h"
#include "ui/shell/twips.h"

#include <QAction>

namespace qv::ui {

QToolBar* makeTabToolbar(QWidget* tab, const char* name, std::span<const ToolbarButton> buttons,
                         std::function<void(int)> onClick) {
    auto* bar = new QToolBar(tab);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        QAction* action = bar->addAction(ToolbarImages::icon(buttons[i].icon), QString::fromUtf8(buttons[i].caption));
        action->setObjectName(QString("%1_%2").arg(name).arg(position));
        action->setToolTip(QString::fromUtf8(buttons[i].tooltip));
        QObject::connect(action, &QAction::triggered, bar, [onClick, position] { onClick(position); });
    }
    bar->move(tw(10), 0);
    // Sized only after every button is in, so the bar fits them all.
    bar->adjustSize();
    return bar;
}

}  // namespace qv::ui
