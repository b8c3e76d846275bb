// Showing the current game in its list: the grid model over every combination of 49
// numbers (13,983,816 grids) in the program's list view, beside the reference path of
// one widget item per row (measured on 100,000 grids and extrapolated to the same
// count) and beside one table view over the whole game (the list before it showed a
// page at a time). Counters: the time of one show, the ratios of the times and the
// bytes each view holds per row of the game.
#include "benchGames.h"
#include "ui/kit/GridListView.h"
#include "ui/models/GridListModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <malloc.h>

namespace qv {
namespace {

constexpr std::size_t kReferenceRows = 100'000;

using bench::everyCombination;

// Bytes the allocator holds for the program (small blocks and mapped ones).
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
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

// Showing the whole game in a new list view: the seconds the show takes (the model
// reset, the view's delayed layout and its paint) and the bytes the view holds per row
// once shown, the game and the model's own few bytes excluded. Each run has a view of
// its own: a view shown a list before keeps the room it took for its rows.
struct Showing {
    double seconds = 0;
    double bytesPerRow = 0;

    Showing& operator+=(const Showing& o) {
        seconds += o.seconds;
        bytesPerRow += o.bytesPerRow;
        return *this;
    }
    Showing averaged(int runs) const { return {seconds / runs, bytesPerRow / runs}; }
};

template <typename View>
Showing showEveryCombination(const std::function<void(View&)>& setUp) {
    const auto& grids = everyCombination().grids();
    ui::GridListModel model(ui::GridListModel::Numbers::Plain);
    View view;
    setUp(view);
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    QCoreApplication::processEvents();
    const double before = heapBytes();
    Showing r;
    r.seconds = secondsOf([&] {
        model.show(grids);
        QCoreApplication::processEvents();
    });
    r.bytesPerRow = (heapBytes() - before) / static_cast<double>(grids.size());
    return r;
}

// The list as it was before it showed a page at a time: one table view over the whole
// game, its row header hidden (it still keeps a section per row).
Showing showInWholeTable() {
    return showEveryCombination<QTableView>([](QTableView& view) {
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    });
}

Showing showInGridListView() {
    return showEveryCombination<ui::GridListView>([](ui::GridListView&) {});
}

void BM_WholeTableEveryCombination(benchmark::State& state) {
    Showing total;
    int runs = 0;
    for (auto _ : state) {
        total += showInWholeTable();
        ++runs;
    }
    const Showing whole = total.averaged(runs);
    state.counters["rows"] = static_cast<double>(everyCombination().grids().size());
    state.counters["showMs"] = 1000.0 * whole.seconds;
    state.counters["bytesPerRow"] = whole.bytesPerRow;
}

void BM_ModelEveryCombination(benchmark::State& state) {
    const auto& grids = everyCombination().grids();
    // The references measured in this run: the widget items, extrapolated to the same
    // rows, and the whole-game table view.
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
    Showing whole;
    for (int k = 0; k < 3; ++k) whole += showInWholeTable();
    whole = whole.averaged(3);
    Showing paged;
    int runs = 0;
    for (auto _ : state) {
        paged += showInGridListView();
        ++runs;
    }
    paged = paged.averaged(runs);
    state.counters["rows"] = static_cast<double>(grids.size());
    state.counters["showMs"] = 1000.0 * paged.seconds;
    state.counters["bytesPerRow"] = paged.bytesPerRow;
    state.counters["wholeTableBytesPerRow"] = whole.bytesPerRow;
    state.counters["itemsExtrapolated/model"] = referenceSeconds / paged.seconds;
    state.counters["wholeTable/paged"] = whole.seconds / paged.seconds;
}

BENCHMARK(BM_WholeTableEveryCombination)->Unit(benchmark::kMillisecond)->Iterations(3);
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
