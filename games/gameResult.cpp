/*
 * Maps ranks 1..11 onto zero-based array slots for the per-rank win counts, amounts and
 * winning-draw lists, raising a subscript error for any other rank; totalPrice sums the amounts.
 */
#include "games/gameResult.h"

#include "core/errors.h"

namespace qv {
namespace {

// Rank 1 gives slot 0 and rank 11 gives slot 10; rank 0 or 12 raises kErrSubscript before any
// array is read.
std::size_t slot(int rank) {
    if (rank < 1 || rank > gameResult::kRanks) raiseSystemError(kErrSubscript);
    return static_cast<std::size_t>(rank - 1);
}

}  // namespace

std::int64_t gameResult::nWin(int rank) const { return nWin_[slot(rank)]; }
void gameResult::setNWin(int rank, std::int64_t value) { nWin_[slot(rank)] = value; }
float gameResult::price(int rank) const { return price_[slot(rank)]; }
void gameResult::setPrice(int rank, float value) { price_[slot(rank)] = value; }

float gameResult::totalPrice() const {
    float total = 0;
    // Each addition runs in double and is rounded back to float, so the total is rounded once per
    // rank.
    for (const float p : price_) total = static_cast<float>(static_cast<double>(total) + static_cast<double>(p));
    return total;
}

const std::vector<gameWin>& gameWins::wins(int rank) const { return wins_[slot(rank)]; }
std::vector<gameWin>& gameWins::wins(int rank) { return wins_[slot(rank)]; }

void gameWins::clear() {
    for (auto& list : wins_) list.clear();
}

}  // namespace qv
