// Building a game from a selection: every combination of six of its numbers, or a
// count of distinct random grids.
#include "core/modMaths.h"
#include "core/parallel/parallelFor.h"
#include "core/selector.h"
#include "core/services/services.h"
#include "games/game.h"
#include "games/combinations.h"
#include "games/gameDef.h"

#include <chrono>
#include <cmath>
#include <random>
#include <unordered_set>

namespace qv {
namespace {

// Grids between two looks at the Cancel mark (a multiple of 50). A pass through the
// window system costs far more than building a grid; every 5000 grids the bar still
// moves a few thousand times a second.
constexpr std::int64_t kPollStep = 5000;

inline void order(std::array<std::int16_t, 6>& a, int i, int j) {
    const std::int16_t x = a[static_cast<std::size_t>(i)], y = a[static_cast<std::size_t>(j)];
    a[static_cast<std::size_t>(i)] = std::min(x, y);
    a[static_cast<std::size_t>(j)] = std::max(x, y);
}

// Sorts six numbers ascending (an optimal sorting network of 12 comparisons).
inline void sortSix(std::array<std::int16_t, 6>& a) {
    order(a, 1, 2), order(a, 4, 5), order(a, 0, 2), order(a, 3, 5), order(a, 0, 1), order(a, 3, 4);
    order(a, 1, 4), order(a, 0, 3), order(a, 2, 5), order(a, 1, 3), order(a, 2, 4), order(a, 2, 3);
}

inline gameComb sortedGrid(std::array<std::int16_t, 6> n) {
    sortSix(n);
    return gameComb::make(n, static_cast<std::int16_t>(n[0] + n[1] + n[2] + n[3] + n[4] + n[5]));
}

std::vector<std::int16_t> selectionOf(const selector& sel) {
    std::vector<std::int16_t> numbers;
    for (std::int16_t i = 1; i <= sel.nSelectedNbr(); ++i) numbers.push_back(sel.selectedNbr(i));
    return numbers;
}

}  // namespace

bool game::ComputeDefinedGame(const gameDef& def, const selector& sel) {
    return computeDefined(def, selectionOf(sel));
}

bool game::computeDefined(const gameDef& def, const std::vector<std::int16_t>& s) {
    if (def.nSelect() != static_cast<std::int64_t>(s.size())) {
        showError(3101, {std::to_string(def.nSelect())});
        return false;
    }
    // Position v stands for the v-th selected number. A loaded definition holds only
    // positions 1..nSelect; any other position gives no grid at all.
    std::vector<gameComb> built;
    built.reserve(def.grids().size());
    for (const gameComb& positions : def.grids()) {
        std::array<std::int16_t, 6> g{};
        for (std::size_t t = 0; t < 6; ++t) {
            const std::int16_t v = positions.numbers()[t];
            if (v < 1 || static_cast<std::size_t>(v) > s.size()) return false;
            g[t] = s[static_cast<std::size_t>(v - 1)];
        }
        built.push_back(sortedGrid(g));
    }
    grids_.insert(grids_.end(), built.begin(), built.end());
    return true;
}

bool game::ComputeManualGame(const selector& sel) { return computeManual(selectionOf(sel)); }

bool game::ComputeRandomGame(std::int32_t nGrids, const selector& sel) {
    return computeRandom(nGrids, selectionOf(sel));
}

bool game::computeManual(const std::vector<std::int16_t>& s) {
    const int n = static_cast<int>(s.size());
    const std::int64_t total = n >= 6 ? modMaths::computeCnk(static_cast<std::int16_t>(n), 6) : 0;
    auto dialog = progress().open();
    dialog->setCaption("Calcul de jeu Manuel");
    dialog->setInfo("Calcul en cours en cours...");
    dialog->setBarVisible(ProgressBarId::Inner, false);
    dialog->setBarVisible(ProgressBarId::Main, true);
    dialog->setBarRange(ProgressBarId::Main, 1, static_cast<double>(std::max<std::int64_t>(total + 1, 2)));
    dialog->setCancelMark("0");

    if (total == 0) {
        dialog.reset();
        events().processEvents();
        return true;
    }
    // The grids go after the game's own; whatever stops the build (a cancel, a failure
    // going up) takes back only the grids of this computation. They are written by
    // place, in parallel, round after round; between rounds (a multiple of the poll
    // step of grids) the bar moves and the Cancel mark is read.
    Appending appending(grids_);
    const std::size_t before = appending.before();
    parallel::growForFill(grids_, before + static_cast<std::size_t>(total));
    gameComb* out = grids_.data() + before;
    const bool finished = combinations::forEachInParallel(
        n, 6, parallel::roundSize(total, kPollStep),
        [&](std::int64_t place, const combinations::Subset& idx) {
            std::array<std::int16_t, 6> g{};
            for (std::size_t t = 0; t < 6; ++t) g[t] = s[static_cast<std::size_t>(idx[t])];
            out[place] = sortedGrid(g);
        },
        [&](std::int64_t done) {
            if (done % kPollStep != 0) return true;
            events().processEvents();
            if (dialog->cancelMark() == "1") return false;
            dialog->setBarValue(ProgressBarId::Main, static_cast<double>(done));
            return true;
        });
    if (!finished) {
        dialog.reset();
        return false;
    }
    appending.keep();
    dialog.reset();
    events().processEvents();
    return true;
}

bool game::computeRandom(std::int32_t nGrids, const std::vector<std::int16_t>& s) {
    if (nGrids < 0) {
        showError(3102);
        return false;
    }
    const int n = static_cast<int>(s.size());
    const std::int32_t possible = n >= 6 ? modMaths::computeCnk(static_cast<std::int16_t>(n), 6) : 0;
    if (possible < nGrids) {
        showError(3103, {std::to_string(nGrids), std::to_string(n)});
        return false;
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // The grids of this call by combination index, one look-up a draw: a hash set for
    // a few grids, a bit per possible index (2 MB) for many.
    const bool manyGrids = nGrids > 65536;
    std::unordered_set<std::int32_t> drawn;
    std::vector<bool> drawnBits;
    if (manyGrids)
        drawnBits.assign(static_cast<std::size_t>(modMaths::computeCnk(50, 6)), false);
    else
        drawn.reserve(static_cast<std::size_t>(nGrids));
    auto isNew = [&](std::int32_t index) {
        if (!manyGrids || index < 0 || static_cast<std::size_t>(index) >= drawnBits.size())
            return drawn.insert(index).second;
        if (drawnBits[static_cast<std::size_t>(index)]) return false;
        drawnBits[static_cast<std::size_t>(index)] = true;
        return true;
    };
    grids_.reserve(grids_.size() + static_cast<std::size_t>(nGrids));
    // The set of drawn grids grows as it goes: should it run out of memory, the grids
    // of this call are taken back before the failure goes up.
    Appending appending(grids_);
    std::vector<std::int16_t> pool;
    std::int32_t added = 0;
    while (added < nGrids) {
        pool.assign(s.begin(), s.end());
        std::array<std::int16_t, 6> g{};
        for (std::size_t t = 0; t < 6; ++t) {
            const auto m = static_cast<double>(pool.size());
            // A single-precision value in [0, 1); the place rounds half to even.
            const float x = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
            const auto r = static_cast<std::size_t>(std::nearbyint(static_cast<double>(x) * (m - 1) + 1));
            g[t] = pool[r - 1];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r - 1));
        }
        const gameComb grid = sortedGrid(g);
        if (!isNew(modMaths::combToIndex(grid, 6))) continue;
        grids_.push_back(grid);
        ++added;
    }
    appending.keep();
    return true;
}

}  // namespace qv
