// The draw database "tirages.dbl". Loading never changes the file; a refused file
// leaves no draw and is kept as ".bak" before the next write; an accepted one holds
// only real draws and writes back to a file that loads the same draws.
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

void pointAt(qv::dbCombs& db, const std::string& folder, const std::string& name) {
    db.dbFile().setPath(folder);
    db.dbFile().setName(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto& dir = fuzz::folder();
    test::FakeServices services;
    const std::string input = fuzz::bytesOf(data, size);
    dir.write("tirages.dbl", input);

    dbCombs db;
    pointAt(db, dir.path(), "tirages.dbl");
    db.load();
    QV_FUZZ_CHECK(dir.read("tirages.dbl") == input);
    if (!services.messages.shown.empty()) {
        QV_FUZZ_CHECK(db.Count() == 0);
        lotoComb comb;
        for (int i = 1; i <= 6; ++i) comb.setNum(i, static_cast<std::int16_t>(i));
        comb.compl_ = 7;
        comb.updateSums();
        QV_FUZZ_CHECK(db.Add(40000, 1, comb, true) != nullptr);
        QV_FUZZ_CHECK(dir.read("tirages.dbl.bak") == input);
        return 0;
    }
    for (const auto& d : db) QV_FUZZ_CHECK(d.check() == DrawFault::none);
    const files::Bytes written = db.fileBytes();
    dir.write("again.dbl", std::string(written.begin(), written.end()));
    dbCombs again;
    pointAt(again, dir.path(), "again.dbl");
    again.load();
    QV_FUZZ_CHECK(services.messages.shown.empty());
    QV_FUZZ_CHECK(drawsOf(again) == drawsOf(db));
    return 0;
}
