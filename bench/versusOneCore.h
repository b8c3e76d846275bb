#pragma once
// Times a long command on one core and with the program's own choice of threads, in
// the same run and so under the same load: each iteration runs it once limited to
// one thread and once as the program runs it. The counters give both times in
// milliseconds, their ratio (one core / own choice: how many times faster), the
// threads chosen, and the machine's load. Where the command had a former one-core
// path (bench/reference), that is timed too, before the two.
#include "busyCores.h"
#include "core/parallel/parallelFor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

namespace qv::bench {

enum Run { kOneCore = 0, kOwnChoice = 1, kFormer = 2 };

// A command that makes a large result should give a digest of it in `digest` and free
// it in `after`: the run that comes second would otherwise pay for the memory the
// first one holds (the system may have to reclaim memory to give it new pages), and
// so always look slower. The digests of the last iteration's runs (the former's too)
// must all be equal, or the benchmark is marked with the error `differ`.
struct Versus {
    std::function<void()> former{};               // the former path, or empty
    std::function<void(Run)> prepare{};           // untimed, before each run of the command; or empty
    std::function<void(Run)> command{};           // the command
    std::function<std::uint64_t(Run)> digest{};   // untimed, after each run (the former's too); or empty
    std::function<void(Run)> after{};             // untimed, after each run and its digest; or empty
    const char* differ = "the results differ";    // the error when the digests differ
};

inline void versusOneCore(benchmark::State& state, const Versus& v) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double formerMs = 0, oneCoreMs = 0, ownMs = 0;
    int threads = 0;
    std::array<std::uint64_t, 3> digest{};
    for (auto _ : state) {
        const auto afterRun = [&](Run run) {
            if (!v.digest && !v.after) return;
            state.PauseTiming();
            if (v.digest) digest[run] = v.digest(run);
            if (v.after) v.after(run);
            state.ResumeTiming();
        };
        if (v.former) {
            const auto t0 = Clock::now();
            v.former();
            formerMs += ms(t0, Clock::now());
            afterRun(kFormer);
        }
        for (const Run run : {kOneCore, kOwnChoice}) {
            state.PauseTiming();
            parallel::setThreadLimit(run == kOneCore ? 1 : 0);
            if (v.prepare) v.prepare(run);
            state.ResumeTiming();
            if (run == kOwnChoice) threads = std::max(threads, parallel::threadCount());
            const auto t0 = Clock::now();
            v.command(run);
            (run == kOneCore ? oneCoreMs : ownMs) += ms(t0, Clock::now());
            afterRun(run);
        }
    }
    parallel::setThreadLimit(0);
    const auto n = static_cast<double>(state.iterations());
    state.counters["oneCoreMs"] = oneCoreMs / n;
    state.counters["ms"] = ownMs / n;
    state.counters["ratio"] = ownMs > 0 ? oneCoreMs / ownMs : 0;
    state.counters["threads"] = threads;
    state.counters["load"] = loadAverage();
    if (v.former) {
        state.counters["formerMs"] = formerMs / n;
        state.counters["timesFormer"] = ownMs > 0 ? formerMs / ownMs : 0;
    }
    const bool same =
        digest[kOneCore] == digest[kOwnChoice] && (!v.former || digest[kFormer] == digest[kOneCore]);
    if (v.digest && !same) state.SkipWithError(v.differ);
}

// A digest of a list of grids, to compare the results of the runs without keeping them.
template <typename Grids>
std::uint64_t digestOf(const Grids& grids) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& g : grids)
        for (const auto n : g.numbers()) h = (h ^ static_cast<std::uint16_t>(n)) * 1099511628211ull;
    return h ^ grids.size();
}

}  // namespace qv::bench
