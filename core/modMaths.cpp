/*
 * Fills a table of binomial coefficients and uses it to turn an ascending grid into its
 * colexicographic rank and back again. The module also holds two bubble sorts over 1-based lists.
 */
#include "core/modMaths.h"

#include "core/platform/numtext.h"

#include <array>
#include <utility>

namespace qv::modMaths {
namespace {

std::array<std::array<std::int32_t, 50>, 7> cnkTable{};

// The product is kept as a scaled 64-bit integer, four decimal places, like the
// fixed-point currency type the algorithm is defined on.
constexpr long long kScale = 10000;

}  // namespace

// at() makes a k outside 0..6 or an n outside 0..49 throw std::out_of_range; row 0 is never filled
// and reads 0.
std::int32_t Cnk(int k, int n) { return cnkTable.at(static_cast<std::size_t>(k)).at(static_cast<std::size_t>(n)); }

std::int32_t factorial(std::int16_t k) {
    long long product = 1;
    for (int i = 1; i <= k; ++i) product *= i;
    return static_cast<std::int32_t>(product);
}

std::int32_t computeCnk(std::int16_t n, std::int16_t k) {
    long long product = 1;
    for (int i = n - k + 1; i <= n; ++i) product *= i;
    // For n 49 and k 6 the product 49·48·47·46·45·44 = 10068347520 still fits in 64 bits after
    // scaling, and divided by 720 it gives 13983816.
    const double scaled = static_cast<double>(product * kScale) / kScale;
    return static_cast<std::int32_t>(numtext::roundHalfEven(scaled / factorial(k)));
}

void initCnk() {
    for (int k = 1; k <= 6; ++k)
        for (int n = 0; n <= 49; ++n) cnkTable[k][n] = n < k ? 0 : computeCnk(static_cast<std::int16_t>(n), static_cast<std::int16_t>(k));
}

std::int32_t combToIndex(const gameComb& comb, int k) {
    std::int32_t index = 0;
    for (int i = 1; i <= k; ++i) index += Cnk(i, comb.num(i));
    return index;
}

gameComb indexToComb(std::int32_t index, int k) {
    gameComb comb;
    for (int i = k; i >= 2; --i) {
        int n = i;
        while (n < 50 && Cnk(i, n) <= index) ++n;
        comb.setNum(i, static_cast<std::int16_t>(n - 1));
        index -= Cnk(i, n - 1);
    }
    comb.setNum(1, static_cast<std::int16_t>(index));
    return comb;
}

void sortIndex(const std::vector<std::int32_t>& values, std::vector<std::int32_t>& idx, std::int32_t n) {
    // With n below 1, idx is left untouched.
    if (n < 1) return;
    if (idx.size() < static_cast<std::size_t>(n) + 1) idx.resize(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) idx[i] = i;
    // Only a strictly greater value swaps, so equal values keep their order.
    for (std::int32_t pass = 1; pass <= n; ++pass)
        for (std::int32_t j = 1; j <= n - pass; ++j)
            if (values[idx[j]] > values[idx[j + 1]]) std::swap(idx[j], idx[j + 1]);
}

// The list is not grown: it must already reach index n.
void sortInt(std::vector<std::int16_t>& list, std::int32_t n) {
    for (std::int32_t pass = 1; pass <= n; ++pass)
        for (std::int32_t j = 1; j <= n - pass; ++j)
            if (list[j] > list[j + 1]) std::swap(list[j], list[j + 1]);
}

}  // namespace qv::modMaths
