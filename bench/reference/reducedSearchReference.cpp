// The reduced-system search as it was before the on-demand counts: one byte of
// uncovered p-tuples per candidate, lowered for every candidate holding a newly
// covered p-tuple. Kept only as the benchmarks' reference (same grids, one core).
#include "reference/reducedSearchReference.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace qv::reducedSearchReference {
using namespace qv::reducedSearch;
namespace {

using Mask = std::uint64_t;

// C(n, k) for n 0..49 and k 0..6.
constexpr auto kBinom = [] {
    std::array<std::array<std::uint32_t, 7>, 50> c{};
    for (int n = 0; n < 50; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= 6 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    return c;
}();

std::uint32_t binom(int n, int k) { return (n < 0 || k < 0 || k > 6 || n > 49) ? 0 : kBinom[n][k]; }

// Colexicographic rank of a set of elements 0..48: the sum of C(e_i, i) over its
// elements e_1 < e_2 < ... in ascending order.
inline std::uint32_t rankOf(Mask mask) {
    std::uint32_t rank = 0;
    for (int i = 1; mask; ++i, mask &= mask - 1) rank += kBinom[std::countr_zero(mask)][i];
    return rank;
}

// Moves the ascending q-subset t of 0..n-1 to the next one in lexicographic order;
// false after the last.
bool nextCombination(std::array<int, 6>& t, int q, int n) {
    int i = q - 1;
    while (i >= 0 && t[i] == n - q + i) --i;
    if (i < 0) return false;
    ++t[i];
    for (int j = i + 1; j < q; ++j) t[j] = t[j - 1] + 1;
    return true;
}

class Engine {
public:
    Engine(int p, int k, int n, Observer* observer)
        : p_(p), q_(k - p), r_(6 - p), m_(n - p), observer_(observer) {}

    bool run(std::vector<gameComb>& grids) {
        const std::int64_t nCand = binom(m_, r_), nTuples = binom(m_, q_);
        // Phase 1: every candidate starts with all its p-tuples uncovered.
        begin(Phase::Candidates, nCand);
        uncovered_.resize(static_cast<std::size_t>(nCand));
        const auto full = static_cast<std::uint8_t>(binom(r_, q_));
        for (std::int64_t at = 0; at < nCand; at += kWorkStep) {
            const std::int64_t end = std::min(nCand, at + kWorkStep);
            std::fill(uncovered_.begin() + at, uncovered_.begin() + end, full);
            if (!tick(end - at, end)) return false;
        }
        // Phase 2: no p-tuple is covered yet.
        begin(Phase::PTuples, nTuples);
        const std::int64_t words = (nTuples + 63) / 64;
        covered_.resize(static_cast<std::size_t>(words));
        for (std::int64_t at = 0; at < words; at += kWorkStep) {
            const std::int64_t end = std::min(words, at + kWorkStep);
            std::fill(covered_.begin() + at, covered_.begin() + end, 0);
            if (!tick(end - at, std::min(nTuples, end * 64))) return false;
        }
        // Phase 3: the greedy choice, p-tuple by p-tuple in lexicographic order.
        begin(Phase::Search, nTuples);
        grids.clear();
        std::array<int, 6> t{};
        for (int i = 0; i < q_; ++i) t[i] = i;
        for (std::int64_t number = 1;; ++number) {
            Mask tuple = 0;
            for (int i = 0; i < q_; ++i) tuple |= Mask{1} << t[i];
            number_ = number;
            if (!isCovered(rankOf(tuple))) {
                const Mask chosen = bestCandidate(tuple);
                if (stopped_ || !cover(chosen)) return false;
                grids.push_back(toGrid(chosen));
            } else if (!tick(1, number)) {
                return false;
            }
            if (!nextCombination(t, q_, m_)) break;
        }
        return true;
    }

private:
    void begin(Phase phase, std::int64_t total) {
        if (observer_) observer_->beginPhase(phase, total);
    }

    // Adds work; at each step the observer is told and may stop the search.
    bool tick(std::int64_t units, std::int64_t done) {
        work_ += units;
        if (work_ < kWorkStep) return true;
        work_ = 0;
        return observer_ ? observer_->keepGoing(done, coveredCount_) : true;
    }

    bool isCovered(std::uint32_t rank) const { return (covered_[rank >> 6] >> (rank & 63)) & 1; }

    // Calls f(mask) for every candidate holding the set, in lexicographic order (for
    // sets of one size, the order of the added elements is the order of the whole).
    // The work is counted as it goes; when the observer stops the search, the walk
    // ends early with stopped_ set.
    template <typename F>
    void forEachSuperset(Mask set, F&& f) {
        const int d = r_ - q_;
        if (d == 0) {
            f(set);
            if (!tick(1, number_)) stopped_ = true;
            return;
        }
        std::array<int, 49> comp{};
        int len = 0;
        for (int e = 0; e < m_; ++e)
            if (!((set >> e) & 1)) comp[len++] = e;
        std::array<int, 6> idx{};
        std::array<Mask, 7> pre{};
        pre[0] = set;
        for (int i = 0; i < d - 1; ++i) {
            idx[i] = i;
            pre[i + 1] = pre[i] | (Mask{1} << comp[i]);
        }
        for (int from = d - 1;;) {
            const Mask base = pre[d - 1];
            for (int x = from; x < len; ++x) f(base | (Mask{1} << comp[x]));
            if (!tick(len - from, number_)) {
                stopped_ = true;
                return;
            }
            int i = d - 2;
            while (i >= 0 && idx[i] == len - d + i) --i;
            if (i < 0) break;
            ++idx[i];
            pre[i + 1] = pre[i] | (Mask{1} << comp[idx[i]]);
            for (int j = i + 1; j < d - 1; ++j) {
                idx[j] = idx[j - 1] + 1;
                pre[j + 1] = pre[j] | (Mask{1} << comp[idx[j]]);
            }
            from = d >= 2 ? idx[d - 2] + 1 : 0;
        }
    }

    // Among the candidates holding the p-tuple, the one with the most uncovered
    // p-tuples; on a tie the last in lexicographic order.
    Mask bestCandidate(Mask tuple) {
        int best = -1;
        Mask bestMask = 0;
        forEachSuperset(tuple, [&](Mask candidate) {
            const int count = uncovered_[rankOf(candidate)];
            if (count >= best) {
                best = count;
                bestMask = candidate;
            }
        });
        return bestMask;
    }

    // Marks every p-tuple of the chosen grid covered and lowers the counts of the
    // candidates that hold a newly covered one.
    bool cover(Mask chosen) {
        std::array<int, 6> e{};
        int n = 0;
        for (Mask b = chosen; b; b &= b - 1) e[n++] = std::countr_zero(b);
        std::array<int, 6> s{};
        for (int i = 0; i < q_; ++i) s[i] = i;
        while (true) {
            Mask sub = 0;
            for (int i = 0; i < q_; ++i) sub |= Mask{1} << e[s[i]];
            const std::uint32_t rank = rankOf(sub);
            if (!isCovered(rank)) {
                covered_[rank >> 6] |= Mask{1} << (rank & 63);
                ++coveredCount_;
                forEachSuperset(sub, [&](Mask candidate) { --uncovered_[rankOf(candidate)]; });
                if (stopped_) return false;
            }
            if (!nextCombination(s, q_, r_)) break;
        }
        return true;
    }

    gameComb toGrid(Mask chosen) const {
        gameComb grid;
        int place = 1;
        for (; place <= p_; ++place) grid.setNum(place, static_cast<std::int16_t>(place));
        for (Mask b = chosen; b; b &= b - 1)
            grid.setNum(place++, static_cast<std::int16_t>(std::countr_zero(b) + p_ + 1));
        return grid;
    }

    const int p_, q_, r_, m_;
    Observer* observer_;
    std::vector<std::uint8_t> uncovered_;
    std::vector<Mask> covered_;
    std::int64_t work_ = 0, coveredCount_ = 0;
    std::int64_t number_ = 0;  // the p-tuple being handled
    bool stopped_ = false;
};

}  // namespace

std::int64_t workBytes(int nFixed, int nWin, int nSelect) {
    return candidateCount(nFixed, nSelect) + (pTupleCount(nFixed, nWin, nSelect) + 63) / 64 * 8;
}

bool search(int nFixed, int nWin, int nSelect, std::vector<gameComb>& grids, Observer* observer) {
    if (!reducedSearch::validParameters(nFixed, nWin, nSelect)) throw std::invalid_argument("reduced system parameters");
    return Engine(nFixed, nWin, nSelect, observer).run(grids);
}

}  // namespace qv::reducedSearchReference
