#pragma once
// The one parallel loop of the long commands, on OpenMP. A command's items are cut
// into rounds; the items of a round are shared among the cores in chunks, and
// between two rounds the calling thread (the window thread) moves the progress bar,
// lets pending events run and reads the Cancel mark. So no window call ever happens
// on another thread, and a cancel is seen within one round.
//
// The bodies must only write what their own items own (their slots of a result
// array, their own counters): the chunks of a round run at the same time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace qv::parallel {

// The threads a loop uses: the cores that the other programs leave free (from the
// load average; at least one). On a busy machine more threads than free cores would
// only wait for one another (OpenMP's threads spin between two rounds).
int threadCount();
// Sets the loops to exactly min(n, cores) threads, whatever the load; 0 goes back
// to the free cores. For the benchmarks, which measure one core beside all of them.
void setThreadLimit(int n);

// Rounds of at least `minRound` items (a multiple of `step`, so that the callers
// that poll every `step` items poll at the same items as one by one), at most
// `maxRounds` of them: a long command looks at its window a few dozen times, each
// round long enough that waking the threads for it costs little.
inline std::int64_t roundSize(std::int64_t count, std::int64_t step, std::int64_t maxRounds = 32) {
    const std::int64_t wanted = std::max<std::int64_t>(step, (count + maxRounds - 1) / maxRounds);
    return (wanted + step - 1) / step * step;
}

// Runs body(first, last) over [0, count) in chunks of `grain` items, on every core,
// and returns when all are done. A single chunk runs on the calling thread.
template <typename Body>
void forChunks(std::int64_t count, std::int64_t grain, Body&& body) {
    if (count <= 0) return;
    grain = std::max<std::int64_t>(grain, 1);
    const std::int64_t chunks = (count + grain - 1) / grain;
    const int threads = threadCount();
    if (chunks == 1 || threads == 1) {
        for (std::int64_t c = 0; c < chunks; ++c) body(c * grain, std::min(count, (c + 1) * grain));
        return;
    }
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (std::int64_t c = 0; c < chunks; ++c) body(c * grain, std::min(count, (c + 1) * grain));
}

// The chunk size that gives every thread a few chunks of a round of `count` items.
inline std::int64_t grainFor(std::int64_t count, std::int64_t minGrain = 1) {
    return std::max<std::int64_t>(minGrain, count / (4 * threadCount()) + 1);
}

// The fewest items of a chunk in a round: the rounds' items (grids, records, p-tuples)
// cost nanoseconds, and waking the threads costs microseconds, so a small command
// runs on the calling thread alone.
constexpr std::int64_t kMinRoundGrain = 1024;

// Rounds whose size follows the time they take, so that the window between them is
// repainted often whatever the machine and the command's size: every round holds a
// multiple of `step` items, at most `most`.
struct Rounds {
    std::int64_t step;
    std::int64_t most;
};

// The wall time a paced round aims at: the window thread looks at its window (bar,
// repaint, Cancel) at least about ten times a second.
inline constexpr double kRoundSeconds = 0.05;

// Seconds of the steady clock, the pacer's default clock.
double steadySeconds();

// Sizes the rounds of a loop: the first round is one step; each next one holds the
// items that the last round's pace does in kRoundSeconds, at most twice the last
// round, a multiple of the step, from one step to `most`.
class RoundPacer {
public:
    explicit RoundPacer(Rounds rounds, std::function<double()> clock = steadySeconds);
    std::int64_t size() const { return size_; }
    void roundStarts() { start_ = clock_(); }
    void roundEnds(std::int64_t items);

private:
    Rounds rounds_;
    std::function<double()> clock_;
    std::int64_t size_;
    double start_ = 0;
};

// The paced form of roundSize: rounds of a multiple of `step`, at most the round
// size roundSize gives.
inline Rounds pacedRounds(std::int64_t count, std::int64_t step, std::int64_t maxRounds = 32) {
    return {std::max<std::int64_t>(step, 1), roundSize(count, std::max<std::int64_t>(step, 1), maxRounds)};
}

// Runs body(first, last) over [0, count), round after round of `round` items; after
// each round, on the calling thread, between(done) with the items done so far; when
// it returns false no further round starts and the loop returns false.
template <typename Body, typename Between>
bool forRounds(std::int64_t count, std::int64_t round, Body&& body, Between&& between) {
    round = std::max<std::int64_t>(round, 1);
    for (std::int64_t first = 0; first < count; first += round) {
        const std::int64_t last = std::min(count, first + round);
        forChunks(last - first, grainFor(last - first, kMinRoundGrain),
                  [&](std::int64_t a, std::int64_t b) { body(first + a, first + b); });
        if (!between(last)) return false;
    }
    return true;
}

// The same with paced rounds (RoundPacer).
template <typename Body, typename Between>
bool forRounds(std::int64_t count, Rounds rounds, Body&& body, Between&& between) {
    RoundPacer pacer(rounds);
    for (std::int64_t first = 0; first < count;) {
        const std::int64_t last = std::min(count, first + pacer.size());
        pacer.roundStarts();
        forChunks(last - first, grainFor(last - first, kMinRoundGrain),
                  [&](std::int64_t a, std::int64_t b) { body(first + a, first + b); });
        pacer.roundEnds(last - first);
        if (!between(last)) return false;
        first = last;
    }
    return true;
}

// Asks the system to back a large array with huge pages: a 200 MB array then costs
// a hundred page faults instead of fifty thousand. Only a hint; small arrays are left.
void adviseHugePages(void* data, std::size_t bytes);

// Grows v to `size` elements (value-initialised) in one allocation backed by huge
// pages, for the loops that then fill it by place.
template <typename T>
void growForFill(std::vector<T>& v, std::size_t size) {
    if (size > v.capacity()) {
        std::vector<T> bigger;
        bigger.reserve(size);
        adviseHugePages(bigger.data(), size * sizeof(T));
        bigger.insert(bigger.end(), v.begin(), v.end());
        v.swap(bigger);
    }
    v.resize(size);
}

// An array of `size` elements left unwritten, backed by huge pages when large, for
// the loops that write every element by place: no thread first spends its time
// zeroing what is about to be overwritten, and the pages come in on the cores that
// fill them.
template <typename T>
std::unique_ptr<T[]> arrayForFill(std::size_t size) {
    static_assert(std::is_trivially_default_constructible_v<T>, "the elements are left unwritten");
    auto a = std::make_unique_for_overwrite<T[]>(size);
    adviseHugePages(a.get(), size * sizeof(T));
    return a;
}

}  // namespace qv::parallel
