/*
 * Counts, for each draw, how many grids give each key 2 × m + c. The GridSlices constructor turns
 * the grid masks into per-number bit slices of 512-grid blocks. count asks bestIsa, which probes
 * the processor once, and countWith runs one of four compiled loops, then takes the padding grids
 * of the last block back out of key 0. Each loop walks the blocks 32 at a time and, for every
 * draw, adds the six number slices into the bits of m and population-counts them into 14
 * accumulators. Those are added to counts, so counts must start at zero or hold earlier totals.
 * countKeysReference builds the same histogram one grid at a time.
 */
#include "games/verifyKernel.h"

#include "core/parallel/parallelFor.h"

#include <algorithm>
#include <array>
#include <bit>

// GCC 12 warns inside its own AVX-512 headers (their undefined pass-through operand).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace qv::verifyKernel {
namespace {

// Blocks of slices counted together against every draw in turn: 32 blocks are 16,384
// grids and 100 KB of slices, which stay in the second-level cache meanwhile.
constexpr std::size_t kChunkBlocks = 32;

// Read in place of a number the draw lacks or one outside 1..49: its bits add nothing to m and
// never set c.
const std::uint64_t kZeroSlice[GridSlices::kWords] = {};

// The slices a draw reads in one block: its six numbers (a zero slice for a number it
// lacks) and its complementary number.
struct DrawSlices {
    std::array<std::size_t, 6> numbers{};  // 0: none
    std::size_t compl_ = 0;                // 0: none
};

// Takes the six lowest set bits of six, lowest first, as numbers (bit n is number n), and leaves
// the entries after the last at 0. Only the lowest set bit of the complementary mask is used.
// Example: six with bits 3, 17 and 40 gives numbers {3, 17, 40, 0, 0, 0}.
DrawSlices slicesOf(const DrawMask& d) {
    DrawSlices s;
    std::uint64_t six = d.six;
    for (std::size_t k = 0; six != 0 && k < 6; ++k) {
        s.numbers[k] = static_cast<std::size_t>(std::countr_zero(six));
        six &= six - 1;
    }
    if (d.compl_ != 0) s.compl_ = static_cast<std::size_t>(std::countr_zero(d.compl_));
    return s;
}

// Numbers 0 and 50 and above have no slice, so they get the zero slice instead of an address
// outside the block.
const std::uint64_t* sliceOrZero(const GridSlices& g, std::size_t block, std::size_t number) {
    return number >= 1 && number <= GridSlices::kNumbers ? g.slice(block, number) : kZeroSlice;
}

// ---- Plain 64-bit words: 64 grids at a time. ----

// Adds the keys of 64 grids to the 14 counters.
[[gnu::always_inline]] inline void countWord(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d, std::uint64_t e,
                      std::uint64_t f, std::uint64_t cw, std::uint64_t* acc) {
    // Six one-bit inputs summed into m = bit2 bit1 bit0, with full adders.
    const std::uint64_t s1 = a ^ b ^ c, c1 = (a & b) | (c & (a ^ b));
    const std::uint64_t s2 = d ^ e ^ f, c2 = (d & e) | (f & (d ^ e));
    // bit0 is the low bit of s1 + s2, and k is the carry it makes, which the second full adder
    // adds to the two carries. Example: a = b = c = d = 1 gives s1 = c1 = s2 = 1 and c2 = 0, so
    // bit0 = 0, k = 1, bit1 = 0 and bit2 = 1, which is m = 4.
    const std::uint64_t bit0 = s1 ^ s2, k = s1 & s2;
    const std::uint64_t bit1 = c1 ^ c2 ^ k, bit2 = (c1 & c2) | (k & (c1 ^ c2));
    const std::uint64_t n0 = ~bit0, n1 = ~bit1, n2 = ~bit2;
    // One mask per m from 0 to 6, each with a bit set for the grids having exactly that m; m = 7
    // cannot occur with six inputs.
    const std::array<std::uint64_t, 7> m = {n2 & n1 & n0,   n2 & n1 & bit0,   n2 & bit1 & n0, n2 & bit1 & bit0,
                                            bit2 & n1 & n0, bit2 & n1 & bit0, bit2 & bit1 & n0};
    for (std::size_t i = 0; i < 7; ++i) {
        // Even entries count the grids without the complementary number and odd entries those with
        // it, so entry 2 × m + c is that key's counter.
        acc[2 * i] += static_cast<std::uint64_t>(std::popcount(m[i] & ~cw));
        acc[2 * i + 1] += static_cast<std::uint64_t>(std::popcount(m[i] & cw));
    }
}

// always_inline puts a copy of this loop into each caller, so each copy is compiled for that
// caller's target instruction set.
[[gnu::always_inline]] inline void countScalar(const GridSlices& g, const DrawMask* draws, std::size_t nd, std::uint32_t* counts) {
    // The chunk of blocks is the outer loop and the draws the inner one, so after the first draw
    // every draw reads the chunk's slices from cache.
    for (std::size_t first = 0; first < g.blocks(); first += kChunkBlocks) {
        const std::size_t last = std::min(g.blocks(), first + kChunkBlocks);
        for (std::size_t d = 0; d < nd; ++d) {
            const DrawSlices s = slicesOf(draws[d]);
            // 64-bit sums for one chunk and draw: at most 32 × 512 = 16,384 per key, narrowed to
            // 32 bits only when added to counts.
            std::uint64_t acc[14] = {};
            for (std::size_t b = first; b < last; ++b) {
                const std::uint64_t* p[7];
                for (std::size_t k = 0; k < 6; ++k) p[k] = sliceOrZero(g, b, s.numbers[k]);
                p[6] = sliceOrZero(g, b, s.compl_);
                for (std::size_t w = 0; w < GridSlices::kWords; ++w)
                    countWord(p[0][w], p[1][w], p[2][w], p[3][w], p[4][w], p[5][w], p[6][w], acc);
            }
            // counts is added to, not set; in row d only keys 0..13 of the 16 counters are
            // touched.
            for (std::size_t key = 0; key < 14; ++key) counts[d * kKeys + key] += static_cast<std::uint32_t>(acc[key]);
        }
    }
}

void countGeneric(const GridSlices& g, const DrawMask* draws, std::size_t nd, std::uint32_t* counts) {
    countScalar(g, draws, nd, counts);
}

// With the popcnt target, std::popcount in the inlined loop can use the single instruction.
__attribute__((target("popcnt"))) void countPopcnt(const GridSlices& g, const DrawMask* draws, std::size_t nd,
                                                   std::uint32_t* counts) {
    countScalar(g, draws, nd, counts);
}

// The same words, compiled for AVX2: the compiler may pair them in vector registers.
__attribute__((target("avx2,popcnt,bmi"))) void countAvx2(const GridSlices& g, const DrawMask* draws,
                                                          std::size_t nd, std::uint32_t* counts) {
    countScalar(g, draws, nd, counts);
}

// ---- AVX-512: a whole block of 512 grids in one register. ----

template <int M>
__attribute__((target("avx512f,avx512bw,avx512vpopcntdq"))) inline void countKey(__m512i b2, __m512i b1, __m512i b0,
                                                                                  __m512i cw, __m512i* acc) {
    // The grids whose m is M: the truth table of (b2, b1, b0) with one row set.
    const __m512i m = _mm512_ternarylogic_epi64(b2, b1, b0, 1 << M);
    // andnot keeps the grids without the complementary number (key 2 × M) and the plain and keeps
    // those with it (key 2 × M + 1); each 64-bit lane's popcount adds into the same lane of the
    // accumulator.
    acc[2 * M] = _mm512_add_epi64(acc[2 * M], _mm512_popcnt_epi64(_mm512_andnot_si512(cw, m)));
    acc[2 * M + 1] = _mm512_add_epi64(acc[2 * M + 1], _mm512_popcnt_epi64(_mm512_and_si512(cw, m)));
}

__attribute__((target("avx512f,avx512bw,avx512vpopcntdq"))) void countAvx512(const GridSlices& g,
                                                                             const DrawMask* draws, std::size_t nd,
                                                                             std::uint32_t* counts) {
    for (std::size_t first = 0; first < g.blocks(); first += kChunkBlocks) {
        const std::size_t last = std::min(g.blocks(), first + kChunkBlocks);
        for (std::size_t d = 0; d < nd; ++d) {
            const DrawSlices s = slicesOf(draws[d]);
            __m512i acc[14];
            for (auto& a : acc) a = _mm512_setzero_si512();
            for (std::size_t b = first; b < last; ++b) {
                __m512i in[7];
                // An unaligned load of one whole slice: kWords = 8 words fill exactly one 512-bit
                // register.
                for (std::size_t k = 0; k < 6; ++k) in[k] = _mm512_loadu_si512(sliceOrZero(g, b, s.numbers[k]));
                const __m512i cw = _mm512_loadu_si512(sliceOrZero(g, b, s.compl_));
                // Full adders: 0x96 is the sum (a ^ b ^ c), 0xE8 the carry (majority).
                const __m512i s1 = _mm512_ternarylogic_epi64(in[0], in[1], in[2], 0x96);
                const __m512i c1 = _mm512_ternarylogic_epi64(in[0], in[1], in[2], 0xE8);
                const __m512i s2 = _mm512_ternarylogic_epi64(in[3], in[4], in[5], 0x96);
                const __m512i c2 = _mm512_ternarylogic_epi64(in[3], in[4], in[5], 0xE8);
                const __m512i bit0 = _mm512_xor_si512(s1, s2);
                const __m512i k = _mm512_and_si512(s1, s2);
                const __m512i bit1 = _mm512_ternarylogic_epi64(c1, c2, k, 0x96);
                const __m512i bit2 = _mm512_ternarylogic_epi64(c1, c2, k, 0xE8);
                countKey<0>(bit2, bit1, bit0, cw, acc);
                countKey<1>(bit2, bit1, bit0, cw, acc);
                countKey<2>(bit2, bit1, bit0, cw, acc);
                countKey<3>(bit2, bit1, bit0, cw, acc);
                countKey<4>(bit2, bit1, bit0, cw, acc);
                countKey<5>(bit2, bit1, bit0, cw, acc);
                countKey<6>(bit2, bit1, bit0, cw, acc);
            }
            // _mm512_reduce_add_epi64 sums the eight lanes of each key's accumulator into one
            // total.
            for (std::size_t key = 0; key < 14; ++key)
                counts[d * kKeys + key] += static_cast<std::uint32_t>(_mm512_reduce_add_epi64(acc[key]));
        }
    }
}

}  // namespace

// blocks_ rounds up: n = 1000 grids fill 2 blocks, the second holding 488 grids and 24 empty
// places.
GridSlices::GridSlices(const std::uint64_t* masks, std::size_t n)
    : n_(n), blocks_((n + kBlockGrids - 1) / kBlockGrids) {
    constexpr std::size_t kBlockWords = kNumbers * kWords;
    words_ = parallel::arrayForFill<std::uint64_t>(blocks_ * kBlockWords);
    // Each block's slices are its own: the blocks are cleared and turned in parallel.
    parallel::forChunks(static_cast<std::int64_t>(blocks_), 64, [&](std::int64_t first, std::int64_t last) {
        std::fill(words_.get() + static_cast<std::size_t>(first) * kBlockWords,
                  words_.get() + static_cast<std::size_t>(last) * kBlockWords, std::uint64_t{0});
        const std::size_t end = std::min(n, static_cast<std::size_t>(last) * kBlockGrids);
        for (std::size_t i = static_cast<std::size_t>(first) * kBlockGrids; i < end; ++i) {
            const std::size_t block = i / kBlockGrids, bit = i % kBlockGrids;
            // Keeps bits 1..49 only; bit 0 and any higher bits of a mask are dropped.
            std::uint64_t m = masks[i] & (((std::uint64_t{1} << kNumbers) - 1) << 1);
            while (m != 0) {
                const auto number = static_cast<std::size_t>(std::countr_zero(m));
                m &= m - 1;
                // Grid i is bit i % 512 of its block. Example: grid 600 holding number 7 sets bit
                // 24 of word 1 in the slice of number 7 of block 1.
                words_[(block * kNumbers + number - 1) * kWords + bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
        }
    });
}

Isa bestIsa() {
    // The probe runs once, in the static's initializer, and later calls return the stored choice.
    // The sets are tried from the richest down, and each requires every feature its loop is
    // compiled for.
    static const Isa isa = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vpopcntdq"))
            return Isa::avx512;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"))
            return Isa::avx2;
        if (__builtin_cpu_supports("popcnt")) return Isa::popcnt;
        return Isa::generic;
    }();
    return isa;
}

std::string isaName(Isa isa) {
    switch (isa) {
    case Isa::avx512: return "avx512";
    case Isa::avx2: return "avx2";
    case Isa::popcnt: return "popcnt";
    default: return "generic";
    }
}

void GridSlices::countWith(Isa isa, const DrawMask* draws, std::size_t nd, std::uint32_t* counts) const {
    switch (isa) {
    case Isa::avx512: countAvx512(*this, draws, nd, counts); break;
    case Isa::avx2: countAvx2(*this, draws, nd, counts); break;
    case Isa::popcnt: countPopcnt(*this, draws, nd, counts); break;
    default: countGeneric(*this, draws, nd, counts); break;
    }
    // The grids that fill the last block are empty: they counted under key 0.
    const std::size_t padding = blocks_ * kBlockGrids - n_;
    // Example: n = 1000 gives 2 × 512 − 1000 = 24 padding grids, subtracted from key 0 of each
    // draw. Each call subtracts them once, matching the once the loop added them.
    for (std::size_t d = 0; d < nd; ++d) counts[d * kKeys] -= static_cast<std::uint32_t>(padding);
}

void GridSlices::count(const DrawMask* draws, std::size_t nd, std::uint32_t* counts) const {
    countWith(bestIsa(), draws, nd, counts);
}

namespace {

// Grid by grid: m is the popcount of the shared numbers and c whether the complementary bit is
// shared, written into the same row layout that count uses.
[[gnu::always_inline]] inline void referenceLoop(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                          std::uint32_t* counts) {
    for (std::size_t d = 0; d < nd; ++d) {
        std::uint32_t* row = counts + d * kKeys;
        for (std::size_t i = 0; i < n; ++i) {
            const int m = std::popcount(grids[i] & draws[d].six);
            const int c = (grids[i] & draws[d].compl_) != 0 ? 1 : 0;
            ++row[2 * m + c];
        }
    }
}

__attribute__((target("popcnt"))) void referencePopcnt(const std::uint64_t* grids, std::size_t n,
                                                       const DrawMask* draws, std::size_t nd, std::uint32_t* counts) {
    referenceLoop(grids, n, draws, nd, counts);
}

}  // namespace

void countKeysReference(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                        std::uint32_t* counts) {
    // Relies on the enum's order generic < popcnt < avx2 < avx512, so every choice above generic
    // takes the popcnt build.
    if (bestIsa() >= Isa::popcnt)
        referencePopcnt(grids, n, draws, nd, counts);
    else
        referenceLoop(grids, n, draws, nd, counts);
}

}  // namespace qv::verifyKernel
