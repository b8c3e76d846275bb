// Triplet statistics: the triplets never drawn in a range (type 11), and among them
// those holding the chosen number (type 12). The answer is the flag of each triplet.
#include "core/draws/dbCombs.h"
#include "games/workTables.h"
#include "statistics/drawNumbers.h"
#include "statistics/modStats.h"

#include <algorithm>

namespace qv::modStats {

std::int32_t tripletRank(int a, int b, int c) {
    // Triplets whose smallest number is below a: C(49, 3) - C(50 - a, 3).
    const std::int32_t m = 50 - a;
    const std::int32_t base = 18424 - m * (m - 1) * (m - 2) / 6;
    // Triplets starting with a whose middle number is below b: for each middle
    // number from a + 1 to b - 1, the third numbers after it.
    const std::int32_t d = b - a - 1;
    const std::int32_t mid = d * (49 - a) - d * (d + 1) / 2;
    return base + mid + (c - b);
}

namespace {

// Sets to -1 the flag of every triplet held by a draw of the range, 0 the others.
void flagDrawnTriplets(std::vector<modGame::tripletRec>& list, std::int16_t withCompl, std::int32_t start,
                       std::int32_t end) {
    for (std::size_t t = 1; t < list.size(); ++t) list[t].flag = 0;
    std::array<int, 7> l{};
    for (std::int32_t i = start; i <= end; ++i) {
        int m = 0;
        forEachHeld(drawAt(i), withCompl, [&](int x) { l[static_cast<std::size_t>(m++)] = x; });
        // Insertion sort of the six or seven numbers (std::sort over a run of unknown
        // length makes GCC 12 warn of bounds it cannot see are kept).
        for (int p = 1; p < m; ++p)
            for (int q = p; q > 0 && l[static_cast<std::size_t>(q - 1)] > l[static_cast<std::size_t>(q)]; --q)
                std::swap(l[static_cast<std::size_t>(q - 1)], l[static_cast<std::size_t>(q)]);
        for (int p = 0; p < m; ++p)
            for (int q = p + 1; q < m; ++q)
                for (int r = q + 1; r < m; ++r) {
                    // Two equal numbers (a damaged record) make no triplet.
                    if (l[p] == l[q] || l[q] == l[r]) continue;
                    list.at(static_cast<std::size_t>(tripletRank(l[p], l[q], l[r]))).flag = -1;
                }
    }
}

}  // namespace

void statUnseenTriplets(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    flagDrawnTriplets(modGame::tripletList(), withCompl, start, end);
}

std::vector<std::int16_t> unseenTripletNumbers(std::int16_t withCompl, std::int32_t start, std::int32_t end) {
    // A table of its own: the statistics' triplet results stay as they were.
    std::vector<modGame::tripletRec> list = modGame::tripletList();
    flagDrawnTriplets(list, withCompl, start, end);
    std::array<bool, 50> found{};
    std::vector<std::int16_t> numbers;
    for (std::size_t t = 1; t < list.size(); ++t) {
        if (list[t].flag != 0) continue;
        for (const std::int16_t x : {list[t].num1, list[t].num2, list[t].num3})
            if (isLottoNumber(x) && !found[static_cast<std::size_t>(x)]) {
                found[static_cast<std::size_t>(x)] = true;
                numbers.push_back(x);
            }
    }
    return numbers;
}

void filterTriplets(const selector& sel) {
    std::array<bool, 50> marked{};
    const std::int16_t n = sel.nSelectedNbr();
    for (std::int16_t i = 1; i <= n; ++i) {
        const std::int16_t x = sel.selectedNbr(i);
        if (isLottoNumber(x)) marked[static_cast<std::size_t>(x)] = true;
    }
    auto& list = modGame::tripletList();
    for (std::size_t t = 1; t < list.size(); ++t) {
        const int held = marked[static_cast<std::size_t>(list[t].num1)] + marked[static_cast<std::size_t>(list[t].num2)] +
                         marked[static_cast<std::size_t>(list[t].num3)];
        if (held < n) list[t].flag = -1;
    }
}

}  // namespace qv::modStats
