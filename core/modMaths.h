#pragma once
// The binomial table and the small numeric helpers shared by the search, the games
// and the statistics: combination index and its inverse, two stable bubble sorts.
#include "core/gameComb.h"

#include <cstdint>
#include <vector>

namespace qv::modMaths {

// Cnk(k, n) = C(n, k) for k 1..6 and n 0..49; zeros until initCnk runs.
std::int32_t Cnk(int k, int n);
void initCnk();

std::int32_t computeCnk(std::int16_t n, std::int16_t k);
std::int32_t factorial(std::int16_t k);

// b when b < a (min) or b > a (max), otherwise a: on equality the first argument.
template <typename A, typename B>
auto min(A a, B b) { return b < a ? b : a; }
template <typename A, typename B>
auto max(A a, B b) { return b > a ? b : a; }

// Sum of Cnk(i, num(i)) for i 1..k: the colexicographic rank of an ascending grid.
std::int32_t combToIndex(const gameComb& comb, int k);
gameComb indexToComb(std::int32_t index, int k);

// Lists are used at indexes 1..n (element 0 is not read). Stable ascending index sort.
void sortIndex(const std::vector<std::int32_t>& values, std::vector<std::int32_t>& idx, std::int32_t n);
void sortInt(std::vector<std::int16_t>& list, std::int32_t n);

}  // namespace qv::modMaths
