// The draw combination and the grid.
#include "core/gameComb.h"
#include "core/lotoComb.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

// A new combination is all zero at indexes 0 through 7, and reading them does not throw. setNum at
// index 0 or 7 is silently ignored. On an all-zero combination, 0 counts as inside whatever the
// second argument is.
TEST(LotoComb, NewCombinationIsZeroAndIgnoresOutOfRangeIndexes) {
    lotoComb c;
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(c.num(i), 0);
    EXPECT_EQ(c.compl_, 0);
    EXPECT_EQ(c.sum, 0);
    EXPECT_EQ(c.sumtot, 0);
    c.setNum(7, 12);
    c.setNum(0, 12);
    EXPECT_EQ(c, lotoComb{});
    EXPECT_TRUE(c.isInside(0, -1));
    EXPECT_TRUE(c.isInside(0, 0));
}

// The complementary (22 here) counts only when the second argument is 1. Sorting keeps the
// duplicate 3 and leaves compl_, sum and sumtot as they were.
TEST(LotoComb, IsInsideCountsTheComplementaryOnlyWhenAsked) {
    lotoComb c;
    const std::int16_t nums[] = {45, 3, 17, 3, 49, 1};
    for (int i = 1; i <= 6; ++i) c.setNum(i, nums[i - 1]);
    c.compl_ = 22;
    c.sum = 5;
    c.sumtot = 6;
    EXPECT_FALSE(c.isInside(22, 0));
    EXPECT_TRUE(c.isInside(22, 1));
    EXPECT_TRUE(c.isInside(17, 0));

    lotoComb copy = c.copy();
    c.sort();
    const std::int16_t sorted[] = {1, 3, 3, 17, 45, 49};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(c.num(i), sorted[i - 1]);
    EXPECT_EQ(c.compl_, 22);
    EXPECT_EQ(c.sum, 5);
    EXPECT_EQ(c.sumtot, 6);
    EXPECT_EQ(copy.num(1), 45);  // the copy does not follow the original
}

// The sum is computed while parsing: 1+…+6 = 21, and 7+12+19+33+40+41 = 152.
TEST(GameComb, ParsesTheSystemsGridTexts) {
    const std::pair<const char*, std::int16_t> cases[] = {{"01 / 02 / 03 / 04 / 05 / 06", 21},
                                                          {"07 / 12 / 19 / 33 / 40 / 41", 152}};
    for (auto [text, sum] : cases) {
        gameComb g;
        g.fromString(text);
        EXPECT_EQ(g.sum, sum) << text;
    }
    gameComb g;
    g.fromString("01 / 02 / 03 / 04 / 05 / 06");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g.num(i), i);
}

// The parser skips the character after each slash. In "11/12/…", the second field loses its "1"
// and becomes 2.
TEST(GameComb, TextsWithoutTheBlankAfterEachSlashGoWrong) {
    gameComb g;
    EXPECT_THROW(g.fromString("1/2/3/4/5/6"), std::invalid_argument);  // "/" loses the digit after it
    gameComb h;
    h.fromString("11/12/13/14/15/16");
    EXPECT_EQ(h.num(2), 2);
}

// Unlike lotoComb, bad indexes throw out_of_range. A parse failure throws after the first number
// has already been stored.
TEST(GameComb, RefusesBadInputAndBadIndexes) {
    gameComb tooMany;
    EXPECT_THROW(tooMany.fromString("01 / 02 / 03 / 04 / 05 / 06 / 07"), std::invalid_argument);
    gameComb g;
    EXPECT_THROW(g.fromString("01 / xx / 03 / 04 / 05 / 06"), std::invalid_argument);
    EXPECT_THROW(g.num(0), std::out_of_range);
    EXPECT_THROW(g.setNum(7, 1), std::out_of_range);
    EXPECT_EQ(g.numbers(), (std::array<std::int16_t, 6>{1, 0, 0, 0, 0, 0}));  // nothing stored past the failure
}

// Sorting leaves sum untouched: 99 stays even though the numbers add to 21.
TEST(GameComb, SortsAscendingAndKeepsTheSum) {
    gameComb g;
    for (int i = 1; i <= 6; ++i) g.setNum(i, static_cast<std::int16_t>(7 - i));
    g.sum = 99;
    g.sort();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g.num(i), i);
    EXPECT_EQ(g.sum, 99);
}

}  // namespace
}  // namespace qv
