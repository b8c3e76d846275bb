/*
 * Helpers that build grids, whole games and draws from plain arrays of six numbers, and a progress
 * bar that records what it is set to.
 */
#pragma once
// Small helpers shared by the games suites.
#include "core/gameComb.h"
#include "core/lotoComb.h"
#include "games/game.h"
#include "support/Identity.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace qv::test {

// The sum is derived from the six numbers, so {1, 2, 3, 4, 5, 6} gets 21.
inline gameComb grid(std::array<std::int16_t, 6> n) {
    return gameComb::make(n, static_cast<std::int16_t>(n[0] + n[1] + n[2] + n[3] + n[4] + n[5]));
}

// Grids are added in list order, so the first array becomes item 1.
inline game gameOf(std::initializer_list<std::array<std::int16_t, 6>> grids) {
    game g;
    for (const auto& n : grids) g.Add(grid(n));
    return g;
}

inline lotoComb draw(std::array<std::int16_t, 6> n, std::int16_t compl_) {
    lotoComb d;
    // Places 1 to 6 take array indexes 0 to 5.
    for (int i = 1; i <= 6; ++i) d.setNum(i, n[static_cast<std::size_t>(i - 1)]);
    d.compl_ = compl_;
    // updateSums runs last, after every number and compl_ have been set.
    d.updateSums();
    return d;
}

// A bar that records what it was set to.
class RecordingBar final : public ProgressBar {
public:
    void setMin(float v) override { min = v; }
    void setMax(float v) override { max = v; }
    // Each value is appended, so tests can check the whole sequence, while min and max keep only
    // the last setting.
    void setValue(float v) override { values.push_back(v); }
    float min = 0, max = 0;
    std::vector<float> values;
};

}  // namespace qv::test
