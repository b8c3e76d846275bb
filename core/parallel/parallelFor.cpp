/*
 * Holds the thread limit that the loops read and prepares large arrays for filling. It asks for
 * huge pages over the aligned middle of an array and writes each page once across the cores.
 */
#include "core/parallel/parallelFor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <sys/mman.h>

namespace qv::parallel {
namespace {

// 0 means every allowed core; setThreadLimit turns a negative value into 0.
std::atomic<int> limit{0};

}  // namespace

int threadCount() {
    const int l = limit.load(std::memory_order_relaxed);
    return l > 0 ? std::min(l, allowedCores()) : allowedCores();
}

void adviseHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    if (bytes < 2 * kHuge) return;
    // The whole huge pages inside the array.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void touchPages(void* data, std::size_t bytes) {
    constexpr std::int64_t kPage = 4096;
    constexpr std::int64_t kPagesPerChunk = 512;  // 2 MB, one huge page
    auto* bytesAt = static_cast<unsigned char*>(data);
    const auto pages = static_cast<std::int64_t>((bytes + kPage - 1) / kPage);
    if (pages < 2 * kPagesPerChunk) return;  // a small array: its faults cost little
    forChunks(pages, kPagesPerChunk, [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t p = first; p < last; ++p)
            static_cast<volatile unsigned char*>(bytesAt)[static_cast<std::size_t>(p * kPage)] = 0;
    });
}

void setThreadLimit(int n) { limit.store(std::max(0, n), std::memory_order_relaxed); }

}  // namespace qv::parallel
