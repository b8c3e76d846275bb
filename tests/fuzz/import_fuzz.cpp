// The import of an operator's results file into a database of two draws. A refused
// file changes neither the draws nor "tirages.dbl"; an accepted one leaves real draws
// in strictly ascending order, one per day and draw of the day, as written to the file.
#include "core/draws/dbCombs.h"
#include "support/fuzzSupport.h"

#include <vector>

namespace {

using DrawKey = std::tuple<double, std::int16_t, std::array<std::int16_t, 7>>;

std::vector<DrawKey> drawsOf(const qv::dbCombs& db) {
    std::vector<DrawKey> out;
    for (const auto& d : db) {
        std::array<std::int16_t, 7> n{};
        for (int k = 1; k <= 6; ++k) n[static_cast<std::size_t>(k - 1)] = d.comb().num(k);
        n[6] = d.comb().compl_;
        out.emplace_back(d.day, d.id, n);
    }
    return out;
}

qv::lotoComb combOf(std::initializer_list<std::int16_t> seven) {
    qv::lotoComb c;
    int k = 1;
    for (auto n : seven) {
        if (k <= 6) c.setNum(k, n);
        else c.compl_ = n;
        ++k;
    }
    c.updateSums();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto& dir = fuzz::folder();
    test::FakeServices services;
    dbCombs db;
    db.dbFile().setPath(dir.path());
    db.dbFile().setName("tirages.dbl");
    db.load();
    db.Add(39000, 1, combOf({1, 2, 3, 4, 5, 6, 7}), true);
    db.Add(38000, 2, combOf({10, 20, 30, 40, 45, 49, 11}), true);
    const auto before = drawsOf(db);
    const std::string fileBefore = dir.read("tirages.dbl");

    const std::string path = dir.write("resultats.txt", fuzz::bytesOf(data, size));
    if (!db.importFdjPath(path)) {
        QV_FUZZ_CHECK(drawsOf(db) == before);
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
    again.dbFile().setPath(dir.path());
    again.dbFile().setName("tirages.dbl");
    again.load();
    QV_FUZZ_CHECK(drawsOf(again) == drawsOf(db));
    return 0;
}
