// Eliminator sets ".elm". A refused file leaves the eight eliminators as they were;
// an accepted one saves and loads back the same labels, values, ranges, states and
// list flags.
#include "games/eliminators.h"
#include "support/fuzzSupport.h"

#include <tuple>
#include <vector>

namespace {

auto contentOf(const qv::eliminators& set) {
    std::vector<std::tuple<std::string, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                           std::array<std::int16_t, 49>>>
        out;
    for (const auto& e : set) out.emplace_back(e.label, e.Value, e.ValMin, e.ValMax, e.status, e.flags());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "filtres.elm");
    const auto& dir = run.dir;

    eliminators set;
    set.init();
    set.Item(8).setEliminNbr(7, -1);
    const auto before = contentOf(set);
    if (!set.loadFile(run.path)) {
        QV_FUZZ_CHECK(contentOf(set) == before);
        QV_FUZZ_CHECK(!run.services.messages.shown.empty());  // the refusal is reported
        return 0;
    }
    QV_FUZZ_CHECK(set.saveFile(dir.file("again.elm")));
    eliminators again;
    again.init();
    QV_FUZZ_CHECK(again.loadFile(dir.file("again.elm")));
    QV_FUZZ_CHECK(contentOf(again) == contentOf(set));
    return 0;
}
