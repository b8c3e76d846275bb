// Prediction sets ".pro". A refused file leaves the rules as they were; an accepted
// one can always be saved, and loads back the same rules.
#include "statistics/pronostics.h"
#include "support/fuzzSupport.h"

#include <tuple>
#include <vector>

namespace {

auto rulesOf(const qv::pronostics& c) {
    std::vector<std::tuple<std::string, std::int16_t, std::int16_t, std::int32_t, std::int32_t, bool, bool>> out;
    for (const qv::pronos& r : c) out.emplace_back(r.label, r.n, r.p, r.nPoint, r.pronoType, r.enableN, r.enableP);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "regles.pro");
    const auto& dir = run.dir;

    pronostics set;
    pronos rule;
    rule.label = "avant";
    rule.n = 3;
    rule.pronoType = 2;
    rule.enableN = true;
    set.Add(rule, "");
    const auto before = rulesOf(set);
    if (!set.load(run.path)) {
        QV_FUZZ_CHECK(rulesOf(set) == before);
        QV_FUZZ_CHECK(!run.services.messages.shown.empty());  // the refusal is reported
        return 0;
    }
    QV_FUZZ_CHECK(set.save(dir.file("again.pro")));
    pronostics again;
    QV_FUZZ_CHECK(again.load(dir.file("again.pro")));
    QV_FUZZ_CHECK(rulesOf(again) == rulesOf(set));
    return 0;
}
