// Import of an operator's results file of 5,000 draws and load of the draw
// database that holds them.
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/files.h"
#include "core/platform/oledate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each benchmark checks that the database ends with exactly this many draws.
constexpr int kDraws = 5000;

// A results file as the operator publishes it: CR LF, newest draw first, a ";"
// after every field, prize columns with decimal commas.
std::string resultsFile() {
    std::string text =
        "NUMERO_DE_TIRAGE;1ER_OU_2EME_TIRAGE;JOUR_DE_TIRAGE;DATE_DE_TIRAGE;DATE_DE_FORCLUSION;BOULE1;BOULE2;"
        "BOULE3;BOULE4;BOULE5;BOULE6;BOULE_COMPLEMENTAIRE;NOMBRE_DE_GAGNANT_AU_RANG1;RAPPORT_DU_RANG1;"
        "NOMBRE_DE_GAGNANT_AU_RANG2;RAPPORT_DU_RANG2;NOMBRE_DE_GAGNANT_AU_RANG3;RAPPORT_DU_RANG3;\r\n";
    const double first = qv::oledate::fromCivil({1976, 5, 19});
    // The lines go newest first, with k running from 4999 down to 0. Because k / 2 is integer
    // division, k = 4 and k = 5 both fall 2 × 3.5 = 7 days after the first date, and 1 + k % 2
    // tells the pair apart as draw 1 or draw 2.
    for (int k = kDraws - 1; k >= 0; --k) {
        const auto date = qv::oledate::toCivil(first + k / 2 * 3.5);
        char line[256];
        // base runs from 0 to 42, so the highest ball, base + 7, is at most 49, and the seven
        // balls base + 1 to base + 7 are all different.
        const int base = k % 43;
        std::snprintf(line, sizeof line,
                      "%d;%d;ME;%04d%02d%02d;20090101;%d;%d;%d;%d;%d;%d;%d;1;1254367,80;4;48321,50;213;1523,40;\r\n",
                      2008000 + k, 1 + k % 2, date.year, date.month, date.day, base + 1, base + 7, base + 3,
                      base + 5, base + 2, base + 4, base + 6);
        text += line;
    }
    return text;
}

struct Folder {
    Folder() {
        qv::curAppInfo().init(qv::identity::kDisclaimer, qv::identity::kAuthor, qv::identity::kCompany,
                              qv::identity::kYear);
        std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why pattern is a mutable string; when it
        // fails, path becomes the current folder.
        path = ::mkdtemp(pattern.data()) ? pattern : ".";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    void pointAt(qv::dbCombs& db) const {
        db.dbFile().setPath(path);
        db.dbFile().setName("tirages.dbl");
    }
    std::string path;
};

void BM_ImportResultsFile(benchmark::State& state) {
    Folder folder;
    const std::string results = qv::files::join(folder.path, "resultats.csv");
    const std::string text = resultsFile();
    // The results file is written once, before the loop; only the import is repeated.
    qv::files::replaceAtomically(results, text);
    for (auto _ : state) {
        // Removing the database with the timer paused means each load starts from no file, so
        // every timed iteration imports 5,000 new draws.
        state.PauseTiming();
        qv::files::remove(qv::files::join(folder.path, "tirages.dbl"));
        state.ResumeTiming();
        qv::dbCombs db;
        folder.pointAt(db);
        db.load();
        // The file has 5,000 distinct draw numbers (2008000 + k), so any other count means the
        // import failed.
        if (!db.importFdjPath(results) || db.Count() != kDraws) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(db.Count());
    }
    // Iterations × file size lets the report show the import's throughput in bytes a second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportResultsFile)->Unit(benchmark::kMillisecond);

// The same file imported again: every draw is a repeat to remove.
void BM_ReimportResultsFile(benchmark::State& state) {
    Folder folder;
    const std::string results = qv::files::join(folder.path, "resultats.csv");
    qv::files::replaceAtomically(results, resultsFile());
    // No iteration removes tirages.dbl, so each one loads the 5,000 draws the first import left
    // and imports the same lines again.
    for (auto _ : state) {
        qv::dbCombs db;
        folder.pointAt(db);
        db.load();
        if (!db.importFdjPath(results) || db.Count() != kDraws) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ReimportResultsFile)->Unit(benchmark::kMillisecond);

void BM_LoadDrawDatabase(benchmark::State& state) {
    Folder folder;
    {
        qv::dbCombs db;
        folder.pointAt(db);
        db.load();
        const std::string results = qv::files::join(folder.path, "resultats.csv");
        qv::files::replaceAtomically(results, resultsFile());
        db.importFdjPath(results);
    }
    for (auto _ : state) {
        qv::dbCombs db;
        folder.pointAt(db);
        db.load();
        if (db.Count() != kDraws) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.Count());
    }
}
BENCHMARK(BM_LoadDrawDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

// Google Benchmark's own main; each benchmark's Folder sets the program identity itself.
BENCHMARK_MAIN();
