/*
 * Builds the start-up as an ordered vector of steps, each holding a text, a flag and a function
 * that initialises one subsystem. modMain's start-up receives the vector in this order, so a step
 * placed earlier runs earlier. pointDataFiles only names the draw database's folder and file; it
 * reads nothing.
 */
#include "app/startupSteps.h"

#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/gridConfig.h"
#include "core/modMaths.h"
#include "core/payout/rapport.h"
#include "core/printing/modPrinter.h"
#include "games/eliminators.h"
#include "games/modGame.h"
#include "statistics/graphParam.h"
#include "statistics/modStats.h"
#include "statistics/pronostics.h"

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps() {
    // Every step carries true as its flag except the last two, the eliminators and the pronostics,
    // which carry false.
    return {
        {"modMain.Main: Précalcul des Cnk", true, [] { modMaths::initCnk(); }},
        {"modMain.Main: Initialisation des types de statistique", true, [] { modStats::initStatTypes(); }},
        {"modMain.Main: Initialisation des paramètres graphiques des statistiques", true,
         [] { modStats::initGraphParam(); }},
        {"modMain.Main: Initialisation des types de jeu", true, [] { modGame::initGames(); }},
        {"modMain.Main: Chargement des jeux réduits utilisateur", true, [] { modGame::loadGameDefs(); }},
        {"modMain.Main: Initialisation des paramètres d'impression", true, [] { modPrinter::initPrinter(); }},
        {"modMain.Main: Initialisation des paramètres de grille", true, [] { curGridConfig().load(); }},
        {"modMain.Main: Chargement en mémoire de la base de données des tirages", true, [] { drawDB().load(); }},
        {"modMain.Main: Chargement du fichier de rapport par défaut", true, [] { curRapport().loadDefFile(); }},
        {"modMain.Main: Initialisation des éliminateurs", false, [] { curEliminators().init(); }},
        {"modMain.Main: Initialisation des pronostiques", false, [] { modMain::initPronos(); }},
    };
}

// Sets the folder and name that the draw database's load, one of the start-up steps, reads from;
// curFolder() gives the folder.
void pointDataFiles() {
    drawDB().dbFile().setPath(curFolder());
    drawDB().dbFile().setName("tirages.dbl");
}

}  // namespace qv::app
