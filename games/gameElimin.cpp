// Grid elimination: each eliminator switched on marks the grids it rejects; the
// marked grids then go, the kept ones staying in their order.
#include "buildinfo.h"
#include "core/parallel/parallelFor.h"
#include "core/services/services.h"
#include "games/eliminators.h"
#include "games/game.h"

#include <algorithm>

namespace qv {
namespace {

// Grids between two moves of the bar and passes through the window system (a
// multiple of 50, the grids being filtered at millions a second).
constexpr std::size_t kPollStep = 5000;
// Moves of the bar in each pass over the game (a test, the packing of the kept
// grids). A pass takes a tenth of a second on one core for the biggest game (every
// combination of 49 numbers), so a few moves keep the window lively. The rounds in
// which the cores share a test's grids are sized by forGrowingRounds, not by this.
constexpr std::int64_t kBarMovesPerPass = 8;

using Marks = std::vector<std::uint8_t>;
using Test = bool (*)(const gameComb&, const eliminator&);

// Group of a number for eliminators 1 (d = 10) and 2 (d = 8); numbers outside 1..49
// belong to no group.
template <int D>
bool groupCount(const gameComb& g, const eliminator& e) {
    std::array<std::int16_t, 8> count{};
    for (const std::int16_t n : g.numbers()) {
        if (n < 1 || n > 49) continue;
        if (++count[static_cast<std::size_t>(n / D)] >= e.Value) return true;
    }
    return false;
}

bool minSum(const gameComb& g, const eliminator& e) { return g.sum <= e.Value; }
bool maxSum(const gameComb& g, const eliminator& e) { return g.sum >= e.Value; }

template <int Rest>
bool parity(const gameComb& g, const eliminator& e) {
    int count = 0;
    for (const std::int16_t n : g.numbers()) count += (n % 2 == Rest) ? 1 : 0;
    return count >= e.Value;
}

bool consecutive(const gameComb& g, const eliminator& e) {
    int run = 0;
    const auto& n = g.numbers();
    for (std::size_t t = 0; t + 1 < 6; ++t) {
        if (n[t + 1] - n[t] == 1) {
            if (++run >= e.Value) return true;
        } else {
            run = 0;
        }
    }
    return false;
}

bool listed(const gameComb& g, const eliminator& e) {
    for (const std::int16_t n : g.numbers()) {
        if (n >= 1 && n <= 49 && e.flags()[static_cast<std::size_t>(n - 1)] != 0) return true;
    }
    return false;
}

// The text each eliminator shows while it runs: before and after its value (no value
// when `after` is null). The sum tests (3 and 4) run on marked grids too.
struct Filter {
    const char* before;
    const char* after;
};

const std::array<Filter, 8> kFilters = {{
    {"Combinaisons contenant plus de ", " numéros de la même dizaine."},
    {"Combinaisons contenant plus de ", " numéros de la même septaine."},
    {"Combinaisons dont la somme des numéros est inférieure à ", ""},
    {"Combinaisons dont la somme des numéros est supérieure à ", ""},
    {"Combinaisons contenant au moins ", " numéros pairs"},
    {"Combinaisons contenant au moins ", " numéros impairs"},
    {"Combinaisons contenant au moins ", " numéros consécutifs"},
    {"Combinaisons contenant au moins l'un des numéros de la liste définie", nullptr},
}};

// One eliminator over the game; the test is a template argument so that it is
// compiled into the loop.
template <Test T>
void runTest(bool marksAll, const eliminator& e, const std::vector<gameComb>& grids, Marks& marks,
             ProgressDialog& dialog) {
    dialog.setBarRange(ProgressBarId::Main, 1, static_cast<double>(grids.size() + 1));
    dialog.setBarValue(ProgressBarId::Main, 1);
    // The grids are shared among the cores in rounds that forGrowingRounds sizes (each
    // grid's mark is its own); at every step of the bar's, after the round holding it,
    // the bar moves and pending events run.
    const auto n = static_cast<std::int64_t>(grids.size());
    parallel::forGrowingRounds(
        n, parallel::roundSize(n, kPollStep, kBarMovesPerPass),
        [&](std::int64_t first, std::int64_t last) {
            for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(last); ++i) {
                if ((marksAll || !marks[i]) && T(grids[i], e)) marks[i] = 1;
            }
        },
        [&](std::int64_t done) {
            if (done % static_cast<std::int64_t>(kPollStep) == 0) {
                dialog.setBarValue(ProgressBarId::Main, static_cast<double>(done));
                events().processEvents();
            }
            return true;
        });
}

void runFilter(int k, const eliminator& e, const std::vector<gameComb>& grids, Marks& marks, ProgressDialog& dialog) {
    switch (k) {
    case 1: runTest<groupCount<10>>(false, e, grids, marks, dialog); break;
    case 2: runTest<groupCount<8>>(false, e, grids, marks, dialog); break;
    case 3: runTest<minSum>(true, e, grids, marks, dialog); break;
    case 4: runTest<maxSum>(true, e, grids, marks, dialog); break;
    case 5: runTest<parity<0>>(false, e, grids, marks, dialog); break;
    case 6: runTest<parity<1>>(false, e, grids, marks, dialog); break;
    case 7: runTest<consecutive>(false, e, grids, marks, dialog); break;
    default: runTest<listed>(false, e, grids, marks, dialog); break;
    }
}

// Keeps the unmarked grids in their order, in place, and returns how many there are.
// The grids are cut into blocks; counting each block's kept grids gives every block
// the place where they go (never after where they are). A block may only be copied
// once every grid it lands on has been copied away, so the blocks go in runs: the
// blocks of a run all land before the run's first grid and copy on every core at
// once; a block that would land on grids of its own copies alone, front to back,
// each grid leaving before it is landed on. The more grids go, the longer the runs.
std::size_t packUnmarked(std::vector<gameComb>& grids, const Marks& marks, ProgressDialog& dialog) {
    constexpr std::int64_t kBlock = 16 * static_cast<std::int64_t>(kPollStep);
    const auto n = static_cast<std::int64_t>(grids.size());
    const std::int64_t blocks = (n + kBlock - 1) / kBlock;
    const auto begin = [&](std::int64_t b) { return static_cast<std::size_t>(b * kBlock); };
    const auto end = [&](std::int64_t b) { return static_cast<std::size_t>(std::min(n, (b + 1) * kBlock)); };

    // place[b]: where block b's first kept grid goes; place[blocks]: the grids kept.
    std::vector<std::size_t> place(static_cast<std::size_t>(blocks) + 1, 0);
    parallel::forChunks(blocks, 1, [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t b = first; b < last; ++b) {
            std::size_t kept = 0;
            for (std::size_t i = begin(b); i < end(b); ++i) kept += marks[i] == 0 ? 1 : 0;
            place[static_cast<std::size_t>(b) + 1] = kept;
        }
    });
    for (std::size_t b = 1; b < place.size(); ++b) place[b] += place[b - 1];

    const auto copyBlocks = [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t b = first; b < last; ++b) {
            std::size_t to = place[static_cast<std::size_t>(b)];
            for (std::size_t i = begin(b); i < end(b); ++i)
                if (!marks[i]) grids[to++] = grids[i];
        }
    };
    const std::int64_t pollBlocks = std::max<std::int64_t>(1, blocks / kBarMovesPerPass);
    std::int64_t polled = 0;
    for (std::int64_t b = 0; b < blocks;) {
        std::int64_t runEnd = b + 1;
        while (runEnd < blocks && place[static_cast<std::size_t>(runEnd) + 1] <= begin(b)) ++runEnd;
        if (runEnd - b > 1)
            parallel::forChunks(runEnd - b, 1, [&](std::int64_t first, std::int64_t last) { copyBlocks(b + first, b + last); });
        else
            copyBlocks(b, runEnd);
        b = runEnd;
        if (b - polled >= pollBlocks || b == blocks) {
            polled = b;
            dialog.setBarValue(ProgressBarId::Main, static_cast<double>(std::min(n, b * kBlock)));
            events().processEvents();
        }
    }
    return place.back();
}

}  // namespace

void game::EliminComb() {
    eliminators& set = curEliminators();
    if (!set.verify()) return;
    if (grids_.empty()) return;
    Marks marks;
    parallel::growForFill(marks, grids_.size());  // zeros, on huge pages

    auto dialog = progress().open();
    dialog->setCaption("Elimination des combinaisons");
    dialog->setInfo("");
    dialog->setBarVisible(ProgressBarId::Inner, true);
    dialog->setBarRange(ProgressBarId::Inner, 1, 10);
    dialog->setBarVisible(ProgressBarId::Main, true);
    dialog->setBarRange(ProgressBarId::Main, 1, static_cast<double>(std::max<std::size_t>(grids_.size(), 2)));
    dialog->setCancelMark("0");
    dialog->setCancelVisible(false);
    dialog->setBarValue(ProgressBarId::Inner, 1);

    for (int k = 1; k <= 8 && k <= set.Count(); ++k) {
        const eliminator& e = set.Item(k);
        if (e.status == 0) continue;
        const Filter& f = kFilters[static_cast<std::size_t>(k - 1)];
        dialog->setInfo(f.after ? f.before + std::to_string(e.Value) + f.after : std::string(f.before));
        runFilter(k, e, grids_, marks, *dialog);
        dialog->setBarValue(ProgressBarId::Inner, k + 1);
    }

    grids_.resize(packUnmarked(grids_, marks, *dialog));

    dialog->setBarValue(ProgressBarId::Inner, 10);
    dialog.reset();
    messages().messageBox(std::to_string(Count()) + " combinaisons restantes.", build::title, MsgButtons::Ok,
                          MsgIcon::None);
}

}  // namespace qv
