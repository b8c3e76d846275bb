// A save of a 1,000,000-draw database under the save lock every copy takes, beside the
// same save without it, in the same run: the lock (its file opened and brought to the
// data file's permissions, the record lock taken, the exclusive lock file created with
// its record, both checked to be the ones on their names after they are taken and
// again before the rename, the folder looked through for what killed copies left, the
// exclusive file moved away and removed at the end) costs next to nothing beside the
// write and the flush of the file. Each iteration saves both ways, in
// turns, so that both see the same disk and the same load; the counters give both
// times in milliseconds, their ratio (with the lock / without), and the machine's load.
#include "busyCores.h"
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/fileStamp.h"
#include "core/platform/files.h"
#include "core/platform/saveLock.h"
#include "core/saveLockWait.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kDraws = 1000000;

std::string newFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : ".";
}

// The save as dbCombs makes it: the file's bytes written beside it and renamed over it,
// with or without the lock around it.
bool save(qv::dbCombs& db, const std::string& path, bool locked) {
    qv::files::FileStamp written;
    if (!locked) return static_cast<bool>(qv::files::replaceAtomically(path, db.fileBytes(), &written));
    qv::SaveLockWait wait(path);
    qv::files::SaveLock lock(path, &wait);
    if (!lock.held()) return false;
    return static_cast<bool>(
        qv::files::replaceAtomically(path, db.fileBytes(), &written, [&] { return lock.confirm(); }));
}

void BM_SaveWithTheLockVersusWithout(benchmark::State& state) {
    qv::curAppInfo().init(qv::identity::kDisclaimer, qv::identity::kAuthor, qv::identity::kCompany,
                          qv::identity::kYear);
    const std::string folder = newFolder();
    const std::string path = qv::files::join(folder, "tirages.dbl");
    qv::dbCombs db;
    db.dbFile().setFullName(path);
    qv::lotoComb comb;
    for (int k = 1; k <= 7; ++k) comb.setNum(k, static_cast<std::int16_t>(k));
    comb.compl_ = 7;
    comb.updateSums();
    for (int i = 0; i < kDraws; ++i) db.Add(36526 + i / 2, static_cast<std::int16_t>(1 + i % 2), comb, false);
    using Clock = std::chrono::steady_clock;
    double with = 0, without = 0;
    bool first = true;
    for (auto _ : state) {
        // The two saves take turns at going first.
        for (const bool locked : {first, !first}) {
            const auto start = Clock::now();
            if (!save(db, path, locked)) state.SkipWithError("the save failed");
            (locked ? with : without) += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        first = !first;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["with_ms"] = with / n;
    state.counters["without_ms"] = without / n;
    state.counters["ratio"] = without > 0 ? with / without : 0;
    state.counters["load"] = qv::bench::loadAverage();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWithTheLockVersusWithout)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
