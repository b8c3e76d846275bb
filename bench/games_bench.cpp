// Speed of the reduced-system search: every system over 49 numbers beside the former
// search, every parameter set with up to 30 numbers, and the systems of up to 5
// numbers over 49 numbers. Counters: grids chosen, and the bytes of
// counts and flags the search holds while it runs (the grids come on top, 14 bytes each).
#include "games/reducedSearch.h"
#include "reference/reducedSearchReference.h"
#include "versusOneCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// Measures the longest time between two calls of the observer: the longest the
// window would wait for its pending events.
class GapObserver final : public qv::reducedSearch::Observer {
public:
    void beginPhase(qv::reducedSearch::Phase, std::int64_t) override { lap(); }
    bool keepGoing(std::int64_t, std::int64_t) override {
        lap();
        ++calls;
        return true;
    }
    void lap() {
        const auto now = Clock::now();
        maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double maxGapMs = 0;
    std::int64_t calls = 0;
};

void searchOnce(benchmark::State& state, int p, int k, int n) {
    std::vector<qv::gameComb> grids;
    GapObserver observer;
    for (auto _ : state) {
        observer = GapObserver{};
        qv::reducedSearch::search(p, k, n, grids, &observer);
        observer.lap();
        benchmark::DoNotOptimize(grids.data());
    }
    state.counters["grids"] = static_cast<double>(grids.size());
    state.counters["maxGapMs"] = observer.maxGapMs;
    state.counters["pumps"] = static_cast<double>(observer.calls);
    state.counters["workBytes"] = static_cast<double>(qv::reducedSearch::workBytes(p, k, n));
}

// The search on one core beside the program's own choice of threads and beside the
// former search (a byte count per candidate, one core): same grids, the times and
// their ratios. Also the bytes each holds while it runs.
void searchVersusReference(benchmark::State& state, int p, int k, int n) {
    using qv::bench::kFormer;
    std::vector<qv::gameComb> before, after;
    std::size_t grids = 0;
    qv::bench::versusOneCore(state, {.former = [&] { qv::reducedSearchReference::search(p, k, n, before); },
                                     .command = [&](qv::bench::Run) { qv::reducedSearch::search(p, k, n, after); },
                                     .digest =
                                         [&](qv::bench::Run run) {
                                             return qv::bench::digestOf(run == kFormer ? before : after);
                                         },
                                     .after =
                                         [&](qv::bench::Run run) {
                                             if (run != kFormer) grids = after.size();
                                             before = {};
                                             after = {};
                                         },
                                     .differ = "the grids differ from the reference"});
    state.counters["grids"] = static_cast<double>(grids);
    state.counters["workBytes"] = static_cast<double>(qv::reducedSearch::workBytes(p, k, n));
    state.counters["referenceWorkBytes"] = static_cast<double>(qv::reducedSearchReference::workBytes(p, k, n));
}

const bool registered = [] {
    // Every system over 49 numbers, beside the reference.
    for (int k = 1; k <= 6; ++k)
        for (int p = 0; p < k; ++p)
            benchmark::RegisterBenchmark(("versus/p" + std::to_string(p) + "/k" + std::to_string(k) + "/n49").c_str(),
                                         searchVersusReference, p, k, 49)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    for (int n = 6; n <= 30; ++n)
        for (int k = 1; k <= 6; ++k)
            for (int p = 0; p < k; ++p)
                benchmark::RegisterBenchmark(("search/p" + std::to_string(p) + "/k" + std::to_string(k) + "/n" +
                                              std::to_string(n))
                                                 .c_str(),
                                             searchOnce, p, k, n)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    // Over 49 numbers: the 3-number system first, then the others of up to 5 numbers.
    benchmark::RegisterBenchmark("search/p0/k3/n49", searchOnce, 0, 3, 49)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (int k = 1; k <= 5; ++k)
        for (int p = 0; p < k; ++p)
            if (p != 0 || k != 3)
                benchmark::RegisterBenchmark(("search49/p" + std::to_string(p) + "/k" + std::to_string(k)).c_str(),
                                             searchOnce, p, k, 49)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    return true;
}();

}  // namespace

