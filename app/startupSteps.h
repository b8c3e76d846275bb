#pragma once
// The program's start-up: the initialisation steps of every subsystem, in order.
#include "core/modMain.h"

#include <vector>

namespace qv::app {

std::vector<modMain::StartupStep> startupSteps();
// Points the program-wide data files at the program's folder (the draw database at "tirages.dbl").
void pointDataFiles();

}  // namespace qv::app
