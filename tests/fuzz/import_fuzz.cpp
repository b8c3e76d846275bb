// The import of an operator's results file into a database of four draws, two of them
// held with a time of day (6:00 on 10/10/2006, and on 29/12/1899, a serial counting its
// days backwards and its time forwards). A refused file changes neither the draws nor
// "tirages.dbl"; an accepted one leaves real draws in strictly ascending order, one per
// day and draw of the day whatever its time, as written to the file.
#include "core/draws/dbCombs.h"
#include "support/fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto& dir = fuzz::folder();
    test::FakeServices services;
    dbCombs db;
    fuzz::pointAt(db, dir.path(), "tirages.dbl");
    db.load();
    db.Add(39000, 1, fuzz::combOf({1, 2, 3, 4, 5, 6, 7}), true);
    db.Add(38000, 2, fuzz::combOf({10, 20, 30, 40, 45, 49, 11}), true);
    db.Add(39000.25, 2, fuzz::combOf({8, 9, 10, 11, 12, 13, 14}), true);
    db.Add(-1.25, 1, fuzz::combOf({15, 16, 17, 18, 19, 20, 21}), true);
    const auto before = fuzz::drawsOf(db);
    const std::string fileBefore = dir.read("tirages.dbl");

    const std::string path = dir.write("resultats.txt", fuzz::bytesOf(data, size));
    services.messages.shown.clear();
    if (!db.importFdjPath(path)) {
        QV_FUZZ_CHECK(!services.messages.shown.empty());  // the refusal is reported
        QV_FUZZ_CHECK(fuzz::drawsOf(db) == before);
        QV_FUZZ_CHECK(dir.read("tirages.dbl") == fileBefore);
        return 0;
    }
    const dbComb* previous = nullptr;
    for (const auto& d : db) {
        QV_FUZZ_CHECK(d.check() == DrawFault::none);
        QV_FUZZ_CHECK(!previous || d.isGreater(*previous));
        previous = &d;
    }
    dbCombs again;
    fuzz::pointAt(again, dir.path(), "tirages.dbl");
    again.load();
    QV_FUZZ_CHECK(fuzz::drawsOf(again) == fuzz::drawsOf(db));
    return 0;
}
