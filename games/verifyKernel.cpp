#include "games/verifyKernel.h"

#include <algorithm>
#include <bit>
#include <cstring>
// GCC 12 warns inside its own AVX-512 headers (their undefined pass-through operand).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace qv::verifyKernel {
namespace {

// Each grid adds 1 << (4 × key) to a 64-bit word of 16 four-bit counters (8m + 4c
// is 4 × key), which hold 15 grids; the nibbles then go to byte counters, which
// hold 255 (17 flushes of 15), and those to the 32-bit counts. A block of grids is
// therefore at most 255 groups of lanes, small enough to stay in the first-level cache
// while every draw of the batch runs over it.
constexpr int kNibbleRounds = 15;
constexpr int kByteFlushes = 17;
constexpr std::size_t kBlockRounds = kNibbleRounds * kByteFlushes;  // 255

// Adds the 14 nibble counters of `word` to a draw's counts.
inline void addNibbles(std::uint64_t word, std::uint32_t* row) {
    for (int key = 0; key < 14; ++key) row[key] += static_cast<std::uint32_t>((word >> (4 * key)) & 0xF);
}

inline void countScalar(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                  std::uint32_t* counts) {
    for (std::size_t d = 0; d < nd; ++d) {
        const std::uint64_t six = draws[d].six, compl_ = draws[d].compl_;
        std::uint32_t* row = counts + d * kKeys;
        std::size_t i = 0;
        while (i < n) {
            const std::size_t stop = std::min(n, i + kNibbleRounds);
            std::uint64_t nib = 0;
            for (; i < stop; ++i) {
                const std::uint64_t g = grids[i];
                const unsigned shift = 8u * static_cast<unsigned>(std::popcount(g & six)) + ((g & compl_) ? 4u : 0u);
                nib += std::uint64_t{1} << shift;
            }
            addNibbles(nib, row);
        }
    }
}

void countGeneric(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                  std::uint32_t* counts) {
    countScalar(grids, n, draws, nd, counts);
}

// The same with the processor's population count instruction.
__attribute__((target("popcnt"))) void countPopcnt(const std::uint64_t* grids, std::size_t n,
                                                   const DrawMask* draws, std::size_t nd, std::uint32_t* counts) {
    countScalar(grids, n, draws, nd, counts);
}

// Adds byte counters (even keys in `lo`, odd keys in `hi`, byte j of a lane = key
// pair j) of all lanes to a draw's counts.
inline void addBytes(const std::uint8_t* lo, const std::uint8_t* hi, std::size_t lanes, std::uint32_t* row) {
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        for (int j = 0; j < 7; ++j) {
            row[2 * j] += lo[lane * 8 + static_cast<std::size_t>(j)];
            row[2 * j + 1] += hi[lane * 8 + static_cast<std::size_t>(j)];
        }
    }
}

// ---- AVX-512: 8 grids a vector, population count in one instruction. ----

template <int R>
__attribute__((target("avx512f,avx512bw,avx512vpopcntdq"))) inline void blockAvx512(const __m512i* g,
                                                                                   std::size_t rounds,
                                                                                   const DrawMask* draws,
                                                                                   std::uint32_t* counts) {
    // The word a grid adds, looked up by m + 8c: 1 << 4 × (2m + c).
    alignas(64) std::uint64_t words[16];
    for (int i = 0; i < 16; ++i) {
        const int m = i & 7, c = i >> 3;
        words[i] = m <= 6 ? std::uint64_t{1} << (4 * (2 * m + c)) : 0;
    }
    const __m512i wordsLow = _mm512_load_si512(words), wordsHigh = _mm512_load_si512(words + 8);
    const __m512i eight = _mm512_set1_epi64(8);
    const __m512i m0f = _mm512_set1_epi8(0x0F);
    __m512i six[R], compl_[R], lo[R], hi[R];
    for (int r = 0; r < R; ++r) {
        six[r] = _mm512_set1_epi64(static_cast<long long>(draws[r].six));
        compl_[r] = _mm512_set1_epi64(static_cast<long long>(draws[r].compl_));
        lo[r] = _mm512_setzero_si512();
        hi[r] = _mm512_setzero_si512();
    }
    std::size_t v = 0;
    while (v < rounds) {
        const std::size_t stop = std::min(rounds, v + kNibbleRounds);
        __m512i nib[R];
        for (int r = 0; r < R; ++r) nib[r] = _mm512_setzero_si512();
        for (; v < stop; ++v) {
            const __m512i grid = _mm512_loadu_si512(g + v);
            for (int r = 0; r < R; ++r) {
                __m512i index = _mm512_popcnt_epi64(_mm512_and_si512(grid, six[r]));
                index = _mm512_mask_or_epi64(index, _mm512_test_epi64_mask(grid, compl_[r]), index, eight);
                nib[r] = _mm512_add_epi64(nib[r], _mm512_permutex2var_epi64(wordsLow, index, wordsHigh));
            }
        }
        for (int r = 0; r < R; ++r) {
            lo[r] = _mm512_add_epi8(lo[r], _mm512_and_si512(nib[r], m0f));
            hi[r] = _mm512_add_epi8(hi[r], _mm512_and_si512(_mm512_srli_epi64(nib[r], 4), m0f));
        }
    }
    for (int r = 0; r < R; ++r) {
        alignas(64) std::uint8_t l[64], h[64];
        _mm512_store_si512(reinterpret_cast<__m512i*>(l), lo[r]);
        _mm512_store_si512(reinterpret_cast<__m512i*>(h), hi[r]);
        addBytes(l, h, 8, counts + static_cast<std::size_t>(r) * kKeys);
    }
}

// ---- AVX2: 4 grids a vector, population count by nibble table. ----

template <int R>
__attribute__((target("avx2,popcnt"))) inline void blockAvx2(const __m256i* g, std::size_t rounds,
                                                            const DrawMask* draws, std::uint32_t* counts) {
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256i four = _mm256_set1_epi64x(4);
    const __m256i m0f = _mm256_set1_epi8(0x0F);
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1,
                                           2, 2, 3, 2, 3, 3, 4);
    const __m256i zero = _mm256_setzero_si256();
    __m256i six[R], compl_[R], lo[R], hi[R];
    for (int r = 0; r < R; ++r) {
        six[r] = _mm256_set1_epi64x(static_cast<long long>(draws[r].six));
        // The test below compares (grid & mask) with the mask: a draw without a
        // complementary number gets bit 63, which no grid holds.
        const std::uint64_t c = draws[r].compl_ ? draws[r].compl_ : std::uint64_t{1} << 63;
        compl_[r] = _mm256_set1_epi64x(static_cast<long long>(c));
        lo[r] = zero;
        hi[r] = zero;
    }
    std::size_t v = 0;
    while (v < rounds) {
        const std::size_t stop = std::min(rounds, v + kNibbleRounds);
        __m256i nib[R];
        for (int r = 0; r < R; ++r) nib[r] = zero;
        for (; v < stop; ++v) {
            const __m256i grid = _mm256_loadu_si256(g + v);
            for (int r = 0; r < R; ++r) {
                const __m256i both = _mm256_and_si256(grid, six[r]);
                const __m256i bytes =
                    _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(both, m0f)),
                                    _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(both, 4), m0f)));
                __m256i shift = _mm256_slli_epi64(_mm256_sad_epu8(bytes, zero), 3);
                const __m256i hasCompl = _mm256_cmpeq_epi64(_mm256_and_si256(grid, compl_[r]), compl_[r]);
                shift = _mm256_add_epi64(shift, _mm256_and_si256(hasCompl, four));
                nib[r] = _mm256_add_epi64(nib[r], _mm256_sllv_epi64(one, shift));
            }
        }
        for (int r = 0; r < R; ++r) {
            lo[r] = _mm256_add_epi8(lo[r], _mm256_and_si256(nib[r], m0f));
            hi[r] = _mm256_add_epi8(hi[r], _mm256_and_si256(_mm256_srli_epi64(nib[r], 4), m0f));
        }
    }
    for (int r = 0; r < R; ++r) {
        alignas(32) std::uint8_t l[32], h[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(l), lo[r]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(h), hi[r]);
        addBytes(l, h, 4, counts + static_cast<std::size_t>(r) * kKeys);
    }
}

// Runs a block kernel over the grids, four draws at a time; the grids that do not
// fill a last vector go through the generic code.
template <typename Vec, std::size_t Lanes, typename Block4, typename Block1>
void countVector(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                 std::uint32_t* counts, Block4 block4, Block1 block1) {
    const std::size_t vectors = n / Lanes;
    for (std::size_t start = 0; start < vectors; start += kBlockRounds) {
        const std::size_t rounds = std::min(kBlockRounds, vectors - start);
        const Vec* g = reinterpret_cast<const Vec*>(grids + start * Lanes);
        std::size_t d = 0;
        for (; d + 4 <= nd; d += 4) block4(g, rounds, draws + d, counts + d * kKeys);
        for (; d < nd; ++d) block1(g, rounds, draws + d, counts + d * kKeys);
    }
    const std::size_t done = vectors * Lanes;
    if (done < n) countGeneric(grids + done, n - done, draws, nd, counts);
}

__attribute__((target("avx512f,avx512bw,avx512vpopcntdq"))) void countAvx512(const std::uint64_t* grids,
                                                                             std::size_t n,
                                                                             const DrawMask* draws,
                                                                             std::size_t nd,
                                                                             std::uint32_t* counts) {
    countVector<__m512i, 8>(grids, n, draws, nd, counts, blockAvx512<4>, blockAvx512<1>);
}

__attribute__((target("avx2,popcnt"))) void countAvx2(const std::uint64_t* grids, std::size_t n,
                                                      const DrawMask* draws, std::size_t nd, std::uint32_t* counts) {
    countVector<__m256i, 4>(grids, n, draws, nd, counts, blockAvx2<4>, blockAvx2<1>);
}

}  // namespace

Isa bestIsa() {
    static const Isa isa = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vpopcntdq"))
            return Isa::avx512;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return Isa::avx2;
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

void countKeysWith(Isa isa, const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
                   std::uint32_t* counts) {
    switch (isa) {
    case Isa::avx512: countAvx512(grids, n, draws, nd, counts); break;
    case Isa::avx2: countAvx2(grids, n, draws, nd, counts); break;
    case Isa::popcnt: countPopcnt(grids, n, draws, nd, counts); break;
    default: countGeneric(grids, n, draws, nd, counts); break;
    }
}

void countKeys(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
               std::uint32_t* counts) {
    countKeysWith(bestIsa(), grids, n, draws, nd, counts);
}

namespace {

inline void referenceLoop(const std::uint64_t* grids, std::size_t n, const DrawMask* draws, std::size_t nd,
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
    if (bestIsa() >= Isa::popcnt)
        referencePopcnt(grids, n, draws, nd, counts);
    else
        referenceLoop(grids, n, draws, nd, counts);
}

}  // namespace qv::verifyKernel
