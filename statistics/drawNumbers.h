#pragma once
// Reading a draw's numbers the way every statistic counts them: its six numbers and,
// when withCompl is 1, its complementary number. A number outside 1..49 (a damaged
// record) is never handed on, so no table is indexed outside its bounds.
#include "core/draws/dbCombs.h"

#include <cstdint>

namespace qv::modStats {

inline bool isLottoNumber(int x) { return x >= 1 && x <= 49; }

template <typename F>
void forEachHeld(const lotoComb& c, std::int16_t withCompl, F&& f) {
    for (int k = 1; k <= 6; ++k)
        if (isLottoNumber(c.num(k))) f(c.num(k));
    if (withCompl == 1 && isLottoNumber(c.compl_)) f(c.compl_);
}

// How many of the chosen numbers grid num(1..n) the draw holds.
inline int countHeld(const lotoComb& c, const std::int16_t* chosen, int n, std::int16_t withCompl) {
    int found = 0;
    for (int k = 1; k <= 6; ++k)
        for (int j = 0; j < n; ++j) found += c.num(k) == chosen[j];
    if (withCompl == 1)
        for (int j = 0; j < n; ++j) found += c.compl_ == chosen[j];
    return found;
}

inline const lotoComb& drawAt(std::int32_t i) { return drawDB().Item(i).comb(); }

}  // namespace qv::modStats
