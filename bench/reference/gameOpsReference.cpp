/*
 * Builds the benchmarks' reference grid lists in two ways: every six-number combination of a
 * selection, and the grids of a game file read after a leading 128-byte block in slices of 1000
 * records of 128 bytes. Each grid is made from six numbers and their sum; load returns an empty
 * list on a missing file, short read or bad number.
 */
#include "reference/gameOpsReference.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace qv::gameOpsReference {
namespace {

constexpr std::size_t kRecordBytes = 128;

// Compare-exchange: afterwards a[i] <= a[j].
inline void order(std::array<std::int16_t, 6>& a, int i, int j) {
    const std::int16_t x = a[static_cast<std::size_t>(i)], y = a[static_cast<std::size_t>(j)];
    a[static_cast<std::size_t>(i)] = std::min(x, y);
    a[static_cast<std::size_t>(j)] = std::max(x, y);
}

inline gameComb sortedGrid(std::array<std::int16_t, 6> a) {
    // These twelve exchanges, in this fixed order, sort any six values ascending, so the selection
    // need not be sorted.
    order(a, 1, 2), order(a, 4, 5), order(a, 0, 2), order(a, 3, 5), order(a, 0, 1), order(a, 3, 4);
    order(a, 1, 4), order(a, 0, 3), order(a, 2, 5), order(a, 1, 3), order(a, 2, 4), order(a, 2, 3);
    return gameComb::make(a, static_cast<std::int16_t>(a[0] + a[1] + a[2] + a[3] + a[4] + a[5]));
}

// Low byte first, then reinterpreted as signed: bytes 0xFF 0xFF give -1.
std::int16_t readI16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

std::vector<gameComb> everyCombination(const std::vector<std::int16_t>& s) {
    const int n = static_cast<int>(s.size());
    std::vector<gameComb> grids;
    std::int64_t total = 1;
    // Builds C(n,6) step by step with exact divisions; n = 8 gives 8, 28, 56, 70, 56, 28. For n <
    // 6 a factor turns zero or negative, hence the max with 0 below.
    for (int i = 0; i < 6; ++i) total = total * (n - i) / (i + 1);
    grids.reserve(static_cast<std::size_t>(std::max<std::int64_t>(total, 0)));
    std::array<std::int16_t, 6> g{};
    // Each bound leaves room for the later indices, so i1 < ... < i6 and every combination comes
    // once; fewer than six numbers give no grid.
    for (int i1 = 0; i1 < n - 5; ++i1) {
        g[0] = s[static_cast<std::size_t>(i1)];
        for (int i2 = i1 + 1; i2 < n - 4; ++i2) {
            g[1] = s[static_cast<std::size_t>(i2)];
            for (int i3 = i2 + 1; i3 < n - 3; ++i3) {
                g[2] = s[static_cast<std::size_t>(i3)];
                for (int i4 = i3 + 1; i4 < n - 2; ++i4) {
                    g[3] = s[static_cast<std::size_t>(i4)];
                    for (int i5 = i4 + 1; i5 < n - 1; ++i5) {
                        g[4] = s[static_cast<std::size_t>(i5)];
                        for (int i6 = i5 + 1; i6 < n; ++i6) {
                            g[5] = s[static_cast<std::size_t>(i6)];
                            grids.push_back(sortedGrid(g));
                        }
                    }
                }
            }
        }
    }
    return grids;
}

std::vector<gameComb> load(const std::string& fullName) {
    constexpr std::size_t kPollStep = 1000;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(fullName.c_str(), "rb"), &std::fclose);
    std::vector<gameComb> read;
    if (!f) return read;
    std::fseek(f.get(), 0, SEEK_END);
    const auto length = static_cast<std::size_t>(std::ftell(f.get()));
    std::fseek(f.get(), static_cast<long>(kRecordBytes), SEEK_SET);
    // A trailing partial record counts as one: length 434 gives (306 + 127) / 128 = 3.
    const std::size_t n = length <= kRecordBytes ? 0 : (length - kRecordBytes + kRecordBytes - 1) / kRecordBytes;
    read.reserve(n);
    std::vector<unsigned char> piece(kPollStep * kRecordBytes);
    for (std::size_t first = 1; first <= n; first += kPollStep) {
        const std::size_t count = std::min(kPollStep, n - first + 1);
        // Record first starts at byte first * 128, so the last slice stops at the file's end.
        const std::size_t bytes = std::min(count * kRecordBytes, length - first * kRecordBytes);
        if (std::fread(piece.data(), 1, bytes, f.get()) != bytes) return {};
        const unsigned char* p = piece.data();
        for (std::size_t k = first; k < first + count; ++k, p += kRecordBytes) {
            std::array<std::int16_t, 6> nums;
            int sum = 0;
            bool fault = false;
            for (std::size_t t = 0; t < 6; ++t) {
                nums[t] = readI16(p + 2 * t);
                sum += nums[t];
                // One record out of 1..49 or with a repeated number empties the whole result.
                fault = fault || nums[t] < 1 || nums[t] > 49;
                for (std::size_t u = 0; u < t; ++u) fault = fault || nums[u] == nums[t];
            }
            if (fault) return {};
            read.push_back(gameComb::make(nums, static_cast<std::int16_t>(sum)));
        }
    }
    return read;
}

}  // namespace qv::gameOpsReference
