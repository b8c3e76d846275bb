#pragma once
// The combination tables built once at start-up: the position subsets of a grid
// (which groups of places a candidate grid offers for each count of fixed numbers),
// the 18424 triplets of 1..49 with their flags and the 1176 pairs of 1..49.
#include "core/gameComb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::modGame {

struct tripletRec {
    std::int16_t num1 = 0, num2 = 0, num3 = 0;
    std::int16_t flag = 0;  // 0 kept, -1 drawn or excluded
};

struct pairRec {
    std::int16_t first = 0, second = 0;
};

// posSubsetCount(p, q) = C(6 - p, q) for p 0..5 and q 1..6.
std::int32_t posSubsetCount(int p, int q);
// Entry (p, q, s) for s 1..posSubsetCount(p, q): the s-th q-subset of the grid
// places p+1..6 in its first q numbers, zeros after; no grid beyond the count.
const std::optional<gameComb>& posSubsets(int p, int q, int s);

// 1-based: record 1 is (1, 2, 3), record 18424 is (47, 48, 49).
constexpr std::int32_t kTripletCount = 18424;
std::vector<tripletRec>& tripletList();  // element 0 unused
// 1-based: pair 1 is (1, 2), pair 1176 is (48, 49).
const std::vector<pairRec>& pairList();  // element 0 unused

// Builds the three tables (the binomial table must be built already).
void buildWorkTables();

}  // namespace qv::modGame
