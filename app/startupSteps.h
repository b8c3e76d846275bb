#pragma once
// The program's start-up: the initialisation steps of every subsystem, in order.
#include "core/modMain.h"

#include <vector>

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps();

}  // namespace qv::app
