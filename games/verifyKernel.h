#pragma once
// The counting core of verification. A grid is a 64-bit mask with bit n set for each
// of its numbers 1..49; a draw is the mask of its six numbers and the mask of its
// complementary number. For every grid and draw the kernel forms the key
// 2 × m + c (m: the grid's numbers among the six, 0..6; c: 1 when the grid holds the
// complementary number) and counts, per draw, how many grids give each key 0..13.
// The instruction set is chosen at run time (AVX-512 with its population count, AVX2,
// the scalar population count instruction, or plain 64-bit code), so the build runs on any x86-64.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::verifyKernel {

constexpr int kKeys = 16;  // keys 0..13 used; a row of 16 counters per draw

struct DrawMask {
    std::uint64_t six = 0;    // the six numbers
    std::uint64_t compl_ = 0; // the complementary number
};

enum class Isa { generic, popcnt, avx2, avx512 };

// The best instruction set this processor offers.
Isa bestIsa();
std::string isaName(Isa isa);

// counts[d * kKeys + key] += the number of grids of key `key` in draw d.
void countKeys(const std::uint64_t* grids, std::size_t nGrids, const DrawMask* draws, std::size_t nDraws,
               std::uint32_t* counts);
// The same with a chosen instruction set (which the processor must offer).
void countKeysWith(Isa isa, const std::uint64_t* grids, std::size_t nGrids, const DrawMask* draws,
                   std::size_t nDraws, std::uint32_t* counts);
// The plain reference: one std::popcount and one histogram increment per grid and draw
// (with the processor's population count instruction when it has one).
void countKeysReference(const std::uint64_t* grids, std::size_t nGrids, const DrawMask* draws, std::size_t nDraws,
                        std::uint32_t* counts);

}  // namespace qv::verifyKernel
