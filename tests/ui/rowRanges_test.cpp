// The selected rows of a long list kept as ranges: adding merges what overlaps or
// touches, toggling splits a range, and the first row is the lowest held.
#include "ui/kit/RowRanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qv::ui {
namespace {

using Ranges = std::vector<RowRanges::Range>;

// Each case runs its steps on a fresh RowRanges, then reads the held ranges back through within
// over 0..3'000'000, a window wider than any case, so nothing is cut and the order within returns
// is checked as well. For example, bridgeMergesThree adds 2..8 across {1,2}, {5,6} and {9,9}; it
// overlaps the first two and touches the third, so one range {1,9} is left.
TEST(RowRanges, AddAndToggleKeepDisjointRangesInOrder) {
    const struct {
        const char* name;
        std::function<void(RowRanges&)> steps;
        Ranges held;
    } cases[] = {
        {"addBackwards", [](RowRanges& r) { r.add(9, 4); }, {{4, 9}}},
        {"touchingMerge", [](RowRanges& r) { r.add(1, 3); r.add(4, 6); }, {{1, 6}}},
        {"apartStayApart", [](RowRanges& r) { r.add(10, 12); r.add(1, 3); }, {{1, 3}, {10, 12}}},
        {"bridgeMergesThree", [](RowRanges& r) { r.add(1, 2); r.add(5, 6); r.add(9, 9); r.add(2, 8); }, {{1, 9}}},
        {"toggleSplits", [](RowRanges& r) { r.add(0, 2'000'000); r.toggle(1'000); }, {{0, 999}, {1'001, 2'000'000}}},
        {"toggleEnds", [](RowRanges& r) { r.add(3, 5); r.toggle(3); r.toggle(5); }, {{4, 4}}},
        {"toggleTwiceRestores", [](RowRanges& r) { r.add(3, 5); r.toggle(8); r.toggle(8); }, {{3, 5}}},
        {"toggleLastAway", [](RowRanges& r) { r.toggle(7); r.toggle(7); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowRanges rows;
        c.steps(rows);
        // Comparing the whole vector checks three things: the ranges are ascending, none overlap,
        // and no empty range is left behind. After toggleLastAway, for instance, the list must be
        // empty.
        EXPECT_EQ(rows.within(0, 3'000'000), c.held);
        // first is expected to be the lowest held row, or -1 when nothing is held.
        EXPECT_EQ(rows.first(), c.held.empty() ? -1 : c.held.front().first);
        for (const auto& [first, last] : c.held) {
            EXPECT_TRUE(rows.contains(first));
            EXPECT_TRUE(rows.contains(last));
            // The row just past a range's end must fall in a gap, since ranges that touch are
            // merged.
            EXPECT_FALSE(rows.contains(last + 1));
        }
    }
}

TEST(RowRanges, WithinCutsToThePage) {
    RowRanges rows;
    rows.add(0, 9);
    rows.add(20, 29);
    rows.add(100, 200);
    EXPECT_EQ(rows.within(5, 25), (Ranges{{5, 9}, {20, 25}}));
    EXPECT_EQ(rows.within(30, 99), Ranges{});
    EXPECT_EQ(rows.within(150, 150), (Ranges{{150, 150}}));
}

}  // namespace
}  // namespace qv::ui
