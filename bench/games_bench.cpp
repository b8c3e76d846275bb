// Speed of the reduced-system search: every parameter set with up to 30 numbers, and
// the 3-number system over 49 numbers. Counters: grids chosen, and the bytes of
// counts and flags the search holds while it runs (the grids come on top, 14 bytes each).
#include "games/reducedSearch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void searchOnce(benchmark::State& state, int p, int k, int n) {
    std::vector<qv::gameComb> grids;
    for (auto _ : state) {
        qv::reducedSearch::search(p, k, n, grids);
        benchmark::DoNotOptimize(grids.data());
    }
    state.counters["grids"] = static_cast<double>(grids.size());
    state.counters["workBytes"] = static_cast<double>(qv::reducedSearch::workBytes(p, k, n));
}

const bool registered = [] {
    for (int n = 6; n <= 30; ++n)
        for (int k = 1; k <= 6; ++k)
            for (int p = 0; p < k; ++p)
                benchmark::RegisterBenchmark(("search/p" + std::to_string(p) + "/k" + std::to_string(k) + "/n" +
                                              std::to_string(n))
                                                 .c_str(),
                                             searchOnce, p, k, n)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    benchmark::RegisterBenchmark("search/p0/k3/n49", searchOnce, 0, 3, 49)->Unit(benchmark::kMillisecond)->Iterations(1);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
