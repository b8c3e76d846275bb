#include "ui/windows/frmMain.h"

#include "core/appInfo.h"
#include "core/debugLog.h"
#include "core/services/services.h"

#include <QApplication>
#include <QCloseEvent>

namespace qv::ui {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromStdString(curAppInfo().fullName));
    resize(1000, 720);
}

bool frmMain::confirmExit() {
    return messages().messageBox("Etes-vous sûr de vouloir quitter " + curAppInfo().name + "?", curAppInfo().name,
                                 MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->close();
    debugLog().close();
    event->accept();
}

}  // namespace qv::ui
