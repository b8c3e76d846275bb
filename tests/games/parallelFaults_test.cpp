// The parallel loop under faults: threads the system refuses, a chunk that throws,
// a calling thread that cannot allocate while it waits for a late worker, and the
// cores narrowed while a loop runs. Each loop must still run every item once, return
// only when no thread runs one of its chunks, and leave the cores it was given alone.
#include "core/errors.h"
#include "core/parallel/parallelFor.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

// ThreadSanitizer's runtime defines operator new itself, which a program then cannot
// replace: under it the calling thread may allocate, and the late-worker test checks
// the wait alone.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef QV_OWN_OPERATOR_NEW
#define QV_OWN_OPERATOR_NEW 1
#endif

namespace qv {
namespace {

// While set on a thread, every operator new on that thread fails.
thread_local bool refuseAllocations = false;

}  // namespace
}  // namespace qv

#if QV_OWN_OPERATOR_NEW
void* operator new(std::size_t size) {
    if (qv::refuseAllocations) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace qv {
namespace {

constexpr std::int64_t kItems = 64'000;
constexpr std::int64_t kGrain = 500;  // 128 chunks
constexpr std::int64_t kChunks = kItems / kGrain;

// A loop body's record: each item seen, the chunks running now, and the chunks begun
// once the loop had returned.
class Watch {
public:
    Watch() : seen_(kItems) {}

    // Runs around a chunk's own work.
    template <typename Work>
    void chunk(std::int64_t first, std::int64_t last, Work&& work) {
        if (returned_.load()) ++lateChunks_;
        ++inFlight_;
        struct Leave {
            std::atomic<int>& n;
            ~Leave() { --n; }
        } leave{inFlight_};
        work();
        for (std::int64_t i = first; i < last; ++i) ++seen_[static_cast<std::size_t>(i)];
    }

    // After the loop returned: nothing may run any more.
    void loopReturned() {
        inFlightAtReturn_ = inFlight_.load();
        returned_ = true;
    }

    int inFlightAtReturn() const { return inFlightAtReturn_; }
    int lateChunks() const { return lateChunks_.load(); }
    std::int64_t itemsSeen(int times) const {
        std::int64_t n = 0;
        for (const auto& s : seen_) n += s.load() == times;
        return n;
    }

private:
    std::vector<std::atomic<int>> seen_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> lateChunks_{0};
    std::atomic<bool> returned_{false};
    int inFlightAtReturn_ = -1;
};

// Some work, so that the other threads are inside their chunks when one fails.
void busyWork() {
    volatile std::uint64_t x = 0;
    for (int i = 0; i < 2'000; ++i) x = x + static_cast<std::uint64_t>(i);
}

// Runs a plain loop over kItems and checks it ran whole: the pool is sound again.
void expectAWholeLoop() {
    Watch w;
    parallel::forChunks(kItems, kGrain, [&](std::int64_t a, std::int64_t b) { w.chunk(a, b, busyWork); });
    w.loopReturned();
    EXPECT_EQ(w.itemsSeen(1), kItems);
    EXPECT_EQ(w.inFlightAtReturn(), 0);
}

std::vector<pid_t> threadsOfTheProcess() {
    std::vector<pid_t> tids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        tids.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    return tids;
}

cpu_set_t coresOf(pid_t tid) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(tid, sizeof set, &set);
    return set;
}

bool within(const cpu_set_t& inner, const cpu_set_t& outer) {
    cpu_set_t both;
    CPU_AND(&both, &inner, &outer);
    return CPU_EQUAL(&both, &inner);
}

class ParallelFaults : public ::testing::Test {
protected:
    ParallelFaults() {
        ::sched_getaffinity(0, sizeof all_, &all_);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all_)) cpus_.push_back(cpu);
        parallel::setThreadLimit(4);
    }
    ~ParallelFaults() override {
        parallel::limitThreadStarts(-1);
        parallel::setThreadLimit(0);
        // Every thread gets the test's cores back, the pool's workers among them.
        for (const pid_t tid : threadsOfTheProcess()) ::sched_setaffinity(tid, sizeof all_, &all_);
    }

    // The threads the loops take, the calling thread among them.
    static int threads() { return parallel::threadCount(); }

    // The last `n` cores of the test's (fewer when it has fewer).
    cpu_set_t lastCores(std::size_t n) const {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (std::size_t i = 0; i < std::min(n, cpus_.size()); ++i) CPU_SET(cpus_[cpus_.size() - 1 - i], &set);
        return set;
    }

    cpu_set_t all_;
    std::vector<int> cpus_;
    test::FakeServices services;
};

// The system refuses some or all of the threads a loop wants (a process limit): the
// loop runs every item with those it has, the command goes on as usual, and the next
// loop starts the rest.
TEST_F(ParallelFaults, ALoopRunsWithTheThreadsItCanHave) {
    struct Case {
        const char* name;
        int startsAllowed;
    };
    for (const Case& c : {Case{"no thread starts", 0}, Case{"one thread starts", 1}, Case{"two threads start", 2}}) {
        SCOPED_TRACE(c.name);
        parallel::endWorkers();
        parallel::limitThreadStarts(c.startsAllowed);
        Watch w;
        services.messages.shown.clear();
        runCommand([&] {
            parallel::forChunks(kItems, kGrain, [&](std::int64_t a, std::int64_t b) { w.chunk(a, b, busyWork); });
        });
        w.loopReturned();
        EXPECT_TRUE(services.messages.shown.empty());
        EXPECT_EQ(w.itemsSeen(1), kItems);
        EXPECT_EQ(w.inFlightAtReturn(), 0);
        EXPECT_EQ(parallel::workerThreads(), std::min(c.startsAllowed, threads() - 1));

        parallel::limitThreadStarts(-1);
        expectAWholeLoop();
        EXPECT_EQ(parallel::workerThreads(), threads() - 1);
    }
}

// A chunk that throws, on whichever thread: the loop drops the chunks no thread has taken,
// waits for every thread to leave, and the exception comes out of it; a failed
// allocation then shows the out-of-memory error as every other one does.
TEST_F(ParallelFaults, AChunkThatThrowsStopsTheLoopAndTheCallerGetsTheException) {
    enum class Throws { OutOfMemory, RuntimeError };
    struct Case {
        const char* name;
        std::int64_t failingChunk;  // -1: every chunk
        Throws throws;
    };
    const Case cases[] = {
        {"out of memory in the first chunk", 0, Throws::OutOfMemory},
        {"out of memory in a middle chunk", kChunks / 2, Throws::OutOfMemory},
        {"out of memory in every chunk", -1, Throws::OutOfMemory},
        {"another error in the last chunk", kChunks - 1, Throws::RuntimeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watch w;
        const auto loop = [&] {
            parallel::forChunks(kItems, kGrain, [&](std::int64_t a, std::int64_t b) {
                w.chunk(a, b, [&] {
                    busyWork();
                    if (c.failingChunk >= 0 && a / kGrain != c.failingChunk) return;
                    if (c.throws == Throws::OutOfMemory) throw std::bad_alloc();
                    throw std::runtime_error("chunk");
                });
            });
        };
        if (c.throws == Throws::OutOfMemory) {
            services.messages.shown.clear();
            runCommand(loop);
            ASSERT_EQ(services.messages.shown.size(), 1u);
            EXPECT_EQ(services.messages.shown[0].title, "Quorvante Erreur système N° 7");
            EXPECT_EQ(services.messages.shown[0].text, "Mémoire insuffisante");
        } else {
            EXPECT_THROW(loop(), std::runtime_error);
        }
        w.loopReturned();
        EXPECT_EQ(w.inFlightAtReturn(), 0);
        EXPECT_EQ(w.itemsSeen(2), 0);
        expectAWholeLoop();
        EXPECT_EQ(w.lateChunks(), 0);
    }
}

// The calling thread runs out of chunks before a worker, and cannot allocate: the
// loop still waits for the worker without failing, and leaves the caller its cores.
TEST_F(ParallelFaults, TheCallerWaitsForALateWorkerWithoutAllocating) {
    for (const int lateWorkers : {1, 3}) {
        SCOPED_TRACE(lateWorkers);
        expectAWholeLoop();  // the workers are up
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<std::int64_t> done{0};
        std::atomic<int> late{0};
        Watch w;
        const auto body = [&](std::int64_t a, std::int64_t b) {
            w.chunk(a, b, [&] {
                // A worker's chunk that ends long after the others: its thread is late.
                if (std::this_thread::get_id() != caller && late.fetch_add(1) < lateWorkers) {
                    while (done.load() < kChunks - lateWorkers) std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            ++done;
        };
        refuseAllocations = true;
        bool threw = false;
        try {
            parallel::forChunks(kItems, kGrain, body);
        } catch (...) {
            threw = true;
        }
        refuseAllocations = false;
        w.loopReturned();
        EXPECT_FALSE(threw);
        EXPECT_EQ(w.inFlightAtReturn(), 0);
        EXPECT_EQ(w.itemsSeen(1), kItems);
        const cpu_set_t after = coresOf(0);
        EXPECT_TRUE(CPU_EQUAL(&after, &all_));
        expectAWholeLoop();
        EXPECT_EQ(w.lateChunks(), 0);
    }
}

// The cores are narrowed while a loop runs (taskset -a -p on the running program, or
// the program itself): the loop's threads keep the narrowed cores after it, and the
// next loop runs on them alone.
TEST_F(ParallelFaults, CoresNarrowedDuringALoopStayNarrowed) {
    struct Case {
        const char* name;
        bool everyThread;  // else the calling thread alone
        std::size_t cores;
    };
    const Case cases[] = {
        {"every thread to one core", true, 1},
        {"every thread to two cores", true, 2},
        {"the calling thread to one core", false, 1},
        {"the calling thread to two cores", false, 2},
    };
    const pid_t callerTid = ::gettid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const pid_t tid : threadsOfTheProcess()) ::sched_setaffinity(tid, sizeof all_, &all_);
        parallel::setThreadLimit(4);
        expectAWholeLoop();  // the workers are up and held on their cores
        const cpu_set_t narrowed = lastCores(c.cores);

        std::mutex m;
        std::set<pid_t> loopThreads;
        std::once_flag narrow;
        const auto recordThread = [&] {
            const std::lock_guard lock(m);
            loopThreads.insert(::gettid());
        };
        Watch w;
        parallel::forChunks(kItems, kGrain, [&](std::int64_t a, std::int64_t b) {
            w.chunk(a, b, [&] {
                recordThread();
                std::call_once(narrow, [&] {
                    if (c.everyThread)
                        for (const pid_t tid : threadsOfTheProcess()) ::sched_setaffinity(tid, sizeof narrowed, &narrowed);
                    else
                        ::sched_setaffinity(callerTid, sizeof narrowed, &narrowed);
                });
                busyWork();
            });
        });
        w.loopReturned();
        EXPECT_EQ(w.itemsSeen(1), kItems);
        const cpu_set_t callerAfter = coresOf(0);
        EXPECT_TRUE(CPU_EQUAL(&callerAfter, &narrowed));
        if (c.everyThread) {
            for (const pid_t tid : loopThreads) EXPECT_TRUE(within(coresOf(tid), narrowed)) << tid;
        }

        // The next loop takes the narrowed cores' threads and runs on those cores.
        parallel::setThreadLimit(0);
        EXPECT_EQ(parallel::threadCount(), CPU_COUNT(&narrowed));
        loopThreads.clear();
        std::atomic<int> outside{0};
        Watch next;
        parallel::forChunks(kItems, kGrain, [&](std::int64_t a, std::int64_t b) {
            next.chunk(a, b, [&] {
                recordThread();
                if (!CPU_ISSET(::sched_getcpu(), &narrowed)) ++outside;
                busyWork();
            });
        });
        EXPECT_EQ(next.itemsSeen(1), kItems);
        EXPECT_EQ(outside.load(), 0);
        for (const pid_t tid : loopThreads) EXPECT_TRUE(within(coresOf(tid), narrowed)) << tid;
    }
}

}  // namespace
}  // namespace qv
