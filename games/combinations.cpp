#include "games/combinations.h"

namespace qv::combinations {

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
