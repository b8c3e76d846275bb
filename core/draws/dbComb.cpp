#include "core/draws/dbComb.h"

#include "core/platform/blanks.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/selector.h"
#include "core/services/services.h"

#include <cmath>
#include <vector>

namespace qv {
namespace {

// Cuts a line at each ";": a last ";" adds no empty field, two in a row give one.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    for (auto semi = line.find(';'); semi != std::string_view::npos; semi = line.find(';')) {
        fields.push_back(line.substr(0, semi));
        line.remove_prefix(semi + 1);
    }
    if (!line.empty()) fields.push_back(line);
}

}  // namespace

std::int16_t dbComb::countPair(std::int16_t withCompl) const {
    std::int16_t count = 0;
    for (int i = 1; i <= 6; ++i)
        if ((comb_.num(i) & 1) == 0) ++count;
    if (withCompl == 1 && (comb_.compl_ & 1) == 0) ++count;
    return count;
}

DrawFault dbComb::fromString(std::string_view line, const FdjColumns& col) {
    thread_local std::vector<std::string_view> fields;
    splitFields(trimBlanks(line), fields);
    auto field = [&](int k) -> const std::string_view* {
        const int position = col[static_cast<std::size_t>(k)];
        if (position < 1 || static_cast<std::size_t>(position) > fields.size()) return nullptr;
        return &fields[static_cast<std::size_t>(position - 1)];
    };
    std::array<std::int16_t, 10> values{};
    for (int k : {1, 2, 3, 4, 5, 6, 7, 9}) {
        const auto* f = field(k);
        if (!f) return DrawFault::missingField;
        const auto value = numtext::toInt16(numtext::leadingNumber(*f));
        if (!value) return DrawFault::badValue;
        values[static_cast<std::size_t>(k)] = *value;
    }
    const auto* dateField = field(8);
    if (!dateField) return DrawFault::missingField;
    // Any real day is read, so that one outside the calendar is refused as such (check()).
    const auto date = oledate::readYyyymmdd(trimBlanks(*dateField));
    if (!date) return DrawFault::badDate;

    for (int k = 1; k <= 6; ++k) comb_.setNum(k, values[static_cast<std::size_t>(k)]);
    comb_.compl_ = values[7];
    day = oledate::fromCivil(*date);
    id = values[9];
    comb_.updateSums();
    return DrawFault::none;
}

DrawFault dbComb::check() const {
    std::array<bool, 50> seen{};
    for (int k = 1; k <= 7; ++k) {
        const int n = k <= 6 ? comb_.num(k) : comb_.compl_;
        if (n < 1 || n > 49 || seen[static_cast<std::size_t>(n)]) return DrawFault::badNumbers;
        seen[static_cast<std::size_t>(n)] = true;
    }
    if (id != 1 && id != 2) return DrawFault::badDrawOfDay;
    // A day the date dialog can give, whatever its time of day; not a number or an
    // infinity is no date.
    if (!std::isfinite(day)) return DrawFault::badDate;
    const double whole = oledate::dayOf(day);
    if (whole < kFirstDay || whole > kLastDay) return DrawFault::outOfCalendar;
    return DrawFault::none;
}

bool dbComb::modify() {
    selector picker;
    picker.setSelect(7, 7);
    std::vector<std::int16_t> previous;
    for (int i = 1; i <= 6; ++i) previous.push_back(comb_.num(i));
    previous.push_back(comb_.compl_);
    picker.setPrevSelect(7, previous);
    picker.selectNbr();
    if (picker.nSelectedNbr() == 0) return false;

    // The date dialog starts on the draw's own date so that fixing a number never
    // moves the draw by accident; closing it without a date changes nothing.
    const auto when = datePrompt().selectDate(DrawDate{day, id});
    if (!when) return false;
    const lotoComb corrected = drawnComb(picker);
    // Confirmed as it stood (the same numbers in the same order, day and draw of the
    // day), the correction changes nothing, as one given up.
    if (corrected == comb_ && DrawTime::of(when->date, when->drawOfDay) == time()) return false;
    day = oledate::dayOf(when->date);
    id = when->drawOfDay;
    comb_ = corrected;
    return true;
}

lotoComb drawnComb(const selector& picker) {
    lotoComb comb;
    for (int i = 1; i <= 6; ++i) comb.setNum(i, picker.selectedNbr(static_cast<std::int16_t>(i)));
    comb.compl_ = picker.selectedNbr(7);
    comb.updateSums();
    return comb;
}

}  // namespace qv
