#pragma once
// The draw histories the benchmarks measure on: random draws of seven different
// numbers of 1..49 (the six sorted, then the complementary number), from a seed.
#include "core/draws/dbCombs.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace qv::bench {

inline std::vector<lotoComb> randomDraws(std::size_t count, std::mt19937::result_type seed) {
    std::mt19937 random(seed);
    std::vector<std::int16_t> balls(49);
    for (std::size_t i = 0; i < balls.size(); ++i) balls[i] = static_cast<std::int16_t>(i + 1);
    std::vector<lotoComb> draws(count);
    for (lotoComb& c : draws) {
        std::shuffle(balls.begin(), balls.end(), random);
        for (int k = 1; k <= 6; ++k) c.setNum(k, balls[static_cast<std::size_t>(k - 1)]);
        c.compl_ = balls[6];
        c.sort();
        c.updateSums();
    }
    return draws;
}

// Replaces the draws of db by `count` random draws, the first on `firstDay`, the
// next ones `dayStep` days apart.
inline void fillRandomHistory(dbCombs& db, std::size_t count, std::mt19937::result_type seed, double firstDay,
                              double dayStep = 1) {
    db.clear();
    const std::vector<lotoComb> draws = randomDraws(count, seed);
    for (std::size_t i = 0; i < draws.size(); ++i)
        db.Add(firstDay + dayStep * static_cast<double>(i), 1, draws[i], false);
}

}  // namespace qv::bench
