// A date typed or pasted in the date dialog (typedDate). Whatever the text, it reads
// as a real day or as none; what it reads as and what it holds as typed agree; every
// separator, and every run of them, reads as a single "/" does. The day a text may
// still become begins with the text and is one, the text itself when it is one; when
// it has none, no character typed after it gives it one, so that nothing typed after
// it ever makes it a day.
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

// The years of the days a text may become.
struct Years {
    int first, last;
};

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
        // Every year read() reads, then those of the date dialog's calendar.
        for (const Years years : {Years{100, 9999}, Years{1753, 9999}}) {
            const auto mayBecome = [&](std::string_view typed) {
                return typedDate::aDayItMayBecome(typed, shown, years.first, years.last);
            };
            const auto day = mayBecome(text);
            QV_FUZZ_CHECK(day.has_value() == mayBecome(withSlashes(text)).has_value());
            if (day) {
                const auto read = typedDate::read(*day, shown);
                QV_FUZZ_CHECK(day->starts_with(text));
                QV_FUZZ_CHECK(read && read->year >= years.first && read->year <= years.last);
                if (date && date->year >= years.first) QV_FUZZ_CHECK(*day == text);
            } else {
                for (const char next : std::string_view("0123456789/"))
                    QV_FUZZ_CHECK(!mayBecome(std::string(text) + next));
            }
        }
    }
    return 0;
}
