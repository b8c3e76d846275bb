// The parallel loop's own cost: the CPU time of the whole program for a small loop
// that seats one worker, while the pool holds `idle` more workers than that, beside
// the same loop on the calling thread alone in the same run (`timesAlone`). Each loop
// is followed by a pause longer than the workers' spin, as between the small loops
// of separate commands, so that the figure holds all the waking and spinning a loop
// causes, on whatever thread.
#include "busyCores.h"
#include "core/parallel/parallelFor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

namespace qv {
namespace {

double processCpuMicroseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A chunk of a few tens of microseconds of work.
const auto chunkWork = [](std::int64_t, std::int64_t) {
    volatile std::uint64_t x = 0;
    for (int i = 0; i < 20'000; ++i) x = x + static_cast<std::uint64_t>(i);
};

// The program's CPU time per loop of two chunks, over `loops` loops.
double cpuPerSmallLoop(int loops) {
    const double start = processCpuMicroseconds();
    for (int i = 0; i < loops; ++i) {
        parallel::forChunks(2, 1, chunkWork);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return (processCpuMicroseconds() - start) / loops;
}

void BM_SmallLoopCpuVersusIdleWorkers(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    if (parallel::allowedCores() < idle + 2) {
        state.SkipWithError("fewer cores than the workers");
        return;
    }
    constexpr int kLoops = 300;
    double cpu = 0, alone = 0;
    for (auto _ : state) {
        // A loop on idle + 2 threads: the pool then holds at least idle + 1 workers.
        parallel::setThreadLimit(idle + 2);
        parallel::forChunks(64, 1, chunkWork);
        parallel::setThreadLimit(1);
        alone += cpuPerSmallLoop(kLoops);
        parallel::setThreadLimit(2);
        cpu += cpuPerSmallLoop(kLoops);
    }
    parallel::setThreadLimit(0);
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpuUs"] = cpu / n;
    state.counters["aloneCpuUs"] = alone / n;
    state.counters["timesAlone"] = alone > 0 ? cpu / alone : 0;
    state.counters["idleWorkers"] = idle;
    state.counters["load"] = bench::loadAverage();
}
// Ascending: the pool's workers stay for the whole run.
BENCHMARK(BM_SmallLoopCpuVersusIdleWorkers)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Arg(14)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
