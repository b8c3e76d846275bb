/*
 * Keeps ranges_ sorted, disjoint and not touching. add merges a range with its neighbours, remove
 * splits the one range holding a row, and contains and within scan the sorted ranges.
 */
#include "ui/kit/RowRanges.h"

#include <algorithm>

namespace qv::ui {

void RowRanges::add(int from, int to) {
    Range added{std::min(from, to), std::max(from, to)};
    // Ranges that overlap or touch the new one merge into it.
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), added.first,
                               [](const Range& r, int row) { return r.second + 1 < row; });
    // `it` is the first range that ends at or after added.first - 1. Adding 5-6 to {1-4, 7-9,
    // 12-12} merges 1-4 and then 7-9, which gives {1-9, 12-12}.
    auto end = it;
    while (end != ranges_.end() && end->first <= added.second + 1) {
        added.first = std::min(added.first, end->first);
        added.second = std::max(added.second, end->second);
        ++end;
    }
    it = ranges_.erase(it, end);
    ranges_.insert(it, added);
}

void RowRanges::remove(int row) {
    auto it = std::find_if(ranges_.begin(), ranges_.end(), [row](const Range& r) { return r.second >= row; });
    if (it == ranges_.end() || it->first > row) return;
    const Range was = *it;
    it = ranges_.erase(it);
    // Removing 5 from 3-8 gives 3-4 and 6-8. The upper part goes in first, so the lower one is
    // inserted ahead of it.
    if (row < was.second) it = ranges_.insert(it, {row + 1, was.second});
    if (was.first < row) ranges_.insert(it, {was.first, row - 1});
}

void RowRanges::toggle(int row) {
    if (contains(row)) remove(row);
    else add(row, row);
}

bool RowRanges::contains(int row) const {
    const auto it = std::find_if(ranges_.begin(), ranges_.end(), [row](const Range& r) { return r.second >= row; });
    return it != ranges_.end() && it->first <= row;
}

std::vector<RowRanges::Range> RowRanges::within(int from, int to) const {
    std::vector<Range> cut;
    for (const Range& r : ranges_)
        if (r.second >= from && r.first <= to) cut.push_back({std::max(r.first, from), std::min(r.second, to)});
    return cut;
}

}  // namespace qv::ui
