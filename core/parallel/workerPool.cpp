#include "core/parallel/workerPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qv::parallel {
namespace {

// How long a worker polls for the next loop before it sleeps: long enough to catch
// the next round of a command (the calling thread only moves a bar in between),
// short enough that a core we spin on is soon given back on a busy machine.
constexpr std::chrono::microseconds kSpin{50};

// The most threads a loop takes, the calling thread among them.
constexpr int kMaxThreads = 256;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Polls until done() is true or kSpin has passed; true when done.
template <typename Done>
bool spinUntil(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (done()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
        relax();
    }
}

// The chunks of one loop, taken one at a time by every thread of the loop. The
// first exception a chunk throws is kept for the calling thread and closes the
// chunks no thread has taken yet; the threads leave the loop as usual.
struct Job {
    ChunkBody body;
    void* context;
    std::int64_t count;
    std::int64_t grain;
    std::int64_t chunks;
    std::atomic<std::int64_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error{};  // written once, by the thread that set `failed`

    void work() noexcept {
        for (std::int64_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
            try {
                body(context, c * grain, std::min(count, (c + 1) * grain));
            } catch (...) {
                if (!failed.exchange(true, std::memory_order_acq_rel)) error = std::current_exception();
                next.store(chunks, std::memory_order_relaxed);
                return;
            }
        }
    }

    // On the calling thread once every thread has left the loop.
    void rethrowFailure() const {
        if (error) std::rethrow_exception(error);
    }
};

thread_local bool insideChunk = false;

// At most this many more workers start (-1: no limit); see limitThreadStarts.
std::atomic<int> startsAllowed{-1};

// The cores a thread may run on.
struct Cores {
    cpu_set_t set;
    Cores() { CPU_ZERO(&set); }
    static Cores ofCaller() {
        Cores c;
        if (::sched_getaffinity(0, sizeof c.set, &c.set) != 0) CPU_ZERO(&c.set);
        return c;
    }
    static Cores only(int cpu) {
        Cores c;
        CPU_SET(cpu, &c.set);
        return c;
    }
    bool has(int cpu) const { return cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &set); }
    bool isOnly(int cpu) const { return CPU_COUNT(&set) == 1 && has(cpu); }
};

// A worker's place in the pool. `state` says whether the calling thread has called it
// into a loop; the rest is read and written by the thread that runs the loops only.
struct alignas(64) Seat {
    enum : int { kIdle, kCalled, kRunning, kStop };
    std::atomic<int> state{kIdle};
    int pinnedTo = -1;  // the core the pool last held the worker on, -1 for none
    Cores given;        // the cores the worker was given otherwise (inherited, taskset)
    bool givenKnown = false;
};

class Pool {
public:
    // Runs the job on the calling thread and up to `helpers` workers, each worker held
    // on a core of its own apart from the caller's. Only the workers the loop seats
    // are woken. Allocates nothing once its workers have started and throws nothing
    // but the exception of a chunk, after every thread has left the loop.
    void run(Job& job, int helpers) {
        helpers = startWorkers(helpers);
        if (helpers > 0) {
            placeWorkers(helpers);
            job_ = &job;
            left_.store(helpers, std::memory_order_relaxed);
            for (int i = 0; i < helpers; ++i) {
                seats_[i].state.store(Seat::kCalled, std::memory_order_release);
                seats_[i].state.notify_one();
            }
        }
        insideChunk = true;
        job.work();
        insideChunk = false;
        if (helpers > 0) waitForWorkers(helpers);
        job.rethrowFailure();
    }

    std::mutex& loopMutex() { return loop_; }

    int workerThreads() {
        const std::lock_guard lock(loop_);
        return started_;
    }

    void endWorkers() {
        const std::lock_guard lock(loop_);
        for (int i = 0; i < started_; ++i) {
            seats_[i].state.store(Seat::kStop, std::memory_order_release);
            seats_[i].state.notify_one();
        }
        for (int i = 0; i < started_; ++i) {
            workers_[i].join();
            seats_[i].state.store(Seat::kIdle, std::memory_order_relaxed);
            seats_[i].pinnedTo = -1;
            seats_[i].givenKnown = false;
        }
        started_ = 0;
    }

private:
    // Starts workers until there are `wanted`, or until the system refuses a thread
    // (a process or address-space limit): the loop then runs with those it has, and
    // the next loop tries again. Returns the workers the loop may seat.
    int startWorkers(int wanted) noexcept {
        wanted = std::min(wanted, kMaxThreads - 1);
        while (started_ < wanted) {
            try {
                if (startsAllowed.load(std::memory_order_relaxed) == 0)
                    throw std::system_error(EAGAIN, std::generic_category(), "thread limit");
                Seat& seat = seats_[started_];
                workers_[started_] = std::thread([this, &seat] { serve(seat); });
            } catch (const std::exception&) {
                break;
            }
            ++started_;
            int allowed = startsAllowed.load(std::memory_order_relaxed);
            while (allowed > 0 && !startsAllowed.compare_exchange_weak(allowed, allowed - 1)) {
            }
        }
        return std::min(wanted, started_);
    }

    // Holds seated worker i on the core cpus_[i + 1] round the caller's cores, cpus_[0]
    // being the one the caller is on. Left to itself the system keeps two threads of a
    // loop on one core beside a core that another program has alone (moving one would
    // leave the cores as unevenly loaded), and wakes a sleeping worker on its waker's
    // core: the loop then gets one core where it could have one and a half. The caller
    // itself is left free: pinned, it waits behind any program on its core.
    void placeWorkers(int helpers) noexcept {
        const Cores caller = Cores::ofCaller();
        cores_ = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &caller.set)) cpus_[static_cast<std::size_t>(cores_++)] = cpu;
        if (cores_ == 0) return;  // the cores are unknown: nothing is pinned
        const auto end = cpus_.begin() + cores_;
        const auto here = std::find(cpus_.begin(), end, ::sched_getcpu());
        if (here != end) std::rotate(cpus_.begin(), here, here + 1);
        for (int i = 0; i < helpers; ++i) {
            const int cpu = cpus_[static_cast<std::size_t>((i + 1) % cores_)];
            if (seats_[i].pinnedTo != cpu) pin(i, cpu);
        }
    }

    // Holds worker i on `cpu`, but only inside the cores it was given otherwise: a mask
    // the pool did not set (inherited from the thread that started it, or narrowed by
    // taskset while the program runs) is never widened. The worker's mask is read
    // first: when it is no longer the one core the pool set, someone else set it.
    void pin(int i, int cpu) noexcept {
        Seat& seat = seats_[i];
        const pthread_t thread = workers_[i].native_handle();
        Cores now;
        if (::pthread_getaffinity_np(thread, sizeof now.set, &now.set) != 0) return;
        if (!seat.givenKnown || !now.isOnly(seat.pinnedTo)) {
            seat.given = now;
            seat.givenKnown = true;
        }
        if (!seat.given.has(cpu)) {
            // Not one of its cores: it goes back to them, if the pool had it elsewhere.
            if (now.isOnly(seat.pinnedTo) && !CPU_EQUAL(&now.set, &seat.given.set))
                ::pthread_setaffinity_np(thread, sizeof seat.given.set, &seat.given.set);
            seat.pinnedTo = -1;
            return;
        }
        const Cores one = Cores::only(cpu);
        seat.pinnedTo = ::pthread_setaffinity_np(thread, sizeof one.set, &one.set) == 0 ? cpu : -1;
    }

    // Once the caller has run out of chunks: takes back the seats not yet taken and
    // waits for the workers still in the loop. Allocates nothing and cannot throw, so
    // that no worker is left running chunks of a loop that has returned.
    void waitForWorkers(int helpers) noexcept {
        for (int i = 0; i < helpers; ++i) {
            int called = Seat::kCalled;
            if (seats_[i].state.compare_exchange_strong(called, Seat::kIdle, std::memory_order_acq_rel))
                left_.fetch_sub(1, std::memory_order_relaxed);
        }
        if (!spinUntil([&] { return left_.load(std::memory_order_acquire) == 0; })) {
            moveLateWorkers(helpers);
            for (int n; (n = left_.load(std::memory_order_acquire)) != 0;) left_.wait(n, std::memory_order_acquire);
        }
    }

    // A worker still in its chunk when the others are done is most likely waiting for
    // its core behind another program, and the round waits for it. It is moved to a
    // core that ours have just left (the caller's first, which is about to sleep),
    // where it runs at once; the next loop pins it back.
    void moveLateWorkers(int helpers) noexcept {
        if (cores_ == 0) return;  // the cores are unknown: nothing was pinned
        const Cores caller = Cores::ofCaller();
        Cores busy;
        for (int i = 0; i < helpers; ++i)
            if (seats_[i].state.load(std::memory_order_acquire) == Seat::kRunning)
                CPU_SET(cpus_[static_cast<std::size_t>((i + 1) % cores_)], &busy.set);
        int next = 0;
        for (int i = 0; i < helpers; ++i) {
            Seat& seat = seats_[i];
            if (seat.state.load(std::memory_order_acquire) != Seat::kRunning || seat.pinnedTo < 0) continue;
            // The next core of ours no late worker is on, in the caller's order.
            int cpu = -1;
            for (int tries = 0; tries < cores_ && cpu < 0; ++tries, ++next) {
                const int candidate = cpus_[static_cast<std::size_t>(next % cores_)];
                if (!busy.has(candidate) && caller.has(candidate) && seat.given.has(candidate)) cpu = candidate;
            }
            if (cpu < 0) continue;
            Cores now;
            const pthread_t thread = workers_[i].native_handle();
            if (::pthread_getaffinity_np(thread, sizeof now.set, &now.set) != 0 || !now.isOnly(seat.pinnedTo)) continue;
            const Cores one = Cores::only(cpu);
            if (::pthread_setaffinity_np(thread, sizeof one.set, &one.set) == 0) seat.pinnedTo = cpu;
        }
    }

    // A worker: joins the loops that call it, each on the core it is held on, and
    // between them spins briefly, then sleeps until called.
    void serve(Seat& seat) {
        insideChunk = true;  // a loop inside a chunk runs alone
        for (;;) {
            if (!spinUntil([&] { return seat.state.load(std::memory_order_acquire) != Seat::kIdle; }))
                seat.state.wait(Seat::kIdle, std::memory_order_acquire);
            int state = seat.state.load(std::memory_order_acquire);
            if (state == Seat::kStop) return;
            // The caller may take the seat back when it has run out of chunks first.
            if (state != Seat::kCalled ||
                !seat.state.compare_exchange_strong(state, Seat::kRunning, std::memory_order_acq_rel))
                continue;
            job_->work();
            seat.state.store(Seat::kIdle, std::memory_order_release);
            if (left_.fetch_sub(1, std::memory_order_acq_rel) == 1) left_.notify_one();
        }
    }

    std::mutex loop_;          // one loop at a time
    Job* job_ = nullptr;       // the loop's job, published by the seats' kCalled
    std::atomic<int> left_{0};  // the seated workers not yet out of the loop
    int started_ = 0;          // workers_[0, started_) run
    std::array<Seat, kMaxThreads - 1> seats_{};
    std::array<std::thread, kMaxThreads - 1> workers_{};
    std::array<int, CPU_SETSIZE> cpus_{};  // the caller's cores at the loop's start
    int cores_ = 0;                        // how many
};

// Never destroyed: the workers sleep until the process ends, and a loop run during
// the destruction of other objects at exit still finds its pool. Made in place, so
// that a first loop under an exhausted memory still runs.
Pool& pool() {
    alignas(Pool) static unsigned char storage[sizeof(Pool)];
    static Pool* const p = new (storage) Pool;
    return *p;
}

}  // namespace

int allowedCores() {
    const Cores allowed = Cores::ofCaller();
    const int cores = CPU_COUNT(&allowed.set);
    return cores > 0 ? cores : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void runChunks(std::int64_t count, std::int64_t grain, int threads, ChunkBody body, void* context) {
    if (count <= 0) return;
    grain = std::max<std::int64_t>(grain, 1);
    Job job{body, context, count, grain, (count + grain - 1) / grain};
    const int helpers = static_cast<int>(std::min<std::int64_t>(threads, job.chunks) - 1);
    Pool& p = pool();
    std::unique_lock loop(p.loopMutex(), std::defer_lock);
    if (helpers <= 0 || insideChunk || !loop.try_lock()) {
        job.work();
        job.rethrowFailure();
        return;
    }
    p.run(job, helpers);
}

int workerThreads() { return pool().workerThreads(); }

void endWorkers() { pool().endWorkers(); }

void limitThreadStarts(int n) { startsAllowed.store(std::max(-1, n), std::memory_order_relaxed); }

}  // namespace qv::parallel
