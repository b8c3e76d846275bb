// Building games from a selection: every combination and random grids.
#include "core/errors.h"
#include "core/modMaths.h"
#include "gameFixtures.h"
#include "games/gameDef.h"
#include "games/modGame.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace qv {
namespace {

// Each test works against fakes that record the messages, progress dialogs and captions the game
// code shows; modMaths::initCnk runs before every test.
class BuildTest : public ::testing::Test {
protected:
    void SetUp() override { modMaths::initCnk(); }
    test::FakeServices fakes;
};

// True when a grid's six numbers are in non-decreasing order; each building method is expected to
// store its grids sorted.
bool ascending(const gameComb& g) { return std::is_sorted(g.numbers().begin(), g.numbers().end()); }

// Positions in a definition's grid index the selection from 1, so grid 01..06 takes 40, 3, 25, 7,
// 18, 33 and is stored sorted as 3 7 18 25 33 40; grid 02..07 gives 3 7 11 18 25 33.
TEST_F(BuildTest, ADefinitionPlaysItsPositionsOnTheSelection) {
    gameDef def;
    def.setNSelect(7);
    def.addStrComb("01 / 02 / 03 / 04 / 05 / 06");
    def.addStrComb("02 / 03 / 04 / 05 / 06 / 07");
    const std::vector<std::int16_t> selection{40, 3, 25, 7, 18, 33, 11};
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}});
    EXPECT_TRUE(g.computeDefined(def, selection));
    ASSERT_EQ(g.Count(), 3);  // added after what the game held
    EXPECT_EQ(g.Item(2), test::grid({3, 7, 18, 25, 33, 40}));
    EXPECT_EQ(g.Item(3), test::grid({3, 7, 11, 18, 25, 33}));

    // A selection of six for a seven-number system is refused without adding grids and shows error
    // 3101 exactly once.
    EXPECT_FALSE(g.computeDefined(def, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.Count(), 3);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(3101));
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Vous devez avoir sélectionné exactement 7 numéros pour utiliser ce système de jeu.\r\n"
              "Le calcul est impossible!");
}

// Built-in reduced system 1 yields 18 grids from exactly ten numbers; nine and eleven are both
// refused with a message naming ten.
TEST_F(BuildTest, TheBuiltInSixOfTenSystemNeedsExactlyTenNumbers) {
    modGame::initGames();
    const gameDef& def = modGame::reducedGames()(1);  // "5 numéros gagnants si 6 sur 10 en 18 grilles"
    std::vector<std::int16_t> selection{3, 14, 15, 22, 26, 31, 35, 40, 41, 49, 7};
    game g;
    for (const std::size_t n : {9u, 11u}) {
        EXPECT_FALSE(g.computeDefined(def, {selection.begin(), selection.begin() + static_cast<std::ptrdiff_t>(n)}));
        EXPECT_NE(fakes.messages.shown.back().text.find("exactement 10 numéros"), std::string::npos);
    }
    // Dropping the trailing 7 leaves the ten numbers the system accepts.
    selection.pop_back();
    EXPECT_TRUE(g.computeDefined(def, selection));
    EXPECT_EQ(g.Count(), 18);
    EXPECT_TRUE(std::all_of(g.begin(), g.end(), ascending));
}

TEST_F(BuildTest, EveryCombinationInLoopOrderEachGridSorted) {
    const std::vector<std::int16_t> selection{30, 2, 17, 9, 44, 5, 21, 38, 12, 1};
    // computeManual adds every six-number combination of the selection: C(4,6)=0, C(6,6)=1,
    // C(7,6)=7 and C(10,6)=210.
    for (const auto& [n, expected] : std::vector<std::pair<std::size_t, int>>{{4, 0}, {6, 1}, {7, 7}, {10, 210}}) {
        game g;
        EXPECT_TRUE(g.computeManual({selection.begin(), selection.begin() + static_cast<std::ptrdiff_t>(n)}));
        EXPECT_EQ(g.Count(), expected) << n;
    }
    game g;
    g.computeManual(selection);
    EXPECT_EQ(g.Item(1), test::grid({2, 5, 9, 17, 30, 44}));    // the first six selected
    EXPECT_EQ(g.Item(2), test::grid({2, 9, 17, 21, 30, 44}));   // the last index moves first
    EXPECT_EQ(g.Item(210), test::grid({1, 5, 12, 21, 38, 44}));  // the last six selected
    EXPECT_TRUE(std::all_of(g.begin(), g.end(), ascending));
    // Items 2 to 5 step the last index from 6 to 9, so item 5 is the first five selected plus
    // selection[9], which is 1; the grid carries that total as sum.
    EXPECT_EQ(g.Item(5).sum, 2 + 9 + 17 + 30 + 44 + 1);
    EXPECT_EQ(fakes.progress.captions.back(), "Calcul de jeu Manuel");
    EXPECT_EQ(fakes.progress.openNow, 0);
}

// Cancelling at the second progress poll removes only the grids this call added, keeps the one
// held grid and closes the dialog. With cancelling off, all C(20,6)=38760 grids follow it.
TEST_F(BuildTest, CancellingEveryCombinationTakesBackOnlyItsGrids) {
    std::vector<std::int16_t> selection;
    for (std::int16_t n = 1; n <= 20; ++n) selection.push_back(n);  // 38760 grids
    game g = test::gameOf({{1, 2, 3, 4, 5, 6}});
    fakes.progress.cancelAfterPolls = 2;
    EXPECT_FALSE(g.computeManual(selection));
    EXPECT_EQ(g.Count(), 1);
    EXPECT_EQ(fakes.progress.openNow, 0);
    fakes.progress.cancelAfterPolls = -1;
    EXPECT_TRUE(g.computeManual(selection));
    EXPECT_EQ(g.Count(), 38761);
}

// Asking for 28 random grids from eight numbers must produce every C(8,6) combination once; the
// held grid is left out of the distinct count because it may be drawn again.
TEST_F(BuildTest, RandomGridsAreDistinctSortedAndCounted) {
    const std::vector<std::int16_t> eight{40, 3, 25, 7, 18, 33, 11, 49};
    game g = test::gameOf({{3, 7, 11, 18, 25, 33}});  // may be drawn again
    EXPECT_TRUE(g.computeRandom(28, eight));
    ASSERT_EQ(g.Count(), 29);
    std::set<std::array<std::int16_t, 6>> distinct;
    for (std::int32_t i = 2; i <= g.Count(); ++i) {
        EXPECT_TRUE(ascending(g.Item(i)));
        distinct.insert(g.Item(i).numbers());
    }
    EXPECT_EQ(distinct.size(), 28u);  // all of C(8, 6)

    // A count of zero succeeds, adds nothing and shows no message.
    EXPECT_TRUE(g.computeRandom(0, eight));
    EXPECT_EQ(g.Count(), 29);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// Three refusals, each with one message: a count of -1 gets error 3102, 29 exceeds the 28 distinct
// grids of eight numbers, and five numbers cannot fill a grid.
TEST_F(BuildTest, RandomRefusesAMissingOrImpossibleCount) {
    const std::vector<std::int16_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
    game g;
    EXPECT_FALSE(g.computeRandom(-1, eight));
    EXPECT_FALSE(g.computeRandom(29, eight));
    EXPECT_FALSE(g.computeRandom(1, {1, 2, 3, 4, 5}));
    EXPECT_EQ(g.Count(), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 3u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(3102));
    EXPECT_EQ(fakes.messages.shown[0].text, "Le nombre de grilles à calculer n'a pas été précisé!");
    EXPECT_EQ(fakes.messages.shown[1].text,
              "Impossible de réaliser 29 grilles aléatoires toutes distinctes avec une sélection de seulement 8!");
}

}  // namespace
}  // namespace qv
