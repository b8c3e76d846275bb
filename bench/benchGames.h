#pragma once
// The games the benchmarks measure on, built once a program.
#include "core/modMaths.h"
#include "games/game.h"

#include <cstdint>
#include <vector>

namespace qv::bench {

inline std::vector<std::int16_t> allNumbers() {
    std::vector<std::int16_t> s;
    for (std::int16_t n = 1; n <= 49; ++n) s.push_back(n);
    return s;
}

// Every combination of the 49 numbers: 13,983,816 grids.
inline const game& everyCombination() {
    static const game g = [] {
        modMaths::initCnk();
        game r;
        r.computeManual(allNumbers());
        return r;
    }();
    return g;
}

// A million random grids.
inline const game& millionGrids() {
    static const game g = [] {
        modMaths::initCnk();
        game r;
        r.computeRandom(1'000'000, allNumbers());
        return r;
    }();
    return g;
}

}  // namespace qv::bench
