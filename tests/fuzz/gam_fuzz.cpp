// User game definitions ".gam". A refused file leaves the definition's label, counts
// and grids as they were; an accepted one saves, under its own name only, and loads
// back the same definition.
#include "games/gameDef.h"
#include "support/fuzzSupport.h"

#include <memory>
#include <tuple>

namespace {

auto contentOf(const qv::gameDef& d) {
    return std::make_tuple(d.label(), d.nCond(), d.nFixed(), d.nSelect(), d.nWin(), d.nComb(),
                           qv::fuzz::gridsOf(d.grids()));
}

void openAs(qv::gameDef& d, const std::string& name) {
    d.setFile(std::make_shared<qv::xFile>());
    d.file()->setName(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "rgame-0.gam");
    const auto& dir = run.dir;
    dir.write("tirages.dbl", "garde");  // no save of a definition may touch another file

    gameDef def;
    def.setLabel("avant");
    def.setNSelect(12);
    def.setNWin(4);
    def.setNCond(4);
    def.addStrComb("01 / 02 / 03 / 04 / 05 / 06");
    const auto before = contentOf(def);
    openAs(def, "rgame-0.gam");
    if (!def.load()) {
        QV_FUZZ_CHECK(contentOf(def) == before);
        QV_FUZZ_CHECK(!run.services.messages.shown.empty());  // the refusal is reported
        return 0;
    }
    for (const auto& g : def.grids()) {
        std::uint64_t seen = 0;
        for (int k = 1; k <= 6; ++k) {
            QV_FUZZ_CHECK(g.num(k) >= 1 && g.num(k) <= def.nSelect() && (seen >> g.num(k) & 1) == 0);
            seen |= std::uint64_t{1} << g.num(k);
        }
    }
    QV_FUZZ_CHECK(def.save(-1, -1));
    QV_FUZZ_CHECK(dir.read("tirages.dbl") == "garde");
    gameDef again;
    openAs(again, def.file()->name());
    QV_FUZZ_CHECK(again.load());
    QV_FUZZ_CHECK(contentOf(again) == contentOf(def));
    return 0;
}
