// Verification: the rank each grid wins in a draw, counted for the game and priced
// with the payout table. The counting runs on bit slices (verifyKernel), the draws
// of a round shared among the cores; the results are then added up, and the bar
// moved, draw by draw on the calling thread. A game
// holding a grid that is not six different numbers of 1..49 is counted grid by
// grid exactly as the rule reads, position by position.
#include "core/draws/dbCombs.h"
#include "core/parallel/parallelFor.h"
#include "core/payout/rapport.h"
#include "core/services/services.h"
#include "games/game.h"
#include "games/verifyKernel.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace qv {
namespace {

using verifyKernel::DrawMask;
using verifyKernel::kKeys;

constexpr std::size_t kScanStep = 16;  // draws between two moves of the bar
// Draws one thread counts at a time: the grids' slices are read once for all of
// them, so a chunk must hold many draws for the reading to be worth it.
constexpr std::int64_t kChunkDraws = 64;

// Draws counted in parallel before their results are added up on the window thread:
// eight chunks a thread, so that the others make up for a thread held up by another
// program, and a round seldom ends waiting for one.
std::size_t roundDraws() { return static_cast<std::size_t>(kChunkDraws * 8 * parallel::threadCount()); }

std::uint64_t bit(std::int16_t n) { return n >= 1 && n <= 49 ? std::uint64_t{1} << n : 0; }

DrawMask drawMask(const lotoComb& draw) {
    DrawMask m;
    for (int d = 1; d <= 6; ++d) m.six |= bit(draw.num(d));
    m.compl_ = bit(draw.compl_);
    return m;
}

// The grids as masks (in parallel); null when some grid is not six different
// numbers of 1..49.
std::unique_ptr<std::uint64_t[]> gridMasks(const game& g) {
    const std::vector<gameComb>& grids = g.grids();
    auto masks = parallel::arrayForFill<std::uint64_t>(grids.size());
    std::atomic<bool> simple{true};
    parallel::forChunks(static_cast<std::int64_t>(grids.size()), std::int64_t{1} << 16,
                        [&](std::int64_t first, std::int64_t last) {
                            for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(last); ++i) {
                                std::uint64_t m = 0;
                                for (const std::int16_t n : grids[i].numbers()) {
                                    const std::uint64_t b = bit(n);
                                    if (b == 0 || (m & b)) {
                                        simple.store(false, std::memory_order_relaxed);
                                        return;
                                    }
                                    m |= b;
                                }
                                masks[i] = m;
                            }
                        });
    if (!simple.load()) masks.reset();
    return masks;
}

// The rule itself: m counts the grid's positions whose number is among the six
// drawn, c whether some position holds the complementary number.
void countKeysByRule(const game& g, const lotoComb* draws, std::size_t nd, std::uint32_t* counts) {
    for (std::size_t d = 0; d < nd; ++d) {
        const lotoComb& draw = draws[d];
        for (const gameComb& grid : g) {
            int m = 0, c = 0;
            for (const std::int16_t n : grid.numbers()) {
                for (int k = 1; k <= 6; ++k) {
                    if (draw.num(k) == n) {
                        ++m;
                        break;
                    }
                }
            }
            for (const std::int16_t n : grid.numbers()) {
                if (n == draw.compl_) {
                    c = 1;
                    break;
                }
            }
            ++counts[d * kKeys + static_cast<std::size_t>(2 * m + c)];
        }
    }
}

// Counts a batch of draws.
class Counter {
public:
    explicit Counter(const game& g) : game_(g) {
        const auto masks = gridMasks(g);
        simple_ = masks != nullptr;
        if (simple_) slices_ = verifyKernel::GridSlices(masks.get(), g.grids().size());
    }

    // The key counts of the draws, the draws shared among the cores.
    void count(const lotoComb* draws, std::size_t nd, std::vector<std::uint32_t>& counts) {
        counts.assign(nd * kKeys, 0);
        drawMasks_.resize(nd);
        for (std::size_t d = 0; d < nd; ++d) drawMasks_[d] = drawMask(draws[d]);
        std::uint32_t* out = counts.data();
        // Small rounds still go to every core.
        const std::int64_t grain =
            std::min<std::int64_t>(kChunkDraws, (static_cast<std::int64_t>(nd) + parallel::threadCount() - 1) /
                                                    parallel::threadCount());
        parallel::forChunks(static_cast<std::int64_t>(nd), grain, [&](std::int64_t first, std::int64_t last) {
            const auto a = static_cast<std::size_t>(first), n = static_cast<std::size_t>(last - first);
            if (simple_)
                slices_.count(drawMasks_.data() + a, n, out + a * kKeys);
            else
                countKeysByRule(game_, draws + a, n, out + a * kKeys);
        });
    }

private:
    const game& game_;
    bool simple_ = false;  // every grid six different numbers of 1..49
    verifyKernel::GridSlices slices_;
    std::vector<DrawMask> drawMasks_;
};

std::array<float, gameResult::kRanks> payouts() {
    std::array<float, gameResult::kRanks> p{};
    for (int k = 0; k < gameResult::kRanks; ++k) p[static_cast<std::size_t>(k)] = curRapport().Value(static_cast<std::int16_t>(k));
    return p;
}

// The result of one draw from its key counts. Key 2m + c wins rank 2m + c - 1:
// keys 0 and 1 (no drawn number) win nothing; key 13 (six numbers and the
// complementary number, which only a draw repeating its complementary number among
// its six can give) has no rank and wins nothing.
gameResult drawResult(const std::uint32_t* row, const std::array<float, gameResult::kRanks>& payout) {
    gameResult r;
    for (int k = 1; k <= gameResult::kRanks; ++k) {
        const std::int64_t n = row[k + 1];
        r.setNWin(k, n);
        r.setPrice(k, static_cast<float>(static_cast<double>(payout[static_cast<std::size_t>(k - 1)]) *
                                          static_cast<double>(n)));
    }
    return r;
}

void addTo(gameResult& total, const gameResult& r) {
    for (int k = 1; k <= gameResult::kRanks; ++k) {
        total.setNWin(k, total.nWin(k) + r.nWin(k));
        total.setPrice(k, static_cast<float>(static_cast<double>(total.price(k)) + static_cast<double>(r.price(k))));
    }
}

// Counts the draws round after round (each round on every core) and hands each
// draw's result, with its 1-based place, to perDraw on the calling thread, in order.
template <typename PerDraw>
void forEachDrawResult(const game& g, const lotoComb* draws, std::size_t count, PerDraw&& perDraw) {
    Counter counter(g);
    const auto payout = payouts();
    std::vector<std::uint32_t> counts;
    const std::size_t round = roundDraws();
    for (std::size_t start = 0; start < count; start += round) {
        const std::size_t nd = std::min(round, count - start);
        counter.count(draws + start, nd, counts);
        for (std::size_t d = 0; d < nd; ++d) perDraw(start + d + 1, drawResult(counts.data() + d * kKeys, payout));
    }
}

}  // namespace

gameResult game::verify(const lotoComb& draw) const {
    Counter counter(*this);
    std::vector<std::uint32_t> counts;
    counter.count(&draw, 1, counts);
    return drawResult(counts.data(), payouts());
}

gameResult game::verifyCombList(const std::vector<lotoComb>& draws, std::int32_t n, ProgressBar& bar) const {
    bar.setMin(1);
    bar.setMax(static_cast<float>(n));
    gameResult total;
    const std::size_t count = std::min<std::size_t>(draws.size(), static_cast<std::size_t>(std::max(n, 0)));
    forEachDrawResult(*this, draws.data(), count, [&](std::size_t i, const gameResult& r) {
        addTo(total, r);
        if (i % kScanStep == 0) {
            bar.setValue(static_cast<float>(i));
            // Repaints only, as the scan of the history does.
            events().processEventsExcludingInput();
        }
    });
    bar.setValue(1);
    return total;
}

gameResult VerifyGame(const dbCombs& db, const game& g, ProgressBar& bar, gameWins& wins) {
    bar.setMin(1);
    bar.setMax(static_cast<float>(db.Count()));
    wins.clear();
    gameResult total;
    std::vector<lotoComb> draws;
    draws.reserve(static_cast<std::size_t>(db.Count()));
    for (const dbComb& draw : db) draws.push_back(draw.comb());
    forEachDrawResult(g, draws.data(), draws.size(), [&](std::size_t place, const gameResult& r) {
        const auto i = static_cast<std::int32_t>(place);
        addTo(total, r);
        for (int k = 1; k <= gameResult::kRanks; ++k) {
            if (r.nWin(k) > 0) wins.wins(k).push_back(gameWin{i, static_cast<std::int32_t>(r.nWin(k))});
        }
        if (i % static_cast<std::int32_t>(kScanStep) == 0) {
            bar.setValue(static_cast<float>(i));
            // Repaints only: no command can change the game or the draws under the scan.
            events().processEventsExcludingInput();
        }
    });
    bar.setValue(1);
    return total;
}

}  // namespace qv
