#include "games/combinations.h"

namespace qv::combinations {
namespace {

constexpr auto kBinom = [] {
    std::array<std::array<std::int64_t, 7>, 50> c{};
    for (int n = 0; n < 50; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= 6 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    return c;
}();

}  // namespace

std::int64_t binom(int n, int k) { return (n < 0 || n > 49 || k < 0 || k > 6) ? 0 : kBinom[n][k]; }

Subset atPlace(int m, int r, std::int64_t index) {
    Subset s{};
    int from = 0;
    for (int i = 0; i < r; ++i) {
        // The subsets whose place i holds v come before those where it holds v + 1.
        for (int v = from;; ++v) {
            const std::int64_t after = binom(m - v - 1, r - i - 1);
            if (index < after) {
                s[i] = v;
                from = v + 1;
                break;
            }
            index -= after;
        }
    }
    return s;
}

}  // namespace qv::combinations
