#include "core/parallel/parallelFor.h"

#include <atomic>
#include <cstdint>

#include <sys/mman.h>

namespace qv::parallel {
namespace {
std::atomic<int> limit{0};
}

int threadCount() {
#ifdef _OPENMP
    static const int cores = std::max(1, omp_get_num_procs());
#else
    static const int cores = 1;
#endif
    const int l = limit.load(std::memory_order_relaxed);
    return l > 0 ? std::min(l, cores) : cores;
}

void adviseHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    if (bytes < 2 * kHuge) return;
    // The whole huge pages inside the array.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void setThreadLimit(int n) { limit.store(std::max(0, n), std::memory_order_relaxed); }

}  // namespace qv::parallel
