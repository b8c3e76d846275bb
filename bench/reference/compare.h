#pragma once
// Times a command beside its reference in the same run: each iteration runs the
// reference once and the command once; the counters give both times in
// milliseconds and their ratio (reference / command: how many times faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace qv::benchref {

template <typename Reference, typename Command>
void compare(benchmark::State& state, Reference&& reference, Command&& command) {
    using Clock = std::chrono::steady_clock;
    double referenceMs = 0, commandMs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        reference();
        auto t1 = Clock::now();
        command();
        auto t2 = Clock::now();
        referenceMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        commandMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["referenceMs"] = referenceMs / n;
    state.counters["ms"] = commandMs / n;
    state.counters["ratio"] = commandMs > 0 ? referenceMs / commandMs : 0;
}

}  // namespace qv::benchref
