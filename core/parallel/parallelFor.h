#pragma once
// The one parallel loop of the long commands. A command's items are cut into rounds;
// the items of a round are shared among the cores in chunks (workerPool.h), and
// between two rounds the calling thread (the window thread) moves the progress bar,
// lets pending events run and reads the Cancel mark. So no window call ever happens
// on another thread, and a cancel is seen within one round.
//
// The bodies must only write what their own items own (their slots of a result
// array, their own counters): the chunks of a round run at the same time.
#include "core/parallel/workerPool.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace qv::parallel {

// The threads a loop uses: one for each core the program may run on (its affinity
// mask). The chunks are small and taken one at a time, so a thread that shares its
// core with another program only does fewer of them.
int threadCount();
// Sets the loops to exactly min(n, cores) threads; 0 goes back to every core. For
// the tests and the benchmarks, which run a command on one thread beside many.
void setThreadLimit(int n);

// The poll step of a long command: a multiple of `step` (so that the callers that
// poll every `step` items poll at the same items as one by one), at most `maxRounds`
// polls over `count`. forGrowingRounds groups the steps into rounds by their time.
inline std::int64_t roundSize(std::int64_t count, std::int64_t step, std::int64_t maxRounds = 32) {
    const std::int64_t wanted = std::max<std::int64_t>(step, (count + maxRounds - 1) / maxRounds);
    return (wanted + step - 1) / step * step;
}

// Runs body(first, last) over [0, count) in chunks of `grain` items, on every core,
// and returns when all are done. A single chunk runs on the calling thread. A body
// that throws (an allocation that fails) stops the loop: the chunks no thread has
// taken are dropped, and the exception comes out here once no thread runs a chunk.
template <typename Body>
void forChunks(std::int64_t count, std::int64_t grain, Body&& body) {
    using B = std::remove_reference_t<Body>;
    runChunks(
        count, grain, threadCount(),
        [](void* b, std::int64_t first, std::int64_t last) { (*static_cast<B*>(b))(first, last); },
        const_cast<void*>(static_cast<const void*>(std::addressof(body))));
}

// Chunks a thread gets in a round: many, so that a thread the system pre-empts holds
// back little of the round while the others take the rest of it.
constexpr std::int64_t kChunksPerThread = 16;

// The chunk size that gives every thread kChunksPerThread chunks of a round of
// `count` items.
inline std::int64_t grainFor(std::int64_t count, std::int64_t minGrain = 1) {
    return std::max<std::int64_t>(minGrain, count / (kChunksPerThread * threadCount()) + 1);
}

// The fewest items of a chunk in a round: the rounds' items (grids, records, p-tuples)
// cost nanoseconds, and waking the threads costs microseconds, so a small command
// runs on the calling thread alone.
constexpr std::int64_t kMinRoundGrain = 1024;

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

// How long the rounds of forGrowingRounds grow to: long beside the few milliseconds
// for which a pre-empted thread of ours may hold the end of a round back on a busy
// machine, short enough that the window stays lively.
constexpr std::chrono::milliseconds kRoundTime{20};

// The steps of the first round of forGrowingRounds: a step is a poll of the window,
// a few dozen of them a command, and the first round already several of them.
constexpr std::int64_t kFirstRoundSteps = 4;

// forRounds(count, step, ...) as the caller sees it: between(done) is called at the
// same items, every `step` and at the end. But the items run in rounds of
// kFirstRoundSteps steps first, that double while a round takes less than half of
// kRoundTime and halve (down to one step) when one takes more than twice as long, so
// that a slow or busy machine still gets back to its window several times a second.
// Each round is one wait for the slowest thread, and the calls of between that fall
// inside a round come after it. When between returns false the loop returns false;
// items after that point may have been done.
template <typename Body, typename Between>
bool forGrowingRounds(std::int64_t count, std::int64_t step, Body&& body, Between&& between) {
    using Clock = std::chrono::steady_clock;
    step = std::max<std::int64_t>(step, 1);
    std::int64_t round = kFirstRoundSteps * step;
    for (std::int64_t first = 0; first < count;) {
        const std::int64_t last = std::min(count, first + round);
        const auto start = Clock::now();
        forChunks(last - first, grainFor(last - first, kMinRoundGrain),
                  [&](std::int64_t a, std::int64_t b) { body(first + a, first + b); });
        const auto took = Clock::now() - start;
        if (took < kRoundTime / 2)
            round *= 2;
        else if (took > 2 * kRoundTime)
            round = std::max(step, round / 2);
        for (; first < last; first = std::min(last, first + step))
            if (!between(std::min(last, first + step))) return false;
    }
    return true;
}

// Asks the system to back a large array with huge pages: a 200 MB array then costs
// a hundred page faults instead of fifty thousand. Only a hint; small arrays are left.
void adviseHugePages(void* data, std::size_t bytes);

// Brings in the memory pages of [data, data + bytes) on every core: a page the system
// has not yet given costs a fault and the zeroing of the page, which for a few
// hundred megabytes takes longer than the loop that then fills them.
void touchPages(void* data, std::size_t bytes);

// Grows v to `size` elements (value-initialised) in one allocation backed by huge
// pages, for the loops that then fill it by place. Its new pages come in on every
// core, so that value-initialising them on the calling thread only writes memory.
template <typename T>
void growForFill(std::vector<T>& v, std::size_t size) {
    static_assert(std::is_trivially_copyable_v<T>, "the new elements' storage is touched before they are made");
    if (size > v.capacity()) {
        std::vector<T> bigger;
        bigger.reserve(size);
        adviseHugePages(bigger.data(), size * sizeof(T));
        bigger.insert(bigger.end(), v.begin(), v.end());
        v.swap(bigger);
    }
    if (size > v.size()) touchPages(v.data() + v.size(), (size - v.size()) * sizeof(T));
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
