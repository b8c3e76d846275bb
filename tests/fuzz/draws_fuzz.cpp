// The draw database "tirages.dbl". Loading never changes the file; a refused file
// leaves no draw and is kept as ".bak" before the next write; an accepted one holds
// only real draws (days 1753 to 9999, those before 1900 too), none cut short, and
// writes back to a file that loads the same draws.
#include "core/draws/dbCombs.h"
#include "support/fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "tirages.dbl");
    const auto& dir = run.dir;
    const auto& services = run.services;

    dbCombs db;
    fuzz::pointAt(db, dir.path(), "tirages.dbl");
    db.load();
    QV_FUZZ_CHECK(dir.read("tirages.dbl") == run.input);
    // A refused file is reported to the player, and only a refused one.
    QV_FUZZ_CHECK(db.loadRefused() == !services.messages.shown.empty());
    if (!services.messages.shown.empty()) {
        QV_FUZZ_CHECK(db.Count() == 0);
        QV_FUZZ_CHECK(db.Add(40000, 1, fuzz::combOf({1, 2, 3, 4, 5, 6, 7}), true) != nullptr);
        QV_FUZZ_CHECK(dir.read("tirages.dbl.bak") == run.input);
        return 0;
    }
    for (const auto& d : db) QV_FUZZ_CHECK(d.check() == DrawFault::none);
    // Its length holds its draws whole: the header's 86 bytes, then each draw's 28
    // bytes, with or without the padding of its 128-byte record.
    const std::size_t n = static_cast<std::size_t>(db.Count());
    QV_FUZZ_CHECK(n == 0 ? size >= 86 && size <= 128 : size >= n * 128 + 28 && size <= (n + 1) * 128);
    const files::Bytes written = db.fileBytes();
    dir.write("again.dbl", std::string(written.begin(), written.end()));
    dbCombs again;
    fuzz::pointAt(again, dir.path(), "again.dbl");
    again.load();
    QV_FUZZ_CHECK(services.messages.shown.empty());
    QV_FUZZ_CHECK(fuzz::drawsOf(again) == fuzz::drawsOf(db));
    return 0;
}
