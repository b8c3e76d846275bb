#pragma once
// The set-up of the games windows' tests: that of the game definitions' tests (a
// program folder of their own, the identity, recording fakes), the built-in systems
// loaded, and the current and composed games emptied.
#include "games/game.h"
#include "games/gamesFixture.h"
#include "games/modGame.h"

namespace qv::test {

class GamesWindowFixture : public GamesFixture {
protected:
    GamesWindowFixture() {
        modGame::initGames();
        currentGame().clear();
        composedGame().clear();
    }
    ~GamesWindowFixture() override {
        currentGame().clear();
        composedGame().clear();
        modGame::initGames();
    }
};

}  // namespace qv::test
