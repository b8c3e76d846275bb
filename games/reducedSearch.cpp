#include "games/reducedSearch.h"

#include "core/parallel/parallelFor.h"
#include "games/combinations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace qv::reducedSearch {
namespace {

using Mask = std::uint64_t;

using combinations::binom;
using combinations::kBinom;

// Colexicographic rank of a set of elements 0..48: the sum of C(e_i, i) over its
// elements e_1 < e_2 < ... in ascending order.
inline std::uint32_t rankOf(Mask mask) {
    std::uint32_t rank = 0;
    for (int i = 1; mask; ++i, mask &= mask - 1) rank += kBinom[std::countr_zero(mask)][i];
    return rank;
}

// Colexicographic ranks of a fixed ascending set A of elements joined by one or two
// more of the elements c_0 < c_1 < ... (none in A), from tables: with g(v) the count
// of elements of A below v, rank(A + x) = one[g(x)] + C(x, g(x) + 1) and, for x < y,
// rank(A + x + y) = two[g(x)][g(y)] + C(x, g(x) + 1) + C(y, g(y) + 2). The terms of
// each c_i are tabled by its place i, the joins being asked for by place.
class JoinedRanks {
public:
    JoinedRanks(const std::array<int, 6>& a, int size, bool pairs, const std::array<int, 49>& joined, int count) {
        for (int gx = 0; gx <= size; ++gx) {
            std::uint32_t r1 = 0;
            for (int i = 0; i < size; ++i) r1 += kBinom[a[i]][i + 1 + (i >= gx ? 1 : 0)];
            one_[gx] = r1;
            for (int gy = gx; pairs && gy <= size; ++gy) {
                std::uint32_t r2 = 0;
                for (int i = 0; i < size; ++i) r2 += kBinom[a[i]][i + 1 + (i >= gx ? 1 : 0) + (i >= gy ? 1 : 0)];
                two_[gx][gy] = r2;
            }
        }
        // Both lists ascend, so g grows along the joined elements.
        int g = 0;
        for (int x = 0; x < count; ++x) {
            const int v = joined[x];
            while (g < size && a[g] < v) ++g;
            below_[x] = static_cast<std::uint8_t>(g);
            first_[x] = kBinom[v][g + 1];
            if (pairs) second_[x] = kBinom[v][g + 2];
        }
    }
    std::uint32_t with(int x) const { return one_[below_[x]] + first_[x]; }
    std::uint32_t with(int x, int y) const { return two_[below_[x]][below_[y]] + first_[x] + second_[y]; }

private:
    std::array<std::uint32_t, 7> one_{};
    std::array<std::array<std::uint32_t, 7>, 7> two_{};
    std::array<std::uint8_t, 49> below_{};
    std::array<std::uint32_t, 49> first_{}, second_{};
};

class Engine {
public:
    Engine(int p, int k, int n, Observer* observer)
        : p_(p), q_(k - p), r_(6 - p), m_(n - p), observer_(observer) {}

    bool run(std::vector<gameComb>& grids) {
        const std::int64_t nCand = binom(m_, r_), nTuples = binom(m_, q_);
        // Phase 1: the candidates are walked as they are needed; nothing to list.
        begin(Phase::Candidates, nCand);
        if (observer_ && !observer_->keepGoing(nCand, 0)) return false;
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
        if (q_ == r_) return takeEveryCandidate(grids, nTuples);
        std::array<int, 6> t{};
        for (int i = 0; i < q_; ++i) t[i] = i;
        for (std::int64_t number = 1;; ++number) {
            Mask tuple = 0;
            for (int i = 0; i < q_; ++i) tuple |= Mask{1} << t[i];
            number_ = number;
            if (!isCovered(rankOf(tuple))) {
                const Mask chosen = bestCandidate(tuple);
                if (stopped_) return false;
                cover(chosen);
                grids.push_back(toGrid(chosen));
            } else if (!tick(1, number)) {
                return false;
            }
            if (!combinations::next(t, q_, m_)) break;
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
    int uncovered(std::uint32_t rank) const { return isCovered(rank) ? 0 : 1; }

    // Among the candidates holding the p-tuple, the one with the most uncovered
    // p-tuples; on a tie the last in lexicographic order. A candidate is the p-tuple
    // and d = r - q more elements (in the lexicographic order of those). Its
    // uncovered p-tuples are counted from the covered bits: a p-tuple of it is a
    // part A of the p-tuple joined by a part B of the added elements, so the count is
    // the sum, over the parts B of at most q added elements, of
    // w(B) = the uncovered p-tuples among A + B for every A of q - |B| elements.
    // w of the empty part, of each single and of each pair is tabled before the walk.
    // Used when a grid holds more than the p-tuple (d >= 1).
    Mask bestCandidate(Mask tuple) {
        const int d = r_ - q_;
        std::array<int, 6> tup{};
        int held = 0;
        for (Mask b = tuple; b; b &= b - 1) tup[held++] = std::countr_zero(b);
        std::array<int, 49> comp{};
        int len = 0;
        for (int e = 0; e < m_; ++e)
            if (!((tuple >> e) & 1)) comp[len++] = e;

        // w of the empty part: the p-tuple itself, uncovered.
        const int w0 = 1;
        std::int64_t tableWork = 0;  // covered bits read for the tables
        // w of single added elements, by their place in comp.
        std::array<std::uint16_t, 49> w1{};
        forEachPart(tup, q_ - 1, [&](const std::array<int, 6>& a, int size) {
            const JoinedRanks ranks(a, size, false, comp, len);
            for (int x = 0; x < len; ++x) w1[x] += static_cast<std::uint16_t>(uncovered(ranks.with(x)));
            tableWork += len;
        });
        // w of pairs of added elements.
        const bool pairs = d >= 2 && q_ >= 2;
        if (pairs) {
            w2_.assign(static_cast<std::size_t>(len * len), 0);
            forEachPart(tup, q_ - 2, [&](const std::array<int, 6>& a, int size) {
                const JoinedRanks ranks(a, size, true, comp, len);
                for (int x = 0; x < len; ++x) {
                    std::uint8_t* row = w2_.data() + x * len;
                    for (int y = x + 1; y < len; ++y)
                        row[y] = static_cast<std::uint8_t>(row[y] + uncovered(ranks.with(x, y)));
                }
                tableWork += len * (len - 1) / 2;
            });
        }
        // Triples of added elements count only when they are a p-tuple by themselves
        // (q = 3, three elements added).
        const bool triples = d >= 3 && q_ == 3;
        if (!tick(tableWork, number_)) {
            stopped_ = true;
            return 0;
        }

        int best = -1;
        std::array<int, 6> idx{};
        std::array<int, 7> sum{};  // sum[j]: the count of the first j added elements
        sum[0] = w0;
        // idx[0..d-1] walk the d-subsets of 0..len-1 in lexicographic order; the last
        // varies in the inner loop, the partial sums of the others are kept.
        // What added element x brings at place j, after the elements idx[0..j-1].
        auto gain = [&](int j, int x) {
            int s = w1[x];
            if (pairs)
                for (int i = 0; i < j; ++i) s += w2_[idx[i] * len + x];
            if (triples)
                for (int i = 0; i < j; ++i)
                    for (int l = i + 1; l < j; ++l)
                        s += uncovered(kBinom[comp[idx[i]]][1] + kBinom[comp[idx[l]]][2] + kBinom[comp[x]][3]);
            return s;
        };
        auto extend = [&](int j) { sum[j + 1] = sum[j] + gain(j, idx[j]); };
        for (int i = 0; i < d - 1; ++i) {
            idx[i] = i;
            extend(i);
        }
        Mask bestMask = 0;
        for (int from = d - 1;;) {
            const int j = d - 1;
            for (int x = from; x < len; ++x) {
                idx[j] = x;
                const int s = sum[j] + gain(j, x);
                if (s >= best) {
                    best = s;
                    bestMask = tuple;
                    for (int i = 0; i <= j; ++i) bestMask |= Mask{1} << comp[idx[i]];
                }
            }
            if (!tick((len - from) * (triples ? 2 : 1), number_)) {
                stopped_ = true;
                return 0;
            }
            int i = d - 2;
            while (i >= 0 && idx[i] == len - d + i) --i;
            if (i < 0) break;
            ++idx[i];
            extend(i);
            for (int l = i + 1; l < d - 1; ++l) {
                idx[l] = idx[l - 1] + 1;
                extend(l);
            }
            from = d >= 2 ? idx[d - 2] + 1 : 0;
        }
        return bestMask;
    }

    // Calls f(a, size) for every part a (ascending) of `size` elements of the
    // p-tuple's elements; nothing when size is negative.
    template <typename F>
    void forEachPart(const std::array<int, 6>& tup, int size, F&& f) const {
        if (size < 0) return;
        std::array<int, 6> s{};
        for (int i = 0; i < size; ++i) s[i] = i;
        while (true) {
            std::array<int, 6> a{};
            for (int i = 0; i < size; ++i) a[i] = tup[s[i]];
            f(a, size);
            if (size == 0 || !combinations::next(s, size, q_)) break;
        }
    }

    // When a grid holds a single p-tuple (nWin = 6), each p-tuple is its own and only
    // candidate: every one is chosen, in lexicographic order. The grids are written
    // by place, in parallel (in rounds that grow on a quick machine; the observer is
    // still told every kWorkStep grids); a stop keeps those before the stopping point.
    bool takeEveryCandidate(std::vector<gameComb>& grids, std::int64_t nTuples) {
        parallel::growForFill(grids, static_cast<std::size_t>(nTuples));
        std::int64_t done = 0;
        const bool finished = combinations::forEachInParallel(
            m_, q_, kWorkStep,
            [&](std::int64_t place, const combinations::Subset& s) {
                gameComb& grid = grids[static_cast<std::size_t>(place)];
                std::array<std::int16_t, 6> n{};
                for (int i = 0; i < p_; ++i) n[i] = static_cast<std::int16_t>(i + 1);
                for (int i = 0; i < q_; ++i) n[p_ + i] = static_cast<std::int16_t>(s[i] + p_ + 1);
                grid = gameComb::make(n, 0);
            },
            [&](std::int64_t d) {
                done = d;
                coveredCount_ = d;
                return observer_ ? observer_->keepGoing(d, d) : true;
            });
        if (!finished) grids.resize(static_cast<std::size_t>(done));
        return finished;
    }

    // Marks every p-tuple of the chosen grid covered.
    void cover(Mask chosen) {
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
            }
            if (!combinations::next(s, q_, r_)) break;
        }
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
    std::vector<Mask> covered_;
    std::vector<std::uint8_t> w2_;  // w of the pairs of added elements, len x len
    std::int64_t work_ = 0, coveredCount_ = 0;
    std::int64_t number_ = 0;  // the p-tuple being handled
    bool stopped_ = false;
};

}  // namespace

bool validParameters(int nFixed, int nWin, int nSelect) {
    return 0 <= nFixed && nFixed < nWin && nWin <= 6 && 6 <= nSelect && nSelect <= 49;
}

std::int64_t candidateCount(int nFixed, int nSelect) { return binom(nSelect - nFixed, 6 - nFixed); }

std::int64_t pTupleCount(int nFixed, int nWin, int nSelect) { return binom(nSelect - nFixed, nWin - nFixed); }

std::int64_t workBytes(int nFixed, int nWin, int nSelect) {
    const std::int64_t free = nSelect - nFixed;
    return (pTupleCount(nFixed, nWin, nSelect) + 63) / 64 * 8 + free * free;
}

bool search(int nFixed, int nWin, int nSelect, std::vector<gameComb>& grids, Observer* observer) {
    if (!validParameters(nFixed, nWin, nSelect)) throw std::invalid_argument("reduced system parameters");
    return Engine(nFixed, nWin, nSelect, observer).run(grids);
}

}  // namespace qv::reducedSearch
