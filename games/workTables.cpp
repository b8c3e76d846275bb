/*
 * Builds and holds the start-up tables in one function-local static: for each p and q the
 * q-subsets of places p+1..6, and the 1-based triplets and pairs of 1..49. buildWorkTables must
 * run first; before it the accessors read zero counts, empty subsets and empty lists.
 */
#include "games/workTables.h"

#include "core/modMaths.h"

#include <stdexcept>

namespace qv::modGame {
namespace {

struct Tables {
    std::array<std::array<std::int32_t, 7>, 6> counts{};
    // [p][q][s], s 1..20
    std::array<std::array<std::array<std::optional<gameComb>, 21>, 7>, 6> subsets{};
    std::vector<tripletRec> triplets;
    std::vector<pairRec> pairs;
};

Tables& tables() {
    static Tables t;
    return t;
}

// Walks the q nested ascending loops over the places from..6 and stores each subset.
void fillSubsets(int p, int q) {
    auto& row = tables().subsets[p][q];
    int s = 0;
    std::array<int, 7> place{};
    // Place t runs up to 6 − q + t so that places t+1..q still fit after it, and the subsets come
    // out in lexicographic order at s = 1, 2, …. Example: p = 4, q = 1 gives place 5 at s = 1 and
    // place 6 at s = 2.
    auto walk = [&](auto&& self, int t, int from) -> void {
        if (t > q) {
            gameComb grid;
            for (int u = 1; u <= q; ++u) grid.setNum(u, static_cast<std::int16_t>(place[u]));
            row[++s] = grid;
            return;
        }
        for (int v = from; v <= 6 - q + t; ++v) {
            place[t] = v;
            self(self, t + 1, v + 1);
        }
    };
    walk(walk, 1, p + 1);
}

}  // namespace

std::int32_t posSubsetCount(int p, int q) { return tables().counts.at(p).at(q); }

const std::optional<gameComb>& posSubsets(int p, int q, int s) {
    // Indices past posSubsetCount(p, q) but within 1..20 return an empty optional; a p or q
    // outside the arrays throws from at().
    if (s < 1 || s > 20) throw std::out_of_range("posSubsets index");
    return tables().subsets.at(p).at(q)[s];
}

std::vector<tripletRec>& tripletList() { return tables().triplets; }
const std::vector<pairRec>& pairList() { return tables().pairs; }

void buildWorkTables() {
    Tables& t = tables();
    for (int p = 0; p <= 5; ++p)
        for (int q = 1; q <= 6; ++q) {
            t.counts[p][q] = modMaths::computeCnk(static_cast<std::int16_t>(6 - p), static_cast<std::int16_t>(q));
            // Cleared first, so a second build leaves no grid from an earlier one.
            t.subsets[p][q] = {};
            fillSubsets(p, q);
        }

    t.triplets.assign(kTripletCount + 1, tripletRec{});
    std::int32_t k = 0;
    for (int a = 1; a <= 47; ++a)
        for (int b = a + 1; b <= 48; ++b)
            for (int c = b + 1; c <= 49; ++c)
                t.triplets[++k] = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                   static_cast<std::int16_t>(c), 0};

    t.pairs.assign(static_cast<std::size_t>(modMaths::Cnk(2, 49)) + 1, pairRec{});
    k = 1;
    for (int i = 1; i <= 49; ++i)
        for (int j = i + 1; j <= 49; ++j) t.pairs[k++] = {static_cast<std::int16_t>(i), static_cast<std::int16_t>(j)};
}

}  // namespace qv::modGame
