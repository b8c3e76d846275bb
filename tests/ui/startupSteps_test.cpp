// The start-up steps of the grid price, the draw database and the default payout table.
#include "app/startupSteps.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/gridConfig.h"
#include "core/modMain.h"
#include "core/payout/rapport.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {
namespace {

TEST(StartupSteps, GridPriceDrawDatabaseAndPayoutTableComeInTheirOrder) {
    std::vector<std::string> lines;
    for (const auto& step : app::startupSteps()) lines.push_back(step.logLine);
    const std::vector<std::string> ours = {
        "modMain.Main: Initialisation des paramètres de grille",
        "modMain.Main: Chargement en mémoire de la base de données des tirages",
        "modMain.Main: Chargement du fichier de rapport par défaut",
    };
    auto at = lines.begin();
    for (const auto& line : ours) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << line;
    }
}

TEST(StartupSteps, AFirstStartCreatesTheDrawDatabaseAndReportsTheMissingPayoutFile) {
    TempFolder folder;
    FakeServices services;
    modMain::Startup startup;
    startup.programFolder = folder.path();
    startup.steps = app::startupSteps();
    startup.pointDataFiles = app::pointDataFiles;
    ASSERT_TRUE(modMain::Main(startup));
    EXPECT_EQ(drawDB().dbFile().fullName(), folder.file("tirages.dbl"));
    EXPECT_EQ(folder.read("tirages.dbl").size(), 86u);
    EXPECT_EQ(drawDB().Count(), 0);
    EXPECT_EQ(curGridConfig().monneyUnit(), "euro");
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante: Erreur N° 4204");
    EXPECT_EQ(curRapport().Value(0), 0.0f);
}

}  // namespace
}  // namespace qv::test
