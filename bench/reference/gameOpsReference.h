#pragma once
// The former one-core loops of building every combination and of loading a game
// file, kept only as the benchmarks' references (same grids).
#include "core/gameComb.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::gameOpsReference {

// Every combination of six of the selected numbers, grid after grid (grids grown one
// by one into a reserved list, as the game did).
std::vector<gameComb> everyCombination(const std::vector<std::int16_t>& selection);

// The grids of a game file read piece after piece with fread and turned into grids
// one by one (header and size checks left out: the file is the benchmark's own).
std::vector<gameComb> load(const std::string& fullName);

}  // namespace qv::gameOpsReference
