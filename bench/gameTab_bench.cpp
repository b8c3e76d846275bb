// "Balayage" through the games tab (the whole-history scan, the fingerprints that tell
// a stale scan, the eleven result rows and the enabled date buttons) beside the scan
// kernel alone, for a game of 1,000,000 grids over 5,000 draws. The "tab_vs_kernel"
// counter is the tab's time over the kernel's, both measured in the same iteration.
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "games/game.h"
#include "games/modGame.h"
#include "ui/services/QtServices.h"
#include "ui/shell/twips.h"
#include "ui/tabs/GameTab.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>

namespace qv {
namespace {

constexpr std::int32_t kGrids = 1'000'000;
constexpr int kDraws = 5'000;

void fillHistory() {
    std::mt19937 random(2024);
    drawDB().clear();
    for (int i = 0; i < kDraws; ++i) {
        std::vector<std::int16_t> pool;
        for (std::int16_t n = 1; n <= 49; ++n) pool.push_back(n);
        std::shuffle(pool.begin(), pool.end(), random);
        lotoComb c;
        for (int k = 1; k <= 6; ++k) c.setNum(k, pool[static_cast<std::size_t>(k - 1)]);
        c.compl_ = pool[6];
        c.sort();
        c.updateSums();
        drawDB().Add(30000 + i, 1, c, false);
    }
}

void fillGame() {
    std::vector<std::int16_t> all;
    for (std::int16_t n = 1; n <= 49; ++n) all.push_back(n);
    currentGame().clear();
    currentGame().computeRandom(kGrids, all);
}

double seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BalayageThroughTheTab(benchmark::State& state) {
    ui::QtServices qt;
    modMaths::initCnk();
    modGame::initGames();
    fillHistory();
    fillGame();
    QFrame frame;
    frame.resize(ui::tw(8315), ui::tw(5935));
    ui::GameTab tab(&frame);
    tab.TabGame()->setCurrentIndex(ui::GameTab::kPerfo);
    QAction* balayage = tab.tbarPerfo()->actions().at(0);
    double kernel = 0, throughTab = 0;
    for (auto _ : state) {
        const double k = seconds([] {
            NullProgressBar bar;
            gameWins wins;
            benchmark::DoNotOptimize(VerifyGame(drawDB(), currentGame(), bar, wins));
        });
        const double t = seconds([balayage] { balayage->trigger(); });
        state.SetIterationTime(t);
        kernel += k;
        throughTab += t;
    }
    state.counters["kernel_ms"] = 1000 * kernel / static_cast<double>(state.iterations());
    state.counters["tab_vs_kernel"] = throughTab / kernel;
}
BENCHMARK(BM_BalayageThroughTheTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
