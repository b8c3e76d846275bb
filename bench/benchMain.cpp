// The main of the benchmark programs: Google Benchmark's, with `--busy=N` to keep N
// cores busy with other processes for the run (see busyCores.h).
#include "busyCores.h"

#include <benchmark/benchmark.h>

#include <string>

int main(int argc, char** argv) {
    const qv::bench::BusyCores busy(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("busy processes", std::to_string(busy.count()));
    benchmark::AddCustomContext("load average at start", std::to_string(qv::bench::loadAverage()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
