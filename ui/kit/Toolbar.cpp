#include "ui/kit/Toolbar.h"

#include "ui/shell/ToolbarImages.h"

#include <QAction>

namespace qv::ui {

QToolBar* makeToolbar(QWidget* parent, const char* name, std::initializer_list<ToolButtonSpec> buttons,
                      std::function<void(int)> click) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(name);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setMovable(false);
    int position = 0;
    for (const ToolButtonSpec& b : buttons) {
        ++position;
        const QStringList& keys = ToolbarImages::keys();
        const QString key = b.picture >= 1 && b.picture <= keys.size() ? keys.at(b.picture - 1) : QString();
        QAction* action = toolbar->addAction(ToolbarImages::icon(key), QString::fromUtf8(b.caption));
        action->setObjectName(QString("%1_%2").arg(name).arg(position));
        action->setToolTip(QString::fromUtf8(b.tooltip));
        QObject::connect(action, &QAction::triggered, toolbar, [click, position] {
            if (click) click(position);
        });
    }
    toolbar->adjustSize();
    return toolbar;
}

}  // namespace qv::ui
