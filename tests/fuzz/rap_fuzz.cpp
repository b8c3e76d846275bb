// Payout tables ".rap". Reading never changes the file; a refused file leaves the
// payouts as they were; an accepted one saves and reads back bit for bit.
#include "core/payout/rapport.h"
#include "support/fuzzSupport.h"

#include <cstring>

namespace {

bool samePayouts(const qv::rapport& a, const qv::rapport& b) {
    for (std::int16_t i = 0; i < qv::rapport::kRanks; ++i) {
        const float x = a.Value(i), y = b.Value(i);
        if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "table.rap");
    const auto& dir = run.dir;

    rapport table, before;
    for (std::int16_t i = 0; i < rapport::kRanks; ++i) {
        table.setValue(i, 1.5f * static_cast<float>(i + 1));
        before.setValue(i, 1.5f * static_cast<float>(i + 1));
    }
    const bool read = table.readFile(run.path);
    QV_FUZZ_CHECK(dir.read("table.rap") == run.input);
    if (!read) {
        QV_FUZZ_CHECK(samePayouts(table, before));
        QV_FUZZ_CHECK(!run.services.messages.shown.empty());  // the refusal is reported
        return 0;
    }
    QV_FUZZ_CHECK(table.save(dir.file("again.rap")));
    rapport again;
    QV_FUZZ_CHECK(again.readFile(dir.file("again.rap")));
    QV_FUZZ_CHECK(samePayouts(again, table));
    return 0;
}
