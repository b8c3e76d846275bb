// A date typed or pasted in the date dialog (typedDate). Whatever the text, it reads
// as a real day or as none; what it reads as and what it holds as typed agree; every
// separator, and every run of them, reads as a single "/" does; a text written whole
// becomes no date with a digit more.
#include "core/platform/typedDate.h"
#include "support/fuzzSupport.h"

#include <string>

namespace {

// The text with each run of separators made one "/".
std::string withSlashes(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (!qv::typedDate::isSeparator(c)) out += c;
        else if (out.empty() || out.back() != '/') out += '/';
    }
    return out;
}

bool same(const std::optional<qv::oledate::CivilDate>& a, const std::optional<qv::oledate::CivilDate>& b) {
    if (!a || !b) return !a && !b;
    return a->year == b->year && a->month == b->month && a->day == b->day;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const oledate::CivilDate shown : {oledate::CivilDate{1976, 6, 1}, oledate::CivilDate{2008, 10, 18}}) {
        const auto date = typedDate::read(text, shown);
        const auto asTyped = typedDate::readAsTyped(text, shown);
        if (date) {
            QV_FUZZ_CHECK(oledate::isValid(date->year, date->month, date->day));
            QV_FUZZ_CHECK(same(date, asTyped));
        }
        QV_FUZZ_CHECK(same(asTyped, typedDate::readAsTyped(withSlashes(text), shown)));
        if (typedDate::isWhole(text)) {
            for (char digit = '0'; digit <= '9'; ++digit)
                QV_FUZZ_CHECK(!typedDate::readAsTyped(std::string(text) + digit, shown));
        }
    }
    QV_FUZZ_CHECK(typedDate::isWhole(text) == typedDate::isWhole(withSlashes(text)));
    return 0;
}
