#pragma once
// The former reduced-system search (a byte count per candidate), for comparison.
#include "games/reducedSearch.h"

namespace qv::reducedSearchReference {

// Bytes it holds while it runs: a byte per candidate and a bit per p-tuple.
std::int64_t workBytes(int nFixed, int nWin, int nSelect);
bool search(int nFixed, int nWin, int nSelect, std::vector<gameComb>& grids,
            reducedSearch::Observer* observer = nullptr);

}  // namespace qv::reducedSearchReference
