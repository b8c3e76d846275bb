// Binomial table, combination index and the two bubble sorts.
#include "core/modMaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

class ModMaths : public ::testing::Test {
protected:
    // initCnk runs once for the whole suite, before its first test, so every Cnk lookup below
    // comes after it.
    static void SetUpTestSuite() { modMaths::initCnk(); }
    // Positions are filled from 1, not 0, in the order given: comb({0, 2}) sets position 1 to 0
    // and position 2 to 2.
    static gameComb comb(std::initializer_list<int> values) {
        gameComb c;
        int i = 1;
        for (int v : values) c.setNum(i++, static_cast<std::int16_t>(v));
        return c;
    }
};

TEST_F(ModMaths, BinomialsAndFactorials) {
    EXPECT_EQ(modMaths::computeCnk(49, 6), 13983816);
    // computeCnk takes n first and k second, the reverse of Cnk(k, n) below; choosing 5 from 3
    // gives 0.
    EXPECT_EQ(modMaths::computeCnk(3, 5), 0);
    EXPECT_EQ(modMaths::computeCnk(7, 0), 1);
    EXPECT_EQ(modMaths::factorial(0), 1);
    EXPECT_EQ(modMaths::factorial(12), 479001600);
    EXPECT_EQ(modMaths::Cnk(6, 49), 13983816);
    EXPECT_EQ(modMaths::Cnk(3, 49), 18424);
    EXPECT_EQ(modMaths::Cnk(2, 49), 1176);
    for (int n = 0; n <= 49; ++n) EXPECT_EQ(modMaths::Cnk(1, n), n);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(modMaths::Cnk(k, k), 1);
        EXPECT_EQ(modMaths::Cnk(k, k - 1), 0);
    }
    // Pascal's rule holds over the whole table.
    for (int k = 2; k <= 6; ++k)
        for (int n = 1; n <= 49; ++n)
            EXPECT_EQ(modMaths::Cnk(k, n), modMaths::Cnk(k, n - 1) + modMaths::Cnk(k - 1, n - 1));
}

TEST_F(ModMaths, MinAndMaxReturnTheFirstArgumentOnEquality) {
    EXPECT_EQ(modMaths::max(1, 0), 1);
    EXPECT_EQ(modMaths::max(1, 3), 3);
    const double a = 0.0, b = -0.0;
    EXPECT_FALSE(std::signbit(modMaths::min(a, b)));
}

TEST_F(ModMaths, CombinationIndexAndItsInverse) {
    EXPECT_EQ(modMaths::combToIndex(comb({0, 1, 2}), 3), 0);
    EXPECT_EQ(modMaths::combToIndex(comb({0, 2}), 2), 1);
    // Each expected index is the sum over positions i of C(value at i, i): {1..6} gives six ones,
    // and 44..49 gives 44 + 990 + 15180 + 178365 + 1712304 + 13983816 = 15890699.
    EXPECT_EQ(modMaths::combToIndex(comb({1, 2, 3, 4, 5, 6}), 6), 6);
    EXPECT_EQ(modMaths::combToIndex(comb({44, 45, 46, 47, 48, 49}), 6), 15890699);
    EXPECT_EQ(modMaths::indexToComb(1, 2), comb({0, 2}));
    EXPECT_EQ(modMaths::indexToComb(15890699, 6), comb({44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(modMaths::indexToComb(0, 3), comb({0, 1, 2}));
    // Round trip over every 3-combination of 0..49.
    for (std::int32_t index = 0; index < modMaths::computeCnk(50, 3); ++index)
        ASSERT_EQ(modMaths::combToIndex(modMaths::indexToComb(index, 3), 3), index);
}

TEST_F(ModMaths, SortIndexIsStableAndSortIntSortsInPlace) {
    const std::vector<std::int32_t> values = {0, 5, 3, 5, 1};
    std::vector<std::int32_t> idx(5);
    // Only positions 1 to 4 are ranked: by ascending value they are 4, 2, then the two 5s at 1 and
    // 3 in their first order, which shows the sort is stable.
    modMaths::sortIndex(values, idx, 4);
    EXPECT_EQ(idx, (std::vector<std::int32_t>{0, 4, 2, 1, 3}));

    std::vector<std::int16_t> list = {99, 4, 2, 3};
    // Position 0 is left as it is and positions 1 to 3 are sorted; a count of 0 moves nothing.
    modMaths::sortInt(list, 3);
    EXPECT_EQ(list, (std::vector<std::int16_t>{99, 2, 3, 4}));
    std::vector<std::int16_t> untouched = {9, 3};
    modMaths::sortInt(untouched, 0);
    EXPECT_EQ(untouched, (std::vector<std::int16_t>{9, 3}));
}

}  // namespace
}  // namespace qv
