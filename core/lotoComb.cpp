/*
 * Sorts, searches and sums a draw's six numbers; the complementary number counts only in sumtot
 * and in a search that asks for it.
 */
#include "core/lotoComb.h"

#include <utility>

namespace qv {

void lotoComb::sort() {
    for (int pass = 0; pass < 6; ++pass)
        for (int j = 0; j < 5; ++j)
            if (nums_[j] > nums_[j + 1]) std::swap(nums_[j], nums_[j + 1]);
}

bool lotoComb::isInside(std::int16_t n, std::int16_t withCompl) const {
    for (auto v : nums_)
        if (v == n) return true;
    return withCompl != 0 && compl_ == n;
}

void lotoComb::updateSums() {
    int s = 0;
    for (auto v : nums_) s += v;
    sum = static_cast<std::int16_t>(s);
    // Numbers 1..6 with compl_ 7 give sum 21 and sumtot 28.
    sumtot = static_cast<std::int16_t>(s + compl_);
}

}  // namespace qv
