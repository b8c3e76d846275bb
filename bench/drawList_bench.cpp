// The draw tab over a history of 400,000 draws: the peak memory of loading
// `tirages.dbl` and listing it in the tab, per draw, beside the file's own 128 bytes a
// draw, and beside the reference path of one widget item per row (the list as it was
// filled before it read its rows from the database), measured in the same run.
//
// Each path runs in a process of its own (this program started again with
// --draw-list-path=PATH FOLDER), so that the peak of one does not hide the other's:
// the process takes its resident size once its window is up, resets the kernel's
// high-water mark, loads and lists the draws, and prints its peak growth. Counters:
// `draws`, `peakBytesPerDraw` and `itemsPeakBytesPerDraw`, `perRecord` (the peak per
// draw over the record's 128 bytes) and `items/view`.
#include "benchDraws.h"
#include "core/appInfo.h"
#include "core/platform/files.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/DBTab.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

constexpr int kDraws = 400'000;
constexpr const char* kPathOption = "--draw-list-path=";

// A line "Name:   N kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return 1024.0 * std::stod(line.substr(name.size() + 1));
    return 0;
}

// Starts the high-water mark of the resident size again from the present size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A box the measuring process would show goes to the standard error instead: no one
// is there to close it, and the measure fails.
class BoxesToStandardError final : public MessageService {
public:
    MsgResult messageBox(const std::string& text, const std::string& title, MsgButtons, MsgIcon) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        shown = true;
        return MsgResult::Cancel;
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool shown = false;
};

// The former list: one widget item a row, filled draw by draw.
void fillItems(QTreeWidget& list) {
    list.setColumnCount(9);
    list.setUniformRowHeights(true);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(drawDB().Count());
    for (const dbComb& draw : drawDB()) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, QString::fromStdString(oledate::shortDate(draw.day)));
        row->setText(1, QString::number(draw.id));
        for (int j = 1; j <= 6; ++j) row->setText(1 + j, QString::number(draw.comb().num(j)));
        row->setText(8, QString::number(draw.comb().compl_));
        for (int c = 1; c < 9; ++c) row->setTextAlignment(c, Qt::AlignCenter);
        rows.append(row);
    }
    list.addTopLevelItems(rows);
}

// The measuring process: loads the folder's database and lists it along `path`
// ("view", the draw tab itself, or "items", the reference); prints the peak growth of
// its resident size in bytes.
int measure(const std::string& path, const std::string& folder) {
    ui::QtServices qt;
    BoxesToStandardError boxes;
    Services services = installedServices();
    services.messages = &boxes;
    const ScopedServices scope(services);
    drawDB().dbFile().setPath(folder);
    drawDB().dbFile().setName("tirages.dbl");
    QFrame frame;
    frame.resize(900, 700);
    ui::DBTab tab(&frame, frame.width());
    QTreeWidget items;
    if (path == "items") items.show();
    else frame.show();
    QCoreApplication::processEvents();
    const double before = statusBytes("VmRSS");
    resetPeak();
    drawDB().load();
    if (path == "items") fillItems(items);
    else tab.frmUpdateDBList();
    QCoreApplication::processEvents();
    if (boxes.shown || drawDB().Count() != kDraws) return 1;
    std::printf("%.0f\n", statusBytes("VmHWM") - before);
    return 0;
}

double peakGrowthOf(const std::string& path, const std::string& folder) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "'";
    command.append(program).append("' ").append(kPathOption).append(path).append(" '").append(folder).append("'");
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) throw std::runtime_error("cannot start " + command);
    double bytes = -1;
    if (std::fscanf(child, "%lf", &bytes) != 1) bytes = -1;
    if (::pclose(child) != 0 || bytes < 0) throw std::runtime_error(command + " failed");
    return bytes;
}

void BM_DrawListPeakMemory(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-drawlist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        dbCombs db;
        db.dbFile().setPath(folder.string());
        db.dbFile().setName("tirages.dbl");
        db.load();  // writes a new empty database, its header ready
        bench::fillRandomHistory(db, kDraws, 2024, 30000);
        files::replaceAtomically(db.dbFile().fullName(), db.fileBytes());
    }
    double view = 0, items = 0;
    try {
        for (auto _ : state) {
            view = peakGrowthOf("view", folder.string());
            items = peakGrowthOf("items", folder.string());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    std::filesystem::remove_all(folder);
    state.counters["draws"] = kDraws;
    state.counters["peakBytesPerDraw"] = view / kDraws;
    state.counters["itemsPeakBytesPerDraw"] = items / kDraws;
    state.counters["perRecord"] = view / kDraws / static_cast<double>(dbCombs::kRecordBytes);
    state.counters["items/view"] = items / view;
}
BENCHMARK(BM_DrawListPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qv::curAppInfo().init(qv::identity::kDisclaimer, qv::identity::kAuthor, qv::identity::kCompany,
                          qv::identity::kYear);
    if (argc == 3 && std::string(argv[1]).rfind(qv::kPathOption, 0) == 0)
        return qv::measure(std::string(argv[1]).substr(std::string(qv::kPathOption).size()), argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
