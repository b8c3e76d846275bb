// The printing settings are read by their own start-up step, after the binomial table
// and the game definitions, right before the grid price settings.
#include "app/startupSteps.h"
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

TEST(PrintingStartupTest, StepReadsThePrintingSettings) {
    const auto steps = app::startupSteps();
    const auto step = std::find_if(steps.begin(), steps.end(), [](const modMain::StartupStep& s) {
        return s.logLine == "modMain.Main: Initialisation des paramètres d'impression";
    });
    ASSERT_NE(step, steps.end());
    ASSERT_NE(step, steps.begin());
    EXPECT_EQ(steps.front().logLine, "modMain.Main: Précalcul des Cnk");
    ASSERT_NE(std::next(step), steps.end());
    EXPECT_EQ(std::next(step)->logLine, "modMain.Main: Initialisation des paramètres de grille");
    EXPECT_TRUE(step->eventsBefore);

    test::FakeServices fakes;
    fakes.printers.installed = {"Laser", "pdf"};
    test::TempFolder folder;
    folder.write("quorvante.ini", "[impression]\r\nimprimante=PDF\r\nDirection=bas\r\n");
    setProgramFolder(folder.path());
    step->action();
    EXPECT_EQ(modPrinter::settings().printDirection, 3);
    EXPECT_EQ(modPrinter::settings().currentPrinter, "pdf");
}

}  // namespace
}  // namespace qv
