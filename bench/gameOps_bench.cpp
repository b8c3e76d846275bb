// Speed of the games: every combination of 49 numbers, verification against the
// whole history (our kernels beside the plain popcount loop), the eight eliminators,
// the game file and random games; then each long command on one core beside the
// program's own choice of threads (and its former one-core path, bench/reference),
// with the ratio of the times.
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/verifyKernel.h"
#include "benchDraws.h"
#include "benchGames.h"
#include "reference/compare.h"
#include "reference/gameOpsReference.h"
#include "versusOneCore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace qv {
namespace {

using bench::allNumbers;
using bench::everyCombination;
using bench::millionGrids;
using bench::randomDraws;

// randomDraws for the masks and fillRandomHistory for the database both use this count with
// kDrawSeed, so the kernel benchmarks and the whole-command ones see the same 5,000 draws.
constexpr std::size_t kDraws = 5'000;

// Sets bit v for each number v. With numbers 1 to 49, bit 0 and the bits above 49 stay clear; for
// example, {1,2,3,4,5,6} gives 0x7E.
std::uint64_t maskOf(const std::array<std::int16_t, 6>& n) {
    std::uint64_t m = 0;
    for (const auto v : n) m |= std::uint64_t{1} << v;
    return m;
}

// Built on the first call and kept for the program's life. verifyWith calls it before its timed
// loop, so the million-grid build is never timed.
const std::vector<std::uint64_t>& gridMasks() {
    static const std::vector<std::uint64_t> masks = [] {
        std::vector<std::uint64_t> m;
        for (const gameComb& g : millionGrids()) m.push_back(maskOf(g.numbers()));
        return m;
    }();
    return masks;
}

constexpr std::mt19937::result_type kDrawSeed = 2024;

// Each draw becomes two masks in maskOf's bit layout: six holds the six numbers, and compl_ holds
// only the complementary number.
const std::vector<verifyKernel::DrawMask>& drawMasks() {
    static const std::vector<verifyKernel::DrawMask> masks = [] {
        std::vector<verifyKernel::DrawMask> m;
        for (const lotoComb& d : randomDraws(kDraws, kDrawSeed)) {
            verifyKernel::DrawMask dm;
            for (int k = 1; k <= 6; ++k) dm.six |= std::uint64_t{1} << d.num(k);
            dm.compl_ = std::uint64_t{1} << d.compl_;
            m.push_back(dm);
        }
        return m;
    }();
    return masks;
}

void BM_EveryCombinationOf49(benchmark::State& state) {
    modMaths::initCnk();
    const auto numbers = allNumbers();
    for (auto _ : state) {
        game g;
        g.computeManual(numbers);
        benchmark::DoNotOptimize(g.grids().data());
        state.counters["grids"] = static_cast<double>(g.Count());
        // Uses capacity rather than size, so room the vector reserved beyond its grids also counts
        // in the bytes per grid and in MB.
        state.counters["bytesPerGrid"] =
            static_cast<double>(g.grids().capacity() * sizeof(gameComb)) / static_cast<double>(g.Count());
        state.counters["MB"] = static_cast<double>(g.grids().capacity() * sizeof(gameComb)) / 1e6;
    }
}
BENCHMARK(BM_EveryCombinationOf49)->Unit(benchmark::kMillisecond)->Iterations(3);

// One verification pass: 1,000,000 grids against 5,000 draws (5 billion checks).
void verifyWith(benchmark::State& state, int isa) {
    const auto& grids = gridMasks();
    const auto& draws = drawMasks();
    // Holds one row of kKeys counters per draw. The rows are zeroed before each pass so that every
    // pass starts from the same counts.
    std::vector<std::uint32_t> counts(draws.size() * verifyKernel::kKeys);
    // The slices are built outside the timed loop, so only the count is timed; slicesMB reports
    // their size.
    const verifyKernel::GridSlices slices(grids.data(), grids.size());
    for (auto _ : state) {
        std::fill(counts.begin(), counts.end(), 0);
        // An isa of -1 selects the plain popcount loop over the masks. Values from 0 up are cast
        // to verifyKernel::Isa, so the numbers the benchmarks below pass must follow that enum's
        // order, as 2 does for the avx2 check.
        if (isa < 0)
            verifyKernel::countKeysReference(grids.data(), grids.size(), draws.data(), draws.size(), counts.data());
        else
            slices.countWith(static_cast<verifyKernel::Isa>(isa), draws.data(), draws.size(), counts.data());
        benchmark::DoNotOptimize(counts.data());
    }
    state.counters["slicesMB"] = static_cast<double>(slices.bytes()) / 1e6;
    const double checks = static_cast<double>(grids.size()) * static_cast<double>(draws.size());
    // kIsIterationInvariantRate multiplies checks by the iterations and divides by the time; one
    // pass is 1,000,000 × 5,000 = 5e9 checks.
    state.counters["checksPerSecond"] = benchmark::Counter(checks, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["maskMB"] = static_cast<double>(grids.size() * sizeof(std::uint64_t)) / 1e6;
}

void BM_VerifyReferencePopcountLoop(benchmark::State& state) { verifyWith(state, -1); }
void BM_VerifyKernelGeneric(benchmark::State& state) { verifyWith(state, 0); }
void BM_VerifyKernelPopcnt(benchmark::State& state) { verifyWith(state, 1); }
void BM_VerifyKernelAvx2(benchmark::State& state) {
    // Isa is compared by its order, so a machine whose best set is below avx2 reports an error
    // instead of running.
    if (verifyKernel::bestIsa() < verifyKernel::Isa::avx2) return state.SkipWithError("no AVX2");
    verifyWith(state, 2);
}
void BM_VerifyKernelAvx512(benchmark::State& state) {
    if (verifyKernel::bestIsa() < verifyKernel::Isa::avx512) return state.SkipWithError("no AVX-512");
    verifyWith(state, 3);
}
BENCHMARK(BM_VerifyReferencePopcountLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VerifyKernelGeneric)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyKernelPopcnt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyKernelAvx2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyKernelAvx512)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole command: masks, kernel, per-draw amounts and the lists of winning draws.
void BM_VerifyGameWholeHistory(benchmark::State& state) {
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
    dbCombs db;
    bench::fillRandomHistory(db, kDraws, kDrawSeed, 30000);
    const game& g = millionGrids();
    NullProgressBar bar;
    gameWins wins;
    for (auto _ : state) {
        const gameResult r = VerifyGame(db, g, bar, wins);
        benchmark::DoNotOptimize(r.nWin(1));
    }
    // Reports, as its enum value, the kernel set bestIsa finds on this machine.
    state.counters["isa"] = static_cast<double>(verifyKernel::bestIsa());
}
BENCHMARK(BM_VerifyGameWholeHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The eight eliminators of the current set switched on, with values that keep some grids.
void eightEliminatorsOn() {
    eliminators& set = curEliminators();
    // The shared set is reset before init, so values an earlier benchmark left do not carry over.
    set = eliminators{};
    set.init();
    // The values are taken in order for items 1 to 8; item 8 also gets setEliminNbr(13, -1) after
    // the loop.
    const std::array<std::int16_t, 8> values{4, 4, 60, 240, 5, 5, 3, 0};
    for (int k = 1; k <= 8; ++k) {
        set.Item(k).status = 1;
        set.Item(k).Value = values[static_cast<std::size_t>(k - 1)];
    }
    set.Item(8).setEliminNbr(13, -1);
}

void BM_EightEliminators(benchmark::State& state) {
    modMaths::initCnk();
    game all;
    all.computeManual(allNumbers());
    eightEliminatorsOn();
    for (auto _ : state) {
        // EliminComb changes g in place, so each iteration needs a fresh copy of all 13,983,816
        // grids; the copy is made with the timer paused.
        state.PauseTiming();
        game g = all;
        state.ResumeTiming();
        g.EliminComb();
        state.counters["remaining"] = static_cast<double>(g.Count());
    }
    state.counters["grids"] = static_cast<double>(all.Count());
}
BENCHMARK(BM_EightEliminators)->Unit(benchmark::kMillisecond)->Iterations(3);

// A game file of the million grids for the loading benchmarks, removed at the end.
class MillionGridsFile {
public:
    // The name joins the tag and the process id, so the benchmarks tagged "l", "r" and "v", and
    // two runs at once, each write a file of their own.
    explicit MillionGridsFile(const char* tag)
        : path_("/tmp/qv_bench_" + std::string(tag) + std::to_string(::getpid()) + ".lst") {
        curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
        millionGrids().saveFile(path_);
    }
    // The file is removed when the object leaves scope, at the end of its benchmark.
    ~MillionGridsFile() { std::remove(path_.c_str()); }
    MillionGridsFile(const MillionGridsFile&) = delete;
    MillionGridsFile& operator=(const MillionGridsFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_SaveAndLoadMillionGrids(benchmark::State& state) {
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
    const game& g = millionGrids();
    // This path has no tag, and BM_SaveMillionGrids uses "s", so these names differ from the
    // MillionGridsFile ones.
    const std::string path = "/tmp/qv_bench_" + std::to_string(::getpid()) + ".lst";
    for (auto _ : state) {
        g.saveFile(path);
        game loaded;
        loaded.loadFile(path);
        benchmark::DoNotOptimize(loaded.Count());
    }
    std::remove(path.c_str());
    // fileMB comes from the grid count times game::kRecordBytes, not from the file's size on disk.
    state.counters["fileMB"] = static_cast<double>(g.Count()) * game::kRecordBytes / 1e6;
}
BENCHMARK(BM_SaveAndLoadMillionGrids)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveMillionGrids(benchmark::State& state) {
    const game& g = millionGrids();
    const std::string path = "/tmp/qv_bench_s" + std::to_string(::getpid()) + ".lst";
    // Each iteration writes the same file again.
    for (auto _ : state) g.saveFile(path);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveMillionGrids)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadMillionGrids(benchmark::State& state) {
    const MillionGridsFile file("l");
    for (auto _ : state) {
        game loaded;
        loaded.loadFile(file.path());
        benchmark::DoNotOptimize(loaded.Count());
    }
}
BENCHMARK(BM_LoadMillionGrids)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RandomGame(benchmark::State& state) {
    modMaths::initCnk();
    const auto numbers = allNumbers();
    for (auto _ : state) {
        game g;
        g.computeRandom(static_cast<std::int32_t>(state.range(0)), numbers);
        benchmark::DoNotOptimize(g.Count());
    }
    // Passing the grid count lets Complexity(oN) fit the times for 100,000, 400,000 and 1,600,000
    // grids to a straight line.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RandomGame)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(400'000)->Arg(1'600'000)->Complexity(
    benchmark::oN);

// ---- Each long command on one core beside the program's own choice of threads, in
// the same run (and beside its former one-core path where it had one). Run with
// --busy=N to measure them while N other processes keep cores busy. ----

void BM_EveryCombinationVersusOneCore(benchmark::State& state) {
    modMaths::initCnk();
    const auto numbers = allNumbers();
    std::vector<gameComb> before;
    game after;
    // former fills before from the reference path. digest takes the reference grids for kFormer
    // and the game's grids for any other run, and after drops both sets of grids.
    bench::versusOneCore(state, {.former = [&] { before = gameOpsReference::everyCombination(numbers); },
                                 .command = [&](bench::Run) { after.computeManual(numbers); },
                                 .digest =
                                     [&](bench::Run run) {
                                         return run == bench::kFormer ? bench::digestOf(before)
                                                                      : bench::digestOf(after.grids());
                                     },
                                 .after =
                                     [&](bench::Run) {
                                         before = {};
                                         after = game{};
                                     },
                                 .differ = "the grids differ from the reference"});
}
BENCHMARK(BM_EveryCombinationVersusOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The eight eliminators over every combination of 49 numbers.
void BM_EightEliminatorsVersusOneCore(benchmark::State& state) {
    const game& all = everyCombination();
    eightEliminatorsOn();
    game g;
    std::int32_t remaining = 0;
    // prepare copies every grid into g before each run because EliminComb changes g in place.
    // after keeps the remaining count for the counter and then empties g.
    bench::versusOneCore(state, {.prepare = [&](bench::Run) { g = all; },
                                 .command = [&](bench::Run) { g.EliminComb(); },
                                 .digest = [&](bench::Run) { return bench::digestOf(g.grids()); },
                                 .after =
                                     [&](bench::Run) {
                                         remaining = g.Count();
                                         g = game{};
                                     },
                                 .differ = "the grids differ from one core"});
    state.counters["remaining"] = static_cast<double>(remaining);
}
BENCHMARK(BM_EightEliminatorsVersusOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// Compares winner counts and prices rank by rank, from 1 to kRanks; the lists of winning draws are
// not compared.
bool sameResult(const gameResult& a, const gameResult& b) {
    for (int k = 1; k <= gameResult::kRanks; ++k)
        if (a.nWin(k) != b.nWin(k) || a.price(k) != b.price(k)) return false;
    return true;
}

// The whole verification command against 5,000 draws (the whole-history scan).
void verifyVersusOneCore(benchmark::State& state, const game& g) {
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
    dbCombs db;
    bench::fillRandomHistory(db, kDraws, kDrawSeed, 30000);
    NullProgressBar bar;
    std::array<gameWins, 2> wins;
    std::array<gameResult, 2> result;
    // run indexes the two-slot arrays, so the results of both runs are kept for the comparison
    // after the call.
    bench::versusOneCore(state, {.command = [&](bench::Run run) { result[run] = VerifyGame(db, g, bar, wins[run]); }});
    if (!sameResult(result[0], result[1])) state.SkipWithError("the results differ from one core");
    state.counters["grids"] = static_cast<double>(g.Count());
}

void BM_VerifyMillionGridsVersusOneCore(benchmark::State& state) { verifyVersusOneCore(state, millionGrids()); }
BENCHMARK(BM_VerifyMillionGridsVersusOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VerifyEveryCombinationVersusOneCore(benchmark::State& state) {
    verifyVersusOneCore(state, everyCombination());
}
// Runs only once because it verifies all 13,983,816 grids against 5,000 draws.
BENCHMARK(BM_VerifyEveryCombinationVersusOneCore)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loading a million grids, beside a plain read of the same (cached) file.
void BM_LoadMillionGridsVersusPlainRead(benchmark::State& state) {
    const MillionGridsFile file("r");
    const std::string& path = file.path();
    std::vector<char> bytes;
    game loaded;
    benchref::compare(
        state,
        [&] {
            // The plain read takes the file's size from lseek to the end, then reads the whole
            // file with one pread from offset 0.
            const int fd = ::open(path.c_str(), O_RDONLY);
            bytes.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
            ::pread(fd, bytes.data(), bytes.size(), 0);
            ::close(fd);
        },
        [&] {
            // loaded is reset before each load, so every load starts from an empty game.
            loaded = game{};
            loaded.loadFile(path);
        });
    if (loaded.grids() != gameOpsReference::load(path)) state.SkipWithError("the grids differ from the reference");
    // Divides the two times benchref::compare left in the counters, the game load by the plain
    // read.
    state.counters["timesPlainRead"] = state.counters["ms"] / state.counters["referenceMs"];
}
BENCHMARK(BM_LoadMillionGridsVersusPlainRead)->Unit(benchmark::kMillisecond)->Iterations(10);

// Loading a million grids (the game load).
void BM_LoadMillionGridsVersusOneCore(benchmark::State& state) {
    const MillionGridsFile file("v");
    const std::string& path = file.path();
    std::vector<gameComb> before;
    std::array<game, 2> after;
    // prepare resets the run's own game. Afterwards the former reference load's grids must equal
    // those of both runs.
    bench::versusOneCore(state, {.former = [&] { before = gameOpsReference::load(path); },
                                 .prepare = [&](bench::Run run) { after[run] = game{}; },
                                 .command = [&](bench::Run run) { after[run].loadFile(path); }});
    // Both runs are checked against the one reference load, so the two runs' grids also agree with
    // each other.
    if (before != after[0].grids() || before != after[1].grids())
        state.SkipWithError("the grids differ from the reference");
}
BENCHMARK(BM_LoadMillionGridsVersusOneCore)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace qv

