// "Balayage" through the games tab (the whole-history scan, the fingerprints that tell
// a stale scan, the eleven result rows and the enabled date buttons) beside the scan
// kernel alone, for a game of 1,000,000 grids over 5,000 draws. The "tab_vs_kernel"
// counter is the tab's time over the kernel's, both measured in the same iteration.
#include "benchDraws.h"
#include "benchGames.h"
#include "core/modMaths.h"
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

#include <chrono>
#include <cstdlib>
#include <functional>

namespace qv {
namespace {

constexpr std::int32_t kGrids = 1'000'000;
constexpr int kDraws = 5'000;

void fillGame() {
    currentGame().clear();
    currentGame().computeRandom(kGrids, bench::allNumbers());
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
    bench::fillRandomHistory(drawDB(), kDraws, 2024, 30000);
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
