// Frequency (types 1 to 5), sum (type 6) and even-number (type 17) statistics.
#include "core/draws/dbCombs.h"
#include "statistics/drawNumbers.h"
#include "statistics/modStats.h"

#include <algorithm>

namespace qv::modStats {

void statFreq(std::int16_t typeCode, const gameComb& grid, std::int16_t withCompl, std::int32_t start,
              std::int32_t end) {
    auto& r = tables().statResult;
    // Only counters 1..49 are cleared. Type 1 counts each number's appearances over the range.
    std::fill(r.begin() + 1, r.begin() + 50, 0);
    if (typeCode == 1) {
        for (std::int32_t i = start; i <= end; ++i) forEachHeld(drawAt(i), withCompl, [&](int x) { ++r[x]; });
        return;
    }
    const int n = statTypes()[static_cast<std::size_t>(typeCode - 1)].nSelect;
    const std::int16_t* chosen = grid.numbers().data();
    for (std::int32_t i = start; i <= end; ++i) {
        const lotoComb& c = drawAt(i);
        // The other types count a draw only when it holds all n numbers the type asks for. That
        // draw's numbers are counted, then the chosen ones are zeroed, so they never show among
        // the partners.
        if (countHeld(c, chosen, n, withCompl) != n) continue;
        // The complementary number of a matching draw is never a partner.
        forEachHeld(c, 0, [&](int x) { ++r[x]; });
        for (int j = 0; j < n; ++j)
            if (isLottoNumber(chosen[j])) r[chosen[j]] = 0;
    }
}

void statSum(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& t = tables();
    // The range is 322 sums with the complementary number and 279 without; a sum outside it is not
    // counted.
    t.nStatResult = withCompl == 1 ? 322 : 279;
    std::fill(t.statResult.begin() + 1, t.statResult.begin() + t.nStatResult + 1, 0);
    for (std::int32_t i = start; i <= end; ++i) {
        const lotoComb& c = drawAt(i);
        const int s = withCompl == 1 ? c.sumtot : c.sum;
        if (s >= 1 && s <= t.nStatResult) ++t.statResult[static_cast<std::size_t>(s)];
    }
}

void statEvenNbr(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    auto& t = tables();
    t.nStatResult = withCompl == 1 ? 8 : 7;
    std::fill(t.statResult.begin() + 1, t.statResult.begin() + t.nStatResult + 1, 0);
    // A draw with k even numbers counts in slot k + 1, so a draw with no even number lands in slot
    // 1.
    for (std::int32_t i = start; i <= end; ++i)
        ++t.statResult[static_cast<std::size_t>(drawDB().Item(i).countPair(withCompl) + 1)];
}

}  // namespace qv::modStats
