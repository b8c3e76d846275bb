#include "core/parallel/workerPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qv::parallel {
namespace {

// How long an idle thread polls before it sleeps: long enough to catch the next
// round of a command (the calling thread only moves a bar in between), short
// enough that a core we spin on is soon given back on a busy machine.
constexpr std::chrono::microseconds kSpin{50};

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

struct Job {
    ChunkBody body;
    void* context;
    std::int64_t count;
    std::int64_t grain;
    std::int64_t chunks;
    std::atomic<std::int64_t> next{0};

    // Takes chunks until none is left. A body that throws ends the program, as no
    // other thread could go on with its loop.
    void work() noexcept {
        for (std::int64_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
            body(context, c * grain, std::min(count, (c + 1) * grain));
    }
};

thread_local bool insideChunk = false;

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
    std::vector<int> list() const {
        std::vector<int> cpus;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
        return cpus;
    }
};

class Pool {
public:
    // Runs the job on the calling thread and up to `helpers` workers, each thread of
    // the loop held on a core of its own for the loop (the caller on the one it is on).
    void run(Job& job, int helpers) {
        addWorkers(helpers);
        const Cores callerCores = Cores::ofCaller();
        std::vector<int> cpus = callerCores.list();
        // The caller stays on the core it is on; the workers take the others.
        const auto here = std::find(cpus.begin(), cpus.end(), ::sched_getcpu());
        if (here != cpus.end()) std::rotate(cpus.begin(), here, here + 1);
        placeWorkers(cpus);
        const Cores first = cpus.empty() ? callerCores : Cores::only(cpus[0]);
        const bool pinned = !cpus.empty() && ::sched_setaffinity(0, sizeof first.set, &first.set) == 0;
        {
            const std::lock_guard lock(mutex_);
            job_ = &job;
            seats_ = static_cast<std::size_t>(helpers);
            ++round_;
            published_.store(round_, std::memory_order_release);
        }
        wake_.notify_all();
        insideChunk = true;
        job.work();
        insideChunk = false;
        {
            // No worker joins from now on; those inside finish their last chunks.
            const std::lock_guard lock(mutex_);
            job_ = nullptr;
            seats_ = 0;
        }
        if (!spinUntil([&] { return inside_.load(std::memory_order_acquire) == 0; })) {
            moveLateWorkers(cpus);
            for (int n; (n = inside_.load(std::memory_order_acquire)) != 0;) inside_.wait(n, std::memory_order_acquire);
        }
        if (pinned) ::sched_setaffinity(0, sizeof(cpu_set_t), &callerCores.set);
    }

    std::mutex& loopMutex() { return loop_; }

private:
    void addWorkers(int n) {
        n = std::min(n, CPU_SETSIZE);
        while (static_cast<int>(workers_.size()) < n) workers_.emplace_back([this, i = workers_.size()] { serve(i); });
    }

    // Pins worker i to the core cpus[i + 1], round the caller's cores (the caller
    // runs on cpus[0]). Left to itself the system keeps two threads of a loop on one
    // core beside a core that another program has alone (moving one would leave the
    // cores as unevenly loaded), and wakes a sleeping worker on its waker's core:
    // the loop then gets one core where it could have one and a half.
    void placeWorkers(const std::vector<int>& cpus) {
        if (cpus.empty() || (cpus == placedOn_ && placed_ == workers_.size())) return;
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            const Cores core = Cores::only(cpus[(i + 1) % cpus.size()]);
            ::pthread_setaffinity_np(workers_[i].native_handle(), sizeof(cpu_set_t), &core.set);
        }
        placedOn_ = cpus;
        placed_ = workers_.size();
    }

    // A worker still in its chunk when the others are done is most likely waiting for
    // its core behind another program, and the round waits for it. It is moved to a
    // core that ours have just left (the caller's first, which is about to sleep),
    // where it runs at once; the next loop pins it back.
    void moveLateWorkers(const std::vector<int>& cpus) {
        if (cpus.empty()) return;  // the cores are unknown: nothing was pinned
        std::vector<int> idle = {cpus[0]};
        std::vector<std::size_t> late;
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            if (working_[i].load(std::memory_order_acquire))
                late.push_back(i);
            else
                idle.push_back(cpus[(i + 1) % cpus.size()]);
        }
        for (std::size_t k = 0; k < late.size(); ++k) {
            const Cores core = Cores::only(idle[k % idle.size()]);
            ::pthread_setaffinity_np(workers_[late[k]].native_handle(), sizeof(cpu_set_t), &core.set);
        }
        if (!late.empty()) placed_ = 0;
    }

    // Worker `index` joins the loops that take more than `index` workers: each on the
    // core it is pinned to, apart from the caller's and the other workers'.
    void serve(std::size_t index) {
        insideChunk = true;  // a loop inside a chunk runs alone
        std::uint64_t seen = 0;
        for (;;) {
            spinUntil([&] { return published_.load(std::memory_order_acquire) != seen; });
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return round_ != seen; });
            seen = round_;
            if (job_ == nullptr || index >= seats_) continue;
            Job& job = *job_;
            inside_.fetch_add(1, std::memory_order_relaxed);
            working_[index].store(true, std::memory_order_relaxed);
            lock.unlock();
            job.work();
            working_[index].store(false, std::memory_order_release);
            if (inside_.fetch_sub(1, std::memory_order_acq_rel) == 1) inside_.notify_one();
        }
    }

    std::mutex loop_;  // one loop at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    Job* job_ = nullptr;   // the loop workers may join, under mutex_
    std::size_t seats_ = 0;  // the workers that may join it: those of index below
    std::uint64_t round_ = 0;
    std::atomic<std::uint64_t> published_{0};  // round_, for the workers' spin
    std::atomic<int> inside_{0};               // the workers in the loop
    std::array<std::atomic<bool>, CPU_SETSIZE> working_{};  // worker i in the loop
    std::vector<std::thread> workers_;         // only the thread in a loop adds workers
    std::vector<int> placedOn_;                // the cores the workers were pinned round
    std::size_t placed_ = 0;                   // the workers pinned
};

// Never destroyed: the workers sleep until the process ends, and a loop run during
// the destruction of other objects at exit still finds its pool.
Pool& pool() {
    static Pool* const p = new Pool;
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
        return;
    }
    p.run(job, helpers);
}

}  // namespace qv::parallel
