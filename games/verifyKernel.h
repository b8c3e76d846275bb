#pragma once
// The counting core of verification. A grid is a 64-bit mask with bit n set for each
// of its numbers 1..49; a draw is the mask of its six numbers and the mask of its
// complementary number. For every grid and draw the kernel forms the key
// 2 × m + c (m: the grid's numbers among the six, 0..6; c: 1 when the grid holds the
// complementary number) and counts, per draw, how many grids give each key 0..13.
//
// The grids are first turned sideways ("bit slices"): for each number, one bit per
// grid, 512 grids a block. A draw then reads the seven slices of its numbers, adds
// the six number slices bit by bit into the three bits of m for 512 grids at once,
// and counts each key with a population count of the slices that select it. The
// instruction set is chosen at run time (AVX-512 with its ternary logic and vector
// population count; otherwise 64-bit words with the scalar population count, compiled
// for AVX2 where it is there; plain 64-bit code last), so the build runs on any x86-64.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qv::verifyKernel {

constexpr int kKeys = 16;  // keys 0..13 used; a row of 16 counters per draw

struct DrawMask {
    std::uint64_t six = 0;    // the six numbers (at most six bits)
    std::uint64_t compl_ = 0; // the complementary number
};

enum class Isa { generic, popcnt, avx2, avx512 };

// The best instruction set this processor offers.
Isa bestIsa();
std::string isaName(Isa isa);

// A game's grids turned sideways, built once and counted against any number of draws.
class GridSlices {
public:
    static constexpr std::size_t kBlockGrids = 512;
    static constexpr std::size_t kWords = kBlockGrids / 64;  // 64-bit words of one slice
    static constexpr std::size_t kNumbers = 49;

    GridSlices() = default;
    // Masks of grids whose numbers lie in 1..49.
    GridSlices(const std::uint64_t* masks, std::size_t n);

    std::size_t bytes() const { return blocks_ * kNumbers * kWords * sizeof(std::uint64_t); }

    // counts[d * kKeys + key] += the number of grids of key `key` in draw d.
    void count(const DrawMask* draws, std::size_t nDraws, std::uint32_t* counts) const;
    // The same with a chosen instruction set (which the processor must offer).
    void countWith(Isa isa, const DrawMask* draws, std::size_t nDraws, std::uint32_t* counts) const;

    // Slice of number `number` (1..49) in block b: kWords words.
    const std::uint64_t* slice(std::size_t block, std::size_t number) const {
        return words_.get() + (block * kNumbers + number - 1) * kWords;
    }
    std::size_t blocks() const { return blocks_; }

private:
    std::unique_ptr<std::uint64_t[]> words_;
    std::size_t n_ = 0;
    std::size_t blocks_ = 0;
};

// The plain reference: one std::popcount and one histogram increment per grid and draw
// (with the processor's population count instruction when it has one).
void countKeysReference(const std::uint64_t* grids, std::size_t nGrids, const DrawMask* draws, std::size_t nDraws,
                        std::uint32_t* counts);

}  // namespace qv::verifyKernel
