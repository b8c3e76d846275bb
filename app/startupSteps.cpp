#include "app/startupSteps.h"

#include "core/modMaths.h"
#include "games/modGame.h"

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps() {
    return {
        {"modMain.Main: Précalcul des Cnk", true, [] { modMaths::initCnk(); }},
        {"modMain.Main: Initialisation des types de jeu", true, [] { modGame::initGames(); }},
        {"modMain.Main: Chargement des jeux réduits utilisateur", true, [] { modGame::loadGameDefs(); }},
    };
}

}  // namespace qv::app
