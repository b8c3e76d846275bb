/*
 * Checks reducedSearch::search(p, k, n, grids), where p, k and n are nFixed, nWin and nSelect. It
 * is checked against fixed known systems, and grid for grid against test::literalSearch. It also
 * covers the parameter checks and the Observer, which hears each phase and may stop the work.
 * Results are compared through text, so grid order counts as well as grid content. The suite
 * builds the combination and work tables once before any test, and search depends on them.
 */
#include "games/reducedSearch.h"

#include "core/modMaths.h"
#include "games/modGame.h"
#include "games/workTables.h"
#include "literalSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace qv {
namespace {

// Joins each grid's numbers with spaces and turns its last space into ';', so {1, 2, 3, 4, 5, 6}
// gives "1 2 3 4 5 6;" and no grids give an empty string.
std::string text(const std::vector<gameComb>& grids) {
    std::string s;
    for (const auto& g : grids) {
        for (auto v : g.numbers()) s += std::to_string(v) + ' ';
        s.back() = ';';
    }
    return s;
}

class ReducedSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        modMaths::initCnk();
        modGame::buildWorkTables();
    }
};

TEST_F(ReducedSearch, GivesTheKnownSystems) {
    struct Case {
        int p, k, n;
        std::string grids;
    };
    const Case cases[] = {
        {0, 2, 10, "1 2 7 8 9 10;1 3 4 5 6 10;2 3 5 6 8 9;2 4 6 7 8 9;3 5 7 8 9 10;"},
        {0, 3, 8, "1 2 3 6 7 8;1 2 4 5 7 8;1 3 4 5 6 8;2 3 4 5 6 7;"},
        {1, 2, 7, "1 2 4 5 6 7;1 3 4 5 6 7;"},
        {0, 6, 6, "1 2 3 4 5 6;"},
        {3, 4, 6, "1 2 3 4 5 6;"},
    };
    for (const auto& c : cases) {
        std::vector<gameComb> grids;
        EXPECT_TRUE(reducedSearch::search(c.p, c.k, c.n, grids));
        EXPECT_EQ(text(grids), c.grids) << c.p << ' ' << c.k << ' ' << c.n;
    }
    std::vector<gameComb> grids;
    reducedSearch::search(2, 5, 10, grids);
    ASSERT_EQ(grids.size(), 14u);
    EXPECT_EQ(text({grids[0], grids[1], grids[13]}), "1 2 3 4 5 10;1 2 3 4 6 9;1 2 6 7 8 9;");
    // grids still holds the 14 from the last search; the size of 10 shows that search replaces its
    // contents rather than appending.
    reducedSearch::search(0, 3, 10, grids);
    ASSERT_EQ(grids.size(), 10u);
    EXPECT_EQ(text({grids[4], grids[5]}), "1 4 6 7 8 10;1 2 5 7 8 9;");
}

// Against the literal search: every valid parameter set of one count of numbers
// (6 to 15), or one larger set (nFixed * 100 + nWin * 1000 + nSelect, above 100).
class MatchesTheLiteralSearch : public ReducedSearch, public ::testing::WithParamInterface<int> {};

TEST_P(MatchesTheLiteralSearch, GridForGrid) {
    std::vector<std::tuple<int, int, int>> sets;
    const int code = GetParam();
    // A code below 100 is a count of numbers, tried with every k from 1 to 6 and each p below k. A
    // larger code is decoded, so 4119 gives p = 1, k = 4, n = 19.
    if (code < 100) {
        for (int k = 1; k <= 6; ++k)
            for (int p = 0; p < k; ++p) sets.emplace_back(p, k, code);
    } else {
        sets.emplace_back(code / 100 % 10, code / 1000, code % 100);
    }
    for (const auto& [p, k, n] : sets) {
        std::vector<gameComb> grids;
        ASSERT_TRUE(reducedSearch::search(p, k, n, grids));
        ASSERT_EQ(text(grids), text(test::literalSearch(p, k, n))) << p << ' ' << k << ' ' << n;
    }
}

INSTANTIATE_TEST_SUITE_P(UpTo15Numbers, MatchesTheLiteralSearch, ::testing::Range(6, 16));
INSTANTIATE_TEST_SUITE_P(Larger, MatchesTheLiteralSearch, ::testing::Values(3018, 4017, 4119, 2020, 5218));

TEST_F(ReducedSearch, RefusesParametersOutsideTheRange) {
    // Refused when p is not below k, k is above 6, n is below 6 or above 49, or p is negative; (5,
    // 6, 49) sits on every upper edge. k = 0 makes search itself throw.
    EXPECT_FALSE(reducedSearch::validParameters(3, 3, 10));
    EXPECT_FALSE(reducedSearch::validParameters(0, 7, 10));
    EXPECT_FALSE(reducedSearch::validParameters(0, 3, 5));
    EXPECT_FALSE(reducedSearch::validParameters(0, 3, 50));
    EXPECT_FALSE(reducedSearch::validParameters(-1, 3, 10));
    EXPECT_TRUE(reducedSearch::validParameters(5, 6, 49));
    std::vector<gameComb> grids;
    EXPECT_THROW(reducedSearch::search(0, 0, 10, grids), std::invalid_argument);
}

// An observer that stops the search at a chosen call and records what it saw.
class StopAt final : public reducedSearch::Observer {
public:
    explicit StopAt(int stopCall) : stopCall_(stopCall) {}
    void beginPhase(reducedSearch::Phase phase, std::int64_t) override { phases.push_back(phase); }
    // calls counts from 1, so a stopCall of -1 is never met and the run completes; otherwise the
    // call numbered stopCall returns false.
    bool keepGoing(std::int64_t, std::int64_t) override { return ++calls != stopCall_; }
    std::vector<reducedSearch::Phase> phases;
    int calls = 0;

private:
    int stopCall_;
};

TEST_F(ReducedSearch, ObserverIsCalledAtStepsAndStopsTheSearch) {
    // A system of 35 numbers: enough work for several steps of the search.
    std::vector<gameComb> full;
    StopAt never(-1);
    ASSERT_TRUE(reducedSearch::search(0, 3, 35, full, &never));
    using reducedSearch::Phase;
    EXPECT_EQ(never.phases, (std::vector<Phase>{Phase::Candidates, Phase::PTuples, Phase::Search}));
    ASSERT_GT(never.calls, 4);

    // nWin = 6 takes every candidate in order; a stop keeps the grids before it.
    std::vector<gameComb> all;
    StopAt whole(-1);
    ASSERT_TRUE(reducedSearch::search(0, 6, 30, all, &whole));
    // 593775 is C(30, 6): with nWin = 6, every grid of 30 numbers is kept.
    ASSERT_EQ(all.size(), 593775u);
    ASSERT_GT(whole.calls, 2);
    std::vector<gameComb> part;
    // Stopping one call before the end of the complete run leaves a prefix of its grids.
    StopAt partway(whole.calls - 1);
    EXPECT_FALSE(reducedSearch::search(0, 6, 30, part, &partway));
    ASSERT_GT(part.size(), 0u);
    ASSERT_LT(part.size(), all.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));

    // Stopped in the first phase: the caller's grids are left alone.
    std::vector<gameComb> grids = {gameComb{}};
    StopAt first(1);
    EXPECT_FALSE(reducedSearch::search(0, 3, 27, grids, &first));
    EXPECT_EQ(first.phases.size(), 1u);
    EXPECT_EQ(grids.size(), 1u);

    // Stopped in the third: the grids chosen so far, a beginning of the full result.
    StopAt later(never.calls - 1);
    // grids still holds the one empty grid from above; after the stop it holds only a prefix of
    // the full result.
    EXPECT_FALSE(reducedSearch::search(0, 3, 35, grids, &later));
    ASSERT_LT(grids.size(), full.size());
    ASSERT_GT(grids.size(), 0u);
    EXPECT_EQ(text(grids), text({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(grids.size())}));
}

}  // namespace
}  // namespace qv
