// Statistics over a history of 5,000 draws: every kind of computation, the per-draw
// analysis and the prediction scoring.
#include "benchDraws.h"
#include "core/modMaths.h"
#include "games/workTables.h"
#include "statistics/drawAnalysis.h"
#include "statistics/modStats.h"
#include "statistics/pronostics.h"
#include "statistics/statReport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

// The history's size, also passed as the upper bound of the draw range each statistic is asked
// for.
constexpr int kDraws = 5000;

// The static flag makes every later call return at once, so each benchmark can call it first
// whatever subset or order the runner picks; the history is filled only after the tables are set
// up.
void fillHistory() {
    static bool done = false;
    if (done) return;
    done = true;
    modMaths::initCnk();
    modGame::buildWorkTables();
    modStats::initStatTypes();
    bench::fillRandomHistory(drawDB(), kDraws, 2008, 28000, 3.5);
}

// Positions 1 to 6 are first set to 50, then the given numbers overwrite them from position 1: {7,
// 23} yields 7, 23, 50, 50, 50, 50.
gameComb chosen(std::initializer_list<std::int16_t> numbers) {
    gameComb g;
    int i = 0;
    for (int k = 1; k <= 6; ++k) g.setNum(k, 50);
    for (auto x : numbers) g.setNum(++i, x);
    return g;
}

// Types 1 and 6 to 11 and 17 ask no numbers: through the dispatcher.
void BM_StatType(benchmark::State& state) {
    fillHistory();
    selector sel;
    const auto type = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        modStats::computeStat(type, 1, 1, kDraws, sel);
        // Reading the result keeps the computation from being dropped as unused.
        benchmark::DoNotOptimize(modStats::statResult(1));
    }
}
BENCHMARK(BM_StatType)->Arg(1)->Arg(6)->Arg(7)->Arg(8)->Arg(9)->Arg(10)->Arg(11)->Arg(17)->Unit(benchmark::kMicrosecond);

void BM_PartnerFrequency(benchmark::State& state) {
    fillHistory();
    const gameComb grid = chosen({7, 23, 31, 40});
    const auto type = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        modStats::statFreq(type, grid, 1, 1, kDraws);
        benchmark::DoNotOptimize(modStats::statResult(1));
    }
}
BENCHMARK(BM_PartnerFrequency)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_AbsencePeriods(benchmark::State& state) {
    fillHistory();
    const gameComb grid = chosen({7, 23});
    for (auto _ : state) {
        // Type 14 is called directly with a two-number grid rather than through computeStat.
        modStats::statAbsencePeriods(14, grid, 1, 1, kDraws);
        benchmark::DoNotOptimize(modStats::tables().nAbsPeriods);
    }
}
BENCHMARK(BM_AbsencePeriods)->Unit(benchmark::kMicrosecond);

void BM_UnseenTripletsWithNumber(benchmark::State& state) {
    fillHistory();
    selector sel;
    // The selector's first entry holds 17; filterTriplets applies it to the triplets
    // statUnseenTriplets has just marked, and the first triplet's flag is read to keep that work.
    sel.setPrevSelect(1, {17});
    sel.setSelect(1, 1);
    for (auto _ : state) {
        modStats::statUnseenTriplets(1, 1, kDraws);
        modStats::filterTriplets(sel);
        benchmark::DoNotOptimize(modGame::tripletList()[1].flag);
    }
}
BENCHMARK(BM_UnseenTripletsWithNumber)->Unit(benchmark::kMicrosecond);

void BM_ExportLinesOfTriplets(benchmark::State& state) {
    fillHistory();
    selector sel;
    // Computed once over the last ten draws outside the loop, so only exportLines on that run's
    // result is timed.
    modStats::computeStat(11, 0, kDraws - 10, kDraws, sel);
    for (auto _ : state) benchmark::DoNotOptimize(modStats::exportLines(*modStats::lastRun()).size());
}
BENCHMARK(BM_ExportLinesOfTriplets)->Unit(benchmark::kMicrosecond);

void BM_DrawAnalysisAllKinds(benchmark::State& state) {
    fillHistory();
    // Kinds 0 to 8 are all asked for in a single call; rows receives the count of rows produced.
    std::vector<std::int32_t> values, kinds{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::string> labels;
    std::int32_t rows = 0;
    for (auto _ : state) {
        modStats::analyseTir(kDraws, values, labels, rows, kinds, 8);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DrawAnalysisAllKinds)->Unit(benchmark::kMicrosecond);

void BM_PredictionScoring(benchmark::State& state) {
    fillHistory();
    pronostics rules;
    pronos r;
    r.n = 40;
    r.p = 10;
    r.nPoint = 1;
    // Three rules that differ only in their type.
    for (std::int32_t type : {1, 2, 4}) {
        r.pronoType = type;
        rules.Add(r, "");
    }
    // Set on the rules as stored in the list, after they are added.
    for (pronos& rule : rules) rule.baseTir = kDraws;
    for (auto _ : state) {
        // The computed mark is cleared before each call so every timed compute starts from the
        // same state.
        rules.setComputed(false);
        benchmark::DoNotOptimize(rules.compute(false));
    }
}
BENCHMARK(BM_PredictionScoring)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
