#include "core/parallel/parallelFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>

#include <sys/mman.h>

namespace qv::parallel {
namespace {

std::atomic<int> limit{0};

int cores() {
#ifdef _OPENMP
    static const int n = std::max(1, omp_get_num_procs());
#else
    static const int n = 1;
#endif
    return n;
}

// The cores that other programs leave free, from the load average of the last
// minute, looked at once a second at most. Our own thread counts as free.
int freeCores() {
    using Clock = std::chrono::steady_clock;
    static std::atomic<std::int64_t> lastLook{-1};  // never looked yet
    static std::atomic<int> lastFree{1};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    const std::int64_t last = lastLook.load(std::memory_order_relaxed);
    if (last < 0 || now - last >= 1000) {
        double load[1] = {0};
        const int busy = ::getloadavg(load, 1) == 1 ? static_cast<int>(load[0] + 0.5) : 0;
        lastFree.store(std::clamp(cores() + 1 - busy, 1, cores()), std::memory_order_relaxed);
        lastLook.store(now, std::memory_order_relaxed);
    }
    return lastFree.load(std::memory_order_relaxed);
}

}  // namespace

int threadCount() {
    const int l = limit.load(std::memory_order_relaxed);
    return l > 0 ? std::min(l, cores()) : freeCores();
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

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RoundPacer::RoundPacer(Rounds rounds, std::function<double()> clock)
    : rounds_{std::max<std::int64_t>(rounds.step, 1), std::max(rounds.most, std::max<std::int64_t>(rounds.step, 1))},
      clock_(std::move(clock)),
      size_(rounds_.step) {}

void RoundPacer::roundEnds(std::int64_t items) {
    const double took = clock_() - start_;
    double wanted = 2.0 * static_cast<double>(items);
    if (took > 0) wanted = std::min(wanted, static_cast<double>(items) * kRoundSeconds / took);
    const std::int64_t steps = static_cast<std::int64_t>(std::floor(wanted / static_cast<double>(rounds_.step) + 1e-9));
    size_ = std::clamp(steps * rounds_.step, rounds_.step, rounds_.most / rounds_.step * rounds_.step);
}

}  // namespace qv::parallel
