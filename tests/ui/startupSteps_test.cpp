// The start-up steps: their order, and a first start in an empty folder.
#include "app/startupSteps.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/gridConfig.h"
#include "core/modMain.h"
#include "core/payout/rapport.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {
namespace {

// The steps run in the order of the start-up table and build the game definitions.
TEST(StartupSteps, BuildTheGameDefinitionsAfterTheBinomialTable) {
    TempFolder folder;
    FakeServices fakes;
    setProgramFolder(folder.path());
    std::vector<std::string> lines;
    for (const auto& step : app::startupSteps()) {
        lines.push_back(step.logLine);
        // Only the eliminators and the predictions let events run after their action.
        const bool after = step.logLine.find("éliminateurs") != std::string::npos ||
                           step.logLine.find("pronostiques") != std::string::npos;
        EXPECT_EQ(step.eventsBefore, !after) << step.logLine;
        step.action();
    }
    setProgramFolder(".");
    const std::vector<std::string> expected = {
        "modMain.Main: Précalcul des Cnk",
        "modMain.Main: Initialisation des types de statistique",
        "modMain.Main: Initialisation des paramètres graphiques des statistiques",
        "modMain.Main: Initialisation des types de jeu",
        "modMain.Main: Chargement des jeux réduits utilisateur",
        "modMain.Main: Initialisation des paramètres d'impression",
        "modMain.Main: Initialisation des paramètres de grille",
        "modMain.Main: Chargement en mémoire de la base de données des tirages",
        "modMain.Main: Chargement du fichier de rapport par défaut",
        "modMain.Main: Initialisation des pronostiques",
    };
    // The table's steps come in this order (steps of other subsystems may stand between them).
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    EXPECT_EQ(next, expected.size()) << "missing or out of order: " << (next < expected.size() ? expected[next] : "");
    EXPECT_EQ(modGame::nReducedGames(), 9);
    EXPECT_EQ(modGame::nFixedGames(), 1);
}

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
