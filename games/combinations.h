#pragma once
// Every r-subset of 0..m-1 (r <= 6) in lexicographic order, walked in parallel:
// the subsets are cut into rounds and chunks (core/parallel); each chunk finds its
// first subset from its place in the order and steps on from there, so the subset
// of place i is handed to the body with i, whatever thread runs it.
#include "core/parallel/parallelFor.h"

#include <array>
#include <cstdint>

namespace qv::combinations {

using Subset = std::array<int, 6>;

// C(n, k) for n 0..49 and k 0..6 (C(49, 6) = 13,983,816 fits 32 bits).
inline constexpr auto kBinom = [] {
    std::array<std::array<std::uint32_t, 7>, 50> c{};
    for (int n = 0; n < 50; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= 6 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    return c;
}();

// C(n, k) for 0 <= n <= 49 and 0 <= k <= 6 (0 outside).
inline std::int64_t binom(int n, int k) { return (n < 0 || n > 49 || k < 0 || k > 6) ? 0 : kBinom[n][k]; }

// Moves the ascending r-subset s of 0..m-1 to the next one in lexicographic order;
// false after the last.
inline bool next(Subset& s, int r, int m) {
    int i = r - 1;
    while (i >= 0 && s[i] == m - r + i) --i;
    if (i < 0) return false;
    ++s[i];
    for (int j = i + 1; j < r; ++j) s[j] = s[j - 1] + 1;
    return true;
}

// The r-subset of 0..m-1 at place `index` (0-based) of the lexicographic order.
Subset atPlace(int m, int r, std::int64_t index);

// Calls body(place, subset) for every r-subset of 0..m-1 in parallel; every `step`
// places (and at the end) between(done) runs on the calling thread and stops the walk
// when it returns false (places after `done` may have been walked). Returns false
// when stopped.
template <typename Body, typename Between>
bool forEachInParallel(int m, int r, std::int64_t step, Body&& body, Between&& between) {
    return parallel::forGrowingRounds(
        binom(m, r), step,
        [&](std::int64_t first, std::int64_t last) {
            Subset s = atPlace(m, r, first);
            for (std::int64_t i = first; i < last; ++i) {
                body(i, s);
                next(s, r, m);
            }
        },
        between);
}

}  // namespace qv::combinations
