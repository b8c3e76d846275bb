#pragma once
// The greedy search of a reduced system. Positions 1..nFixed are in every grid; every
// group of nWin positions holding them must lie in some grid. The p-tuples (those
// groups) are taken in lexicographic order; for each one not yet covered, the grid
// chosen is, among the candidate grids holding it, the one holding the most uncovered
// p-tuples, the last in lexicographic order on a tie.
//
// Candidates and p-tuples are bitmasks of the free positions. The search keeps only
// one covered bit per p-tuple (a few kilobytes for most systems, so it stays in the
// cache); a choice walks the candidates holding the p-tuple and counts each one's
// uncovered p-tuples from those bits, with the parts shared by many candidates (the
// p-tuples through one or two added elements) summed once before the walk.
#include "core/gameComb.h"

#include <cstdint>
#include <vector>

namespace qv::reducedSearch {

// The work done between two calls of the observer (about a millisecond).
constexpr std::int64_t kWorkStep = std::int64_t{1} << 18;

enum class Phase { Candidates = 1, PTuples = 2, Search = 3 };

class Observer {
public:
    virtual ~Observer() = default;
    // A phase begins; total is its count of candidates or p-tuples.
    virtual void beginPhase(Phase phase, std::int64_t total) = 0;
    // Called at fixed steps of work. done: items of the phase handled so far (in the
    // search, the number of the p-tuple being handled); covered: p-tuples covered so
    // far. Returning false stops the search.
    virtual bool keepGoing(std::int64_t done, std::int64_t covered) = 0;
};

// 0 <= nFixed < nWin <= 6 <= nSelect <= 49.
bool validParameters(int nFixed, int nWin, int nSelect);

// Counts of the search: candidates C(n - p, 6 - p) and p-tuples C(n - p, k - p).
std::int64_t candidateCount(int nFixed, int nSelect);
std::int64_t pTupleCount(int nFixed, int nWin, int nSelect);

// Bytes the search holds while it runs (flags and partial sums, not the grids).
std::int64_t workBytes(int nFixed, int nWin, int nSelect);

// Runs the search on valid parameters. grids is left alone when the observer stops
// the first two phases; the third clears it and appends each grid as it is chosen
// (positions ascending, sum not set). Returns false when the observer stopped it.
bool search(int nFixed, int nWin, int nSelect, std::vector<gameComb>& grids, Observer* observer = nullptr);

}  // namespace qv::reducedSearch
