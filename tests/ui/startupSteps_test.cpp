// The start-up steps: their order, and a first start in an empty folder.
#include "app/startupSteps.h"
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/debugLog.h"
#include "core/platform/cp1252.h"
#include "core/draws/dbCombs.h"
#include "core/gridConfig.h"
#include "core/modMain.h"
#include "core/platform/files.h"
#include "core/payout/rapport.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace qv::test {
namespace {

// Every step, with its log line and whether pending events run before its action.
TEST(StartupSteps, RunInTheirFixedOrder) {
    std::vector<std::pair<std::string, bool>> steps;
    for (const auto& step : app::startupSteps()) steps.emplace_back(step.logLine, step.eventsBefore);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"modMain.Main: Précalcul des Cnk", true},
        {"modMain.Main: Initialisation des types de statistique", true},
        {"modMain.Main: Initialisation des paramètres graphiques des statistiques", true},
        {"modMain.Main: Initialisation des types de jeu", true},
        {"modMain.Main: Chargement des jeux réduits utilisateur", true},
        {"modMain.Main: Initialisation des paramètres d'impression", true},
        {"modMain.Main: Initialisation des paramètres de grille", true},
        {"modMain.Main: Chargement en mémoire de la base de données des tirages", true},
        {"modMain.Main: Chargement du fichier de rapport par défaut", true},
        {"modMain.Main: Initialisation des éliminateurs", false},
        {"modMain.Main: Initialisation des pronostiques", false},
    };
    EXPECT_EQ(steps, expected);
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
    EXPECT_EQ(modGame::nReducedGames(), 9);
    EXPECT_EQ(modGame::nFixedGames(), 1);
    EXPECT_EQ(curGridConfig().monneyUnit(), "euro");
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante: Erreur N° 4204");
    EXPECT_EQ(curRapport().Value(0), 0.0f);
}

// A draw database too large for memory does not stop the start-up: it is refused with
// the out-of-memory error, the file untouched, and the steps after it run.
TEST(StartupSteps, ADrawDatabaseTooLargeForMemoryIsRefusedAndTheStartGoesOn) {
    TempFolder folder;
    FakeServices services;
    const std::string database = folder.write("tirages.dbl", std::string(86 + 128 * 3, '\0'));
    files::setReadHook([database](const std::string& path) -> int {
        if (path == database) throw std::bad_alloc();
        return 0;
    });
    modMain::Startup startup;
    startup.programFolder = folder.path();
    startup.steps = app::startupSteps();
    startup.pointDataFiles = app::pointDataFiles;
    const bool started = modMain::Main(startup);
    files::setReadHook(nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(drawDB().Count(), 0);
    EXPECT_EQ(folder.read("tirages.dbl"), std::string(86 + 128 * 3, '\0'));
    ASSERT_EQ(services.messages.shown.size(), 2u);  // then the missing payout file, a later step
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante Erreur système N° 7");
    EXPECT_EQ(services.messages.shown[0].text.rfind("Mémoire insuffisante\r\n", 0), 0u);
    EXPECT_EQ(services.messages.shown[1].title, "Quorvante: Erreur N° 4204");
    files::remove(database);
    drawDB().load();  // no refused file left for the other tests
}

// A fresh build puts a new "defrapp.rap" beside the program: the first start then
// shows no box and its debug log ends with the closing line.
TEST(StartupSteps, AFirstStartWithTheBuildsPayoutTableShowsNoBox) {
    TempFolder folder;
    FakeServices services;
    test::initIdentity();  // as the build tool
    ASSERT_TRUE(createNewPayoutFile(folder.file("defrapp.rap")));
    modMain::Startup startup;
    startup.commandLine = "-debug";
    startup.programFolder = folder.path();
    startup.steps = app::startupSteps();
    startup.pointDataFiles = app::pointDataFiles;
    ASSERT_TRUE(modMain::Main(startup));
    debugLog().close();
    EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
    EXPECT_EQ(curRapport().label(10), "6 numéros");
    const std::string log = folder.read("quorvante.log");
    const std::string closing = cp1252::fromUtf8("\r\nmodMain.Main: *** Initialisations terminées ***\r\n\r\n");
    ASSERT_GE(log.size(), closing.size());
    EXPECT_EQ(log.substr(log.size() - closing.size()), closing);
}

}  // namespace
}  // namespace qv::test
