// Each built-in system keeps the promise of its label, proved over every draw with
// bitmasks of the selected positions and popcount.
#include "games/modGame.h"

#include "core/modMaths.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace qv {
namespace {

using Mask = std::uint64_t;

std::vector<Mask> masks(const gameDef& def) {
    std::vector<Mask> out;
    for (const auto& g : def.grids()) {
        Mask m = 0;
        for (auto v : g.numbers()) m |= Mask{1} << (v - 1);
        out.push_back(m);
    }
    return out;
}

// The draws of `size` positions out of 1..n (holding every position of `held`) that
// share fewer than `win` positions with every grid.
std::int64_t missedDraws(const gameDef& def, int size, int win, Mask held = 0) {
    const auto grids = masks(def);
    const int n = def.nSelect();
    std::int64_t missed = 0;
    std::array<int, 7> c{};
    for (int i = 0; i < size; ++i) c[i] = i;
    while (true) {
        Mask draw = 0;
        for (int i = 0; i < size; ++i) draw |= Mask{1} << c[i];
        if ((draw & held) == held) {
            bool hit = false;
            for (Mask g : grids) hit = hit || std::popcount(draw & g) >= win;
            missed += !hit;
        }
        int i = size - 1;
        while (i >= 0 && c[i] == n - size + i) --i;
        if (i < 0) break;
        ++c[i];
        for (int j = i + 1; j < size; ++j) c[j] = c[j - 1] + 1;
    }
    return missed;
}

// The draws of six of 1..n that hold no three positions of one grid. cover[x][y] holds
// every z such that x, y and z lie in a common grid; a partial draw keeps as candidates
// the positions above its last that form no covered triple with two of its own, so
// the sixth position is counted with one popcount.
std::int64_t drawsWithoutThree(const gameDef& def) {
    const int n = def.nSelect();
    std::array<std::array<Mask, 49>, 49> cover{};
    for (Mask g : masks(def))
        for (Mask a = g; a; a &= a - 1)
            for (Mask b = a & (a - 1); b; b &= b - 1) {
                const int x = std::countr_zero(a), y = std::countr_zero(b);
                cover[x][y] |= g & ~(Mask{1} << x) & ~(Mask{1} << y);
                cover[y][x] = cover[x][y];
            }
    const Mask all = n == 64 ? ~Mask{0} : (Mask{1} << n) - 1;
    auto above = [&](int e) { return all & ~((Mask{2} << e) - 1); };
    std::int64_t count = 0;
    std::array<int, 6> chosen{};
    auto extend = [&](auto&& self, int depth, Mask candidates) -> void {
        if (depth == 5) {
            count += std::popcount(candidates);
            return;
        }
        for (Mask rest = candidates; rest; rest &= rest - 1) {
            const int e = std::countr_zero(rest);
            Mask next = candidates & above(e);
            for (int i = 0; i < depth; ++i) next &= ~cover[chosen[i]][e];
            chosen[depth] = e;
            self(self, depth + 1, next);
        }
    };
    extend(extend, 0, all);
    return count;
}

class BuiltinCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        modMaths::initCnk();
        modGame::initGames();
    }
    static const gameDef& reduced(int i) { return modGame::reducedGames()(i); }
};

// The triple count agrees with the plain count of every draw.
TEST_F(BuiltinCoverage, BothCountsAgree) {
    gameDef def;
    def.setNSelect(20);
    for (const char* g : {"01 / 02 / 03 / 04 / 05 / 06", "05 / 07 / 09 / 11 / 13 / 20", "02 / 08 / 14 / 15 / 16 / 17"})
        def.addStrComb(g);
    const auto missed = missedDraws(def, 6, 3);
    EXPECT_GT(missed, 0);
    EXPECT_EQ(drawsWithoutThree(def), missed);
}

TEST_F(BuiltinCoverage, SmallSystemsKeepTheirLabels) {
    EXPECT_EQ(missedDraws(reduced(1), 6, 5), 0);  // 5 if 6 of 10
    EXPECT_EQ(missedDraws(reduced(3), 6, 5), 0);  // 5 if 6 of 12
    EXPECT_EQ(missedDraws(reduced(3), 4, 4), 0);  // or 4 if 4
    EXPECT_EQ(missedDraws(reduced(4), 6, 3), 0);  // 3 if 6 of 17
    // 2 fixed and 5 if 6 of 10: the draws holding positions 1 and 2.
    EXPECT_EQ(missedDraws(modGame::fixedGames()(1), 6, 5, 0b11), 0);
}

// "4 if 5 of 12" as given misses 28 of the 792 draws of five.
TEST_F(BuiltinCoverage, FourOfFiveOutOfTwelveMisses28Draws) { EXPECT_EQ(missedDraws(reduced(2), 5, 4), 28); }

TEST_F(BuiltinCoverage, ThreeNumberSystemsKeepTheirLabels) {
    EXPECT_EQ(drawsWithoutThree(reduced(4)), 0);
    EXPECT_EQ(drawsWithoutThree(reduced(5)), 0);  // every 6 of 18
    EXPECT_EQ(drawsWithoutThree(reduced(6)), 0);  // every 6 of 27
    const std::int64_t draws = 13983816;
    EXPECT_LE(drawsWithoutThree(reduced(7)) * 2, draws);   // at least 50% of the draws
    EXPECT_LE(drawsWithoutThree(reduced(8)) * 10, draws);  // at least 90%
    // "garantis": the 168 grids leave 30030 draws without three of one grid.
    EXPECT_EQ(drawsWithoutThree(reduced(9)), 30030);
}

}  // namespace
}  // namespace qv
