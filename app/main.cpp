// quorvante: start-up, then the window system's message loop.
#include "app/startCheck.h"
#include "app/startupSteps.h"
#include "core/appState.h"
#include "core/platform/files.h"
#include "ui/services/QtServices.h"
#include "ui/services/QtTranslations.h"
#include "ui/shell/displayScale.h"
#include "ui/windows/frmMain.h"

#include <QApplication>

#include <memory>
#include <string>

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
    if (!qv::modMain::Main(startup)) return 1;
    return QApplication::exec();
}
