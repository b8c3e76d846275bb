// The main window's menu entries reach the printing service and the help viewer.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "core/services/help.h"
#include "support/FakeServices.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"
#include "ui/windows/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>

namespace qv::ui {
namespace {

// Tests that three main-window menu entries reach their services: the canvas entry prints a
// calibration page on the fake printers, the printer entry opens one printer dialog, and help asks
// a recording viewer for the program folder's help file. The fixture sets a temporary program
// folder and a default PDF printer, scopes services whose help viewer is the recorder, and
// releases the printer after each test.
class RecordingHelp final : public HelpViewer {
public:
    // Records each target and reports success, ignoring the command and the number.
    bool showHelp(const std::string& target, HelpCommand, std::int32_t) override {
        targets.push_back(target);
        return true;
    }
    std::vector<std::string> targets;
};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        curAppInfo().init("d", "a", "c", 2003);
        fakes.printers.installed = {"pdf"};
        fakes.printers.defaultName = "pdf";
        Services withHelp = installedServices();
        withHelp.help = &help;
        helpScope.emplace(withHelp);
    }
    void TearDown() override { modPrinter::releasePrinter(); }
    void trigger(const char* name) {
        auto* action = window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        // A disabled action's trigger does nothing, so this check tells a disabled entry apart
        // from a wrong service call.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    test::TempFolder folder;
    test::FakeServices fakes;
    RecordingHelp help;
    std::optional<ScopedServices> helpScope;
    frmMain window;
};

TEST_F(MainMenuTest, PrintCanvasPrintsTheCalibrationPage) {
    trigger("mnuPrintCanvas");
    ASSERT_NE(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(fakes.printers.lastCanvas->all("text").front().text, "Haut de la grille ici");
}

TEST_F(MainMenuTest, PrinterSettingsOpenThePrinterDialog) {
    trigger("mnuPrinter");
    EXPECT_EQ(fakes.printers.views.size(), 1u);
}

TEST_F(MainMenuTest, HelpOpensTheProgramsHelpFile) {
    trigger("mnuHelp");
    ASSERT_EQ(help.targets.size(), 1u);
    EXPECT_EQ(help.targets[0], folder.path() + "/quorvante.chm>DefaultWindow");
}

}  // namespace
}  // namespace qv::ui
