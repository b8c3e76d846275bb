// quorvante: start-up, then the window system's message loop.
#include "app/startCheck.h"
#include "app/startupSteps.h"
#include "core/appState.h"
#include "core/platform/files.h"
#include "ui/printing/printServer.h"
#include "ui/services/QtServices.h"
#include "ui/services/QtTranslations.h"
#include "ui/shell/displayScale.h"
#include "ui/windows/frmMain.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The program's status at its end. A question to the print server given up at its
// deadline may still run on its thread inside the print system's libraries (a name
// look-up, an encryption handshake); their clean-up at exit would pull their state away
// under it, so the process then ends without running that clean-up. Every file of the
// program is closed by then (each command saves and closes its own), so nothing is lost.
int ending(int status) {
    if (qv::ui::printServer::givenUpQuestionsRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    qv::files::ignoreFileSizeSignal();
    QApplication application(argc, argv);
    qv::ui::takeDisplayScale();
    qv::ui::installQtTranslations(application);
    qv::ui::QtServices services;
    qv::app::StartCheck startCheck;

    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += std::string(i > 1 ? " " : "") + argv[i];

    std::unique_ptr<qv::ui::frmMain> mainWindow;
    qv::modMain::Startup startup;
    startup.commandLine = commandLine;
    startup.programFolder = qv::executableFolder();
    startup.steps = qv::app::startupSteps();
    startup.pointDataFiles = qv::app::pointDataFiles;
    startup.showMainWindow = [&] {
        mainWindow = std::make_unique<qv::ui::frmMain>();
        mainWindow->show();
        startCheck.mainWindowShown();
    };
    if (!qv::modMain::Main(startup)) return ending(1);
    return ending(QApplication::exec());
}
