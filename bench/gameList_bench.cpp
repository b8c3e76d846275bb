// Showing the current game in its list: the grid model over every combination of 49
// numbers (13,983,816 grids) in the program's list view, beside the reference path of
// one widget item per row, measured on 100,000 grids and extrapolated to the same
// count. Counters: the ratio of the two times and the memory the list takes per row.
#include "core/modMaths.h"
#include "games/game.h"
#include "ui/kit/GridListView.h"
#include "ui/models/GridListModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <fstream>

namespace qv {
namespace {

constexpr std::size_t kReferenceRows = 100'000;

std::vector<std::int16_t> allNumbers() {
    std::vector<std::int16_t> s;
    for (std::int16_t n = 1; n <= 49; ++n) s.push_back(n);
    return s;
}

const game& everyCombination() {
    static const game g = [] {
        modMaths::initCnk();
        game r;
        r.computeManual(allNumbers());
        return r;
    }();
    return g;
}

// Resident memory of the process, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// The reference: the rows as widget items, the way a list is filled item by item.
void fillItems(QTreeWidget& list, const std::vector<gameComb>& grids, std::size_t count) {
    list.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(count));
    for (std::size_t k = 0; k < count; ++k) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, QString::number(k + 1) + ")");
        for (int j = 0; j < 6; ++j) row->setText(j + 1, QString::number(grids[k].numbers()[static_cast<std::size_t>(j)]));
        rows.append(row);
    }
    list.addTopLevelItems(rows);
}

void showInView(ui::GridListModel& model, ui::GridListView& view, const std::vector<gameComb>& grids) {
    model.show(grids);
    QCoreApplication::processEvents();  // the view's delayed layout and its paint
}

double secondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ItemsReference100k(benchmark::State& state) {
    const auto& grids = everyCombination().grids();
    QTreeWidget list;
    list.setColumnCount(7);
    list.setUniformRowHeights(true);
    list.show();
    for (auto _ : state) {
        fillItems(list, grids, kReferenceRows);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(kReferenceRows);
}

void BM_ModelEveryCombination(benchmark::State& state) {
    const auto& grids = everyCombination().grids();
    // The reference measured once in this run, extrapolated to the same rows.
    double referenceSeconds = 0;
    {
        QTreeWidget list;
        list.setColumnCount(7);
        list.setUniformRowHeights(true);
        list.show();
        referenceSeconds = secondsOf([&] {
            fillItems(list, grids, kReferenceRows);
            QCoreApplication::processEvents();
        }) * static_cast<double>(grids.size()) / static_cast<double>(kReferenceRows);
    }
    ui::GridListModel model(ui::GridListModel::Numbers::Plain);
    ui::GridListView view;
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    QCoreApplication::processEvents();
    const double before = residentBytes();
    double modelSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        model.clear();
        modelSeconds += secondsOf([&] { showInView(model, view, grids); });
        ++runs;
    }
    const double after = residentBytes();
    state.counters["rows"] = static_cast<double>(grids.size());
    state.counters["itemsExtrapolated/model"] = referenceSeconds / (modelSeconds / runs);
    state.counters["bytesPerRow"] = (after - before) / static_cast<double>(grids.size());
}

BENCHMARK(BM_ItemsReference100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ModelEveryCombination)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
