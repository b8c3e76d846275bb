#pragma once
// The ten game definitions written into the program: their labels, counts and grid
// texts ("01 / 02 / 03 / 04 / 05 / 06").
#include <cstdint>
#include <span>
#include <vector>

namespace qv::modGame {

struct builtinDef {
    const char* label;
    std::int16_t nSelect, nCond, nWin, nFixed;
    std::int32_t gridCount;  // the count the label announces
    std::vector<const char*> grids;
};

// Nine reduced systems, in list order.
const std::vector<builtinDef>& builtinReducedDefs();
// The one system with fixed numbers.
const std::vector<builtinDef>& builtinFixedDefs();

}  // namespace qv::modGame
