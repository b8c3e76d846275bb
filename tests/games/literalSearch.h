#pragma once
// A literal transcription of the reduced-system search, kept as the oracle of the
// fast search: the candidate and p-tuple lists of combination indexes, the bubble
// index sort, the binary search of each p-tuple, the used and covered flags and the
// scan of every candidate for every uncovered p-tuple. Only the progress dialog is
// left out, and each candidate's p-tuples are looked up once and remembered.
#include "core/gameComb.h"
#include "core/modMaths.h"
#include "games/workTables.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qv::test {

inline std::int32_t literalFindPTuple(std::int32_t rank, const std::vector<std::int32_t>& ptuples,
                                      const std::vector<std::int32_t>& perm, std::int32_t nPTuples) {
    std::int32_t lo = 0, hi = nPTuples;
    while (hi - lo >= 2) {
        const std::int32_t mid = (lo + hi) / 2;
        if (rank <= ptuples[perm[mid]]) hi = mid;
        else lo = mid;
    }
    if (ptuples[perm[hi]] == rank) return perm[hi];
    throw std::logic_error("1701");
}

inline std::vector<std::int32_t> literalCombPTuples(std::int32_t combRank, int nWin, int nFixed,
                                                    const std::vector<std::int32_t>& perm,
                                                    const std::vector<std::int32_t>& ptuples, std::int32_t nPTuples) {
    const gameComb comb = modMaths::indexToComb(combRank, 6);
    const int q = nWin - nFixed;
    std::vector<std::int32_t> tuples(static_cast<std::size_t>(modGame::posSubsetCount(nFixed, q)) + 1);
    for (int s = 1; s <= modGame::posSubsetCount(nFixed, q); ++s) {
        gameComb work;
        for (int u = 1; u <= nFixed; ++u) work.setNum(u, static_cast<std::int16_t>(u));
        for (int u = 1; u <= q; ++u) work.setNum(nFixed + u, comb.num(modGame::posSubsets(nFixed, q, s)->num(u)));
        tuples[s] = literalFindPTuple(modMaths::combToIndex(work, nWin), ptuples, perm, nPTuples);
    }
    return tuples;
}

// Lists the k-sets of 1..n whose first p places hold 1..p, lexicographically, as
// combination indexes over k numbers (1-based list).
inline std::vector<std::int32_t> literalList(int p, int k, int n) {
    std::vector<std::int32_t> list(1);
    gameComb c;
    for (int i = 1; i <= p; ++i) c.setNum(i, static_cast<std::int16_t>(i));
    auto walk = [&](auto&& self, int place, int from) -> void {
        if (place > k) {
            list.push_back(modMaths::combToIndex(c, k));
            return;
        }
        for (int v = from; v <= n - k + place; ++v) {
            c.setNum(place, static_cast<std::int16_t>(v));
            self(self, place + 1, v + 1);
        }
    };
    walk(walk, p + 1, p + 1);
    return list;
}

inline std::vector<gameComb> literalSearch(int nFixed, int nWin, int nSelect) {
    const auto combs = literalList(nFixed, 6, nSelect);
    const auto ptuples = literalList(nFixed, nWin, nSelect);
    const auto C = static_cast<std::int32_t>(combs.size() - 1);
    const auto T = static_cast<std::int32_t>(ptuples.size() - 1);
    std::vector<std::int32_t> perm;
    modMaths::sortIndex(ptuples, perm, T);
    std::vector<bool> covered(static_cast<std::size_t>(T) + 1, false), used(static_cast<std::size_t>(C) + 1, false);
    std::vector<std::vector<std::int32_t>> memo(static_cast<std::size_t>(C) + 1);
    auto tuplesOf = [&](std::int32_t j) -> const std::vector<std::int32_t>& {
        if (memo[j].empty()) memo[j] = literalCombPTuples(combs[j], nWin, nFixed, perm, ptuples, T);
        return memo[j];
    };
    std::vector<gameComb> grids;
    for (std::int32_t i = 1; i <= T; ++i) {
        if (covered[i]) continue;
        std::int32_t best = 0, bestJ = 0;
        for (std::int32_t j = 1; j <= C; ++j) {
            if (used[j]) continue;
            const auto& tuples = tuplesOf(j);
            std::int32_t cnt = 0;
            bool holds = false;
            for (std::size_t s = 1; s < tuples.size(); ++s) {
                if (!covered[tuples[s]]) ++cnt;
                if (tuples[s] == i) holds = true;
            }
            if (cnt == 0) used[j] = true;
            else if (holds && cnt >= best) {
                best = cnt;
                bestJ = j;
            }
        }
        if (bestJ == 0) throw std::logic_error("3202");
        used[bestJ] = true;
        for (std::size_t s = 1; s < tuplesOf(bestJ).size(); ++s) covered[tuplesOf(bestJ)[s]] = true;
        grids.push_back(modMaths::indexToComb(combs[bestJ], 6));
    }
    return grids;
}

}  // namespace qv::test
