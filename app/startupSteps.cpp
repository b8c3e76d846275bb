#include "app/startupSteps.h"

#include "core/modMaths.h"

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps() {
    return {
        {"modMain.Main: Précalcul des Cnk", true, [] { modMaths::initCnk(); }},
    };
}

}  // namespace qv::app
