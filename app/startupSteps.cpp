#include "app/startupSteps.h"

#include "core/modMaths.h"
#include "core/printing/modPrinter.h"

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps() {
    return {
        {"modMain.Main: Précalcul des Cnk", true, [] { modMaths::initCnk(); }},
        {"modMain.Main: Initialisation des paramètres d'impression", true, [] { modPrinter::initPrinter(); }},
    };
}

}  // namespace qv::app
