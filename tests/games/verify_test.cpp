// Verification of a game against one draw, a list of combinations and the history.
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/payout/rapport.h"
#include "games/verifyKernel.h"
#include "gameFixtures.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

using test::draw;
using test::grid;

// curRapport holds the payout per rank as shared program state, so it is reset before and after
// each test.
class VerifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        curRapport() = rapport{};
    }
    void TearDown() override { curRapport() = rapport{}; }
    test::TempFolder folder;
    test::FakeServices fakes;
};

struct RankCase {
    std::array<std::int16_t, 6> grid;
    int rank;  // 0: no win
};

// With m numbers matched, the rank is 2m - 1, plus 1 when the complementary 49 is in the grid, and
// 0 when nothing matches. For example, {3, 11, 20, 21, 22, 49} has m = 2 with 49, giving rank 4;
// all six matched give rank 11.
TEST_F(VerifyTest, EachGridWinsTheRankOfItsMatches) {
    const lotoComb d = draw({3, 11, 19, 27, 35, 43}, 49);
    const std::vector<RankCase> cases = {
        {{1, 2, 4, 5, 6, 49}, 0},      {{1, 2, 4, 5, 6, 7}, 0},         {{1, 2, 3, 4, 5, 6}, 1},
        {{1, 2, 3, 4, 5, 49}, 2},      {{3, 11, 20, 21, 22, 23}, 3},    {{3, 11, 20, 21, 22, 49}, 4},
        {{3, 11, 19, 21, 22, 23}, 5},  {{3, 11, 19, 21, 22, 49}, 6},    {{3, 11, 19, 27, 22, 23}, 7},
        {{3, 11, 19, 27, 22, 49}, 8},  {{3, 11, 19, 27, 35, 23}, 9},    {{3, 11, 19, 27, 35, 49}, 10},
        {{3, 11, 19, 27, 35, 43}, 11},
    };
    for (const RankCase& c : cases) {
        game g;
        g.Add(grid(c.grid));
        const gameResult r = g.verify(d);
        for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.nWin(k), k == c.rank ? 1 : 0) << "rank " << c.rank << " k " << k;
    }
}

TEST_F(VerifyTest, ADrawRepeatingItsComplementaryNumberGivesNoRankTwelve) {
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
    // The complementary 6 is one of the six drawn. The first grid matches all six plus the
    // complementary, which gives no rank at all, while the second matches five without it, which
    // is rank 9.
    const gameResult r = g.verify(draw({1, 2, 3, 4, 5, 6}, 6));
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.nWin(k), k == 9 ? 1 : 0) << k;  // only the second grid wins
}

TEST_F(VerifyTest, AmountsArePayoutTimesWinsInSinglePrecision) {
    // Payout index k holds rank k + 1, so rank 3 pays 0.3.
    for (int k = 0; k < 11; ++k) curRapport().setValue(static_cast<std::int16_t>(k), 0.1f * static_cast<float>(k + 1));
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}, {1, 2, 7, 8, 9, 10}, {1, 2, 11, 12, 13, 14}});
    // Each grid matches only 1 and 2, and none holds 44, so all three are rank 3.
    const gameResult r = g.verify(draw({1, 2, 40, 41, 42, 43}, 44));
    EXPECT_EQ(r.nWin(3), 3);
    // The amount is the float payout widened to double, multiplied by the wins, then narrowed back
    // to float.
    EXPECT_EQ(r.price(3), static_cast<float>(static_cast<double>(0.3f) * 3));
    EXPECT_EQ(r.price(1), 0.0f);

    game empty;
    const gameResult none = empty.verify(draw({1, 2, 3, 4, 5, 6}, 7));
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(none.nWin(k) + none.price(k), 0);
    EXPECT_THROW(none.nWin(12), SystemError);
}

TEST_F(VerifyTest, AGridThatIsNotSixDifferentNumbersIsCountedByTheRule) {
    game g;
    g.Add(gameComb::make({5, 5, 6, 7, 8, 9}, 40));  // 5 counted twice, as the rule reads it
    g.Add(gameComb::make({0, 5, 60, 7, 8, 9}, 89));
    const gameResult r = g.verify(draw({5, 6, 20, 21, 22, 23}, 9));
    EXPECT_EQ(r.nWin(6), 1);  // m = 3 (5, 5, 6) with the complementary number 9
    EXPECT_EQ(r.nWin(2), 1);  // m = 1 (5) with 9
}

TEST_F(VerifyTest, KernelsAgreeWithThePlainLoop) {
    std::mt19937 random(7);
    std::vector<std::uint64_t> grids(512 * 40 + 13);  // more than one chunk of blocks, a part block
    auto numbers = [&random](int count) {
        std::uint64_t m = 0;
        while (std::popcount(m) < count) m |= std::uint64_t{1} << (1 + random() % 49);
        return m;
    };
    for (auto& g : grids) g = numbers(6);
    std::vector<verifyKernel::DrawMask> draws(23);
    for (auto& d : draws) {
        const std::uint64_t seven = numbers(7);
        d.compl_ = seven & (~seven + 1);  // its lowest number
        d.six = seven & ~d.compl_;
    }
    draws[5].compl_ = 0;  // no complementary number
    draws[6].six = grids[10];  // a grid holding all six
    std::vector<std::uint32_t> expected(draws.size() * verifyKernel::kKeys);
    verifyKernel::countKeysReference(grids.data(), grids.size(), draws.data(), draws.size(), expected.data());
    for (const auto isa : {verifyKernel::Isa::generic, verifyKernel::Isa::popcnt, verifyKernel::Isa::avx2, verifyKernel::Isa::avx512}) {
        // ISAs beyond what the machine supports are skipped; each ISA that runs must give the
        // reference counts for every draw and key.
        if (isa > verifyKernel::bestIsa()) continue;
        std::vector<std::uint32_t> counts(expected.size());
        verifyKernel::GridSlices(grids.data(), grids.size()).countWith(isa, draws.data(), draws.size(), counts.data());
        EXPECT_EQ(counts, expected) << verifyKernel::isaName(isa);
    }
}

TEST_F(VerifyTest, CombListSumsEveryCombinationAndMovesTheBar) {
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}});
    std::vector<lotoComb> list(40, draw({1, 2, 10, 11, 12, 13}, 3));
    test::RecordingBar bar;
    // Only the first 33 of the 40 combinations are checked. Each matches 1 and 2 and has the
    // complementary 3 in the grid, which is rank 4.
    const gameResult r = g.verifyCombList(list, 33, bar);
    EXPECT_EQ(r.nWin(4), 33);
    EXPECT_EQ(bar.min, 1);
    EXPECT_EQ(bar.max, 33);
    // The bar moves every 16 combinations and is set back to 1 at the end.
    EXPECT_EQ(bar.values, (std::vector<float>{16, 32, 1}));
    EXPECT_EQ(fakes.events.count, 2);  // the window repaints with the bar, at 16 and 32
}

TEST_F(VerifyTest, TheWholeHistoryListsTheWinningDrawsOfEachRank) {
    dbCombs db;
    for (int i = 0; i < 40; ++i) {
        // Draws i = 3, 13, 23 and 33 win; the others share no number with any grid.
        const lotoComb d = i % 10 == 3 ? draw({1, 2, 20, 21, 22, 23}, 30) : draw({40, 41, 42, 43, 44, 45}, 46);
        db.Add(1000 + i, 1, d, false);
    }
    curRapport().setValue(2, 5.5f);
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}, {1, 2, 7, 8, 9, 10}, {20, 30, 31, 32, 33, 34}});
    test::RecordingBar bar;
    gameWins wins;
    wins.wins(9).push_back(gameWin{1, 1});  // dropped by the scan
    // In a winning draw, the first two grids match 1 and 2 (rank 3), and the third matches 20 with
    // the complementary 30 (rank 2). Rank 3 pays 5.5, so its 8 wins make 44.
    const gameResult total = VerifyGame(db, g, bar, wins);
    EXPECT_EQ(total.nWin(3), 8);  // two grids in each of four draws
    EXPECT_EQ(total.nWin(2), 4);  // 20 with the complementary number 30
    EXPECT_FLOAT_EQ(total.price(3), 44.0f);
    ASSERT_EQ(wins.nWins(3), 4);
    // Here idbcomb counts draws from 1 in the order they were added, so i = 3 is 4 and i = 33 is
    // 34. nWin is the number of grids that won in that draw.
    EXPECT_EQ(wins.wins(3)[0].idbcomb, 4);
    EXPECT_EQ(wins.wins(3)[0].nWin, 2);
    EXPECT_EQ(wins.wins(3)[3].idbcomb, 34);
    EXPECT_EQ(wins.nWins(2), 4);
    EXPECT_EQ(wins.nWins(9), 0);
    EXPECT_EQ(bar.max, 40);
    EXPECT_EQ(bar.values, (std::vector<float>{16, 32, 1}));
    EXPECT_EQ(fakes.events.count, 2);
}

}  // namespace
}  // namespace qv
