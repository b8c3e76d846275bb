#include "app/startupSteps.h"

#include "core/appState.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The steps run in the order of the start-up table and build the game definitions.
TEST(StartupSteps, BuildTheGameDefinitionsAfterTheBinomialTable) {
    test::TempFolder folder;
    test::FakeServices fakes;
    setProgramFolder(folder.path());
    std::vector<std::string> lines;
    for (const auto& step : app::startupSteps()) {
        lines.push_back(step.logLine);
        EXPECT_TRUE(step.eventsBefore);
        step.action();
    }
    setProgramFolder(".");
    const std::vector<std::string> expected = {
        "modMain.Main: Précalcul des Cnk",
        "modMain.Main: Initialisation des types de jeu",
        "modMain.Main: Chargement des jeux réduits utilisateur",
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
    EXPECT_EQ(modGame::nReducedGames(), 9);
    EXPECT_EQ(modGame::nFixedGames(), 1);
}

}  // namespace
}  // namespace qv
