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

}  // namespace
}  // namespace qv
