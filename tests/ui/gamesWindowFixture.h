#pragma once
// The set-up of the games windows' tests: a program folder of their own (settings
// file and ".gam" files), the identity, the built-in systems and recording fakes.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "games/game.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv::test {

class GamesWindowFixture : public ::testing::Test {
protected:
    GamesWindowFixture() {
        modMaths::initCnk();
        curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
        setProgramFolder(folder.path());
        curFolder() = folder.path();
        modGame::initGames();
        currentGame().clear();
        composedGame().clear();
    }
    ~GamesWindowFixture() override {
        currentGame().clear();
        composedGame().clear();
        modGame::initGames();
        setProgramFolder(".");
    }

    TempFolder folder;
    FakeServices fakes;
};

}  // namespace qv::test
