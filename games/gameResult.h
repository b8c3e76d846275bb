#pragma once
// What a verification finds: for each of the 11 winning ranks the number of winning
// grids and their amount; and, for a scan of the whole history, the draws in which
// the game won each rank.
#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// Counts are 64-bit: a game of a million grids checked against thousands of draws
// wins the first rank billions of times.
class gameResult {
public:
    static constexpr int kRanks = 11;
    // Rank 1..11; any other index raises SystemError 9.
    std::int64_t nWin(int rank) const;
    void setNWin(int rank, std::int64_t value);
    float price(int rank) const;
    void setPrice(int rank, float value);
    // The sum of the 11 amounts, added rank after rank in single precision.
    float totalPrice() const;

private:
    std::array<std::int64_t, kRanks> nWin_{};
    std::array<float, kRanks> price_{};
};

// One draw in which the game won a rank: its 1-based position in the draw database
// at the time of the scan and the number of grids that won the rank in it.
struct gameWin {
    std::int32_t idbcomb = 0;
    std::int32_t nWin = 0;
};

// The winning draws of each rank, oldest first.
class gameWins {
public:
    // Rank 1..11; any other index raises SystemError 9.
    const std::vector<gameWin>& wins(int rank) const;
    std::vector<gameWin>& wins(int rank);
    std::int32_t nWins(int rank) const { return static_cast<std::int32_t>(wins(rank).size()); }
    void clear();

private:
    std::array<std::vector<gameWin>, gameResult::kRanks> wins_;
};

}  // namespace qv
