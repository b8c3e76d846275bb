/*
 * Turns one past draw into labelled rows of numbers, chosen by a list of kind codes. analyseTir
 * copies the draw's six numbers and complementary into the 1-based array l and appends rows for
 * each kind to fresh lists. Kinds 4 to 6 call nTirSinceComb, which walks back through drawDB, and
 * kinds 7 and 8 call busiestGroup. The caller's lists are replaced only once some row has come
 * out.
 */
#include "statistics/drawAnalysis.h"

#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/platform/numtext.h"

#include <algorithm>

namespace qv::modStats {
namespace {

std::string two(int x) { return numtext::padded(x, 2); }

// Count of the numbers of each group (index x \ size) and the row pair of kinds 7 and 8:
// the largest count, then the highest group index holding it.
std::pair<std::int32_t, std::int32_t> busiestGroup(const std::vector<std::int16_t>& l, int size, int groups) {
    // Group g holds x with x / size == g, and a number whose group falls outside 0..groups-1 is
    // skipped. With size 10, the numbers 3, 5, 12, 17, 19, 33, 41 give counts {2, 3, 0, 1, 1} and
    // so the pair (3, 1).
    std::vector<std::int32_t> count(static_cast<std::size_t>(groups), 0);
    for (int k = 1; k <= 7; ++k) {
        const int g = l[static_cast<std::size_t>(k)] / size;
        if (g >= 0 && g < groups) ++count[static_cast<std::size_t>(g)];
    }
    std::int32_t m = 0, best = 0;
    for (int g = 0; g < groups; ++g) {
        m = std::max(m, count[static_cast<std::size_t>(g)]);
        // Testing against the already raised m lets each later group equal to the maximum replace
        // best.
        if (count[static_cast<std::size_t>(g)] == m) best = g;
    }
    return {m, best};
}

}  // namespace

std::int32_t nTirSinceComb(std::int32_t drawIndex, std::int16_t a, std::int16_t b, std::int16_t c) {
    // The set's size is read from the last nonzero place: c nonzero means three numbers, else b
    // nonzero two, else a alone.
    const int wanted = c != 0 ? 3 : b != 0 ? 2 : 1;
    std::int32_t result = 0;
    // result counts the draws stepped over, so a set last out at draw i gives drawIndex - i: for
    // drawIndex 100 and a match at 97, that is 3.
    for (std::int32_t i = drawIndex - 1; i >= 1; --i) {
        ++result;
        const lotoComb& d = drawDB().Item(i).comb();
        int held = 0;
        // held counts the seven places equal to any number of the set; with distinct numbers, it
        // is how many of the set the draw holds.
        for (int k = 1; k <= 6; ++k) held += d.num(k) == a || (wanted >= 2 && d.num(k) == b) || (wanted == 3 && d.num(k) == c);
        held += d.compl_ == a || (wanted >= 2 && d.compl_ == b) || (wanted == 3 && d.compl_ == c);
        if (held >= wanted) return result;
    }
    // A drawIndex below 1 gives 0 here, not a negative count.
    return drawIndex - 1 < 0 ? 0 : drawIndex - 1;
}

void analyseTir(std::int32_t drawIndex, std::vector<std::int32_t>& values, std::vector<std::string>& labels,
                std::int32_t& rowCount, const std::vector<std::int32_t>& kinds, std::int32_t nKinds) {
    const lotoComb& comb = drawDB().Item(drawIndex).comb();
    std::vector<std::int16_t> l(8, 0);
    for (int k = 1; k <= 6; ++k) l[static_cast<std::size_t>(k)] = comb.num(k);
    l[7] = comb.compl_;
    auto L = [&](int k) { return l[static_cast<std::size_t>(k)]; };

    std::vector<std::int32_t> newValues{0};
    std::vector<std::string> newLabels{""};
    auto add = [&](std::int32_t value, std::string label) {
        newValues.push_back(value);
        newLabels.push_back(std::move(label));
    };
    bool sorted = false;
    auto sortOnce = [&] {
        // The sort runs at most once, only before the first kind from 4 to 8; kinds 1 to 3 sum or
        // count, so order does not change them.
        if (!sorted) modMaths::sortInt(l, 7);
        sorted = true;
    };
    // The loop also stops at the end of kinds, so an nKinds past its last index reads nothing
    // beyond it.
    for (std::int32_t t = 1; t <= nKinds && t < static_cast<std::int32_t>(kinds.size()); ++t) {
        const std::int32_t kind = kinds[static_cast<std::size_t>(t)];
        if (kind >= 4 && kind <= 8) sortOnce();
        switch (kind) {
        case 1:
        case 2: {
            std::int32_t s = 0;
            for (int k = 1; k <= (kind == 1 ? 6 : 7); ++k) s += L(k);
            add(s, kind == 1 ? kSumWithoutComplLabel : kSumWithComplLabel);
            break;
        }
        case 3: {
            std::int32_t even = 0;
            for (int k = 1; k <= 7; ++k) even += L(k) % 2 == 0;
            add(even, "Nombre de  numéros pairs");
            add(7 - even, "Nombre de  numéros impairs");
            break;
        }
        case 4:
            for (int k = 1; k <= 7; ++k)
                add(nTirSinceComb(drawIndex, L(k), 0, 0), "Nombre de tirages écoulés pour le numéro " + two(L(k)));
            break;
        // Every pair i < j of the seven numbers gives 21 rows; kind 6 gives 35 triplets, kind 4
        // seven rows, kind 3 two, and kinds 1 and 2 one each.
        case 5:
            for (int i = 1; i <= 6; ++i)
                for (int j = i + 1; j <= 7; ++j)
                    add(nTirSinceComb(drawIndex, L(i), L(j), 0),
                        "Nombre de tirages écoulés pour le couple (" + two(L(i)) + "," + two(L(j)) + ")");
            break;
        case 6:
            for (int i = 1; i <= 5; ++i)
                for (int j = i + 1; j <= 6; ++j)
                    for (int k = j + 1; k <= 7; ++k)
                        add(nTirSinceComb(drawIndex, L(i), L(j), L(k)), "Nombre de tirages écoulés pour le triplé (" +
                                                                            two(L(i)) + "," + two(L(j)) + "," +
                                                                            two(L(k)) + ")");
            break;
        case 7: {
            // Seven groups of eight, the last covering 48 to 55; the second row is a group index
            // counted from 0, not a count.
            const auto [m, g] = busiestGroup(l, 8, 7);
            add(m, "Nombre maxi de numéros de la même septaine");
            add(g, "Septaine la plus représentée");
            break;
        }
        case 8: {
            const auto [m, g] = busiestGroup(l, 10, 5);
            add(m, "Nombre maxi de numéros de la même dizaine");
            add(g, "Dizaine la plus représentée");
            break;
        }
        default: break;
        }
    }
    rowCount = static_cast<std::int32_t>(newValues.size()) - 1;
    if (rowCount == 0) return;
    values = std::move(newValues);
    labels = std::move(newLabels);
}

}  // namespace qv::modStats
