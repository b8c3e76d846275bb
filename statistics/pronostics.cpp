/*
 * Owns the prediction rules as heap copies, each with an optional key, and combines their scores.
 * compute checks the rules, scores each one and sums their points into one table, then caches the
 * sum until Add, clear or a load resets the flag. test sets every rule's base draw, ranks the
 * numbers by that sum, puts the base back to the last draw, and records how many of the best
 * numbers each draw of a range holds. The selection list and the start-up step that builds the
 * built-in rules are kept here too.
 */
#include "statistics/pronostics.h"

#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/modMaths.h"
#include "core/platform/numtext.h"

#include <algorithm>

namespace qv {

std::int16_t pronostics::nFound(std::int32_t i) const {
    if (i < 1 || i > maxSearched_) raiseSystemError(kErrSubscript);
    return nFound_[static_cast<std::size_t>(i)];
}

std::int16_t pronostics::Selected(std::int16_t i) const {
    if (i < 1 || i > 49) raiseSystemError(kErrSubscript);
    return selected_[static_cast<std::size_t>(i)];
}

// The negated test also refuses NaN. A number that passes is rounded half to even, then kept in
// 1..49: 0.4 reads number 1, 2.5 reads number 2, and 48.6 reads number 49.
std::int32_t pronostics::nbrPoint(double number) const {
    if (!(number > 0 && number <= 49)) {
        showError(4504, numtext::invariantShort(number));
        return 0;
    }
    // A fractional number is taken as the nearest whole one, as a 16-bit index would.
    const auto i = static_cast<std::size_t>(std::clamp(numtext::roundHalfEven(number), 1.0, 49.0));
    return points_[i];
}

void pronostics::selNbr(std::int16_t n) {
    if (nSelected_ >= 49) return;
    selected_[static_cast<std::size_t>(++nSelected_)] = n;
}

pronostics::Entry pronostics::copyOf(const pronos& rule, const std::string& key) {
    auto copy = std::make_unique<pronos>();
    copy->copySettings(rule);
    return {std::move(copy), key};
}

pronos& pronostics::Add(const pronos& rule, const std::string& key) {
    rules_.push_back(copyOf(rule, key));
    computed_ = false;
    return *rules_.back().rule;
}

pronos& pronostics::Item(std::int32_t index) {
    if (index < 1 || index > Count()) raiseSystemError(kErrSubscript);
    return *rules_[static_cast<std::size_t>(index - 1)].rule;
}

// An empty key never matches, so rules added with "" can be reached only by position. When keys
// are duplicated, the first match is returned.
pronos& pronostics::Item(const std::string& key) {
    for (auto& e : rules_)
        if (!key.empty() && e.key == key) return *e.rule;
    raiseSystemError(kErrSubscript);
}

void pronostics::Remove(std::int32_t index) {
    if (index < 1 || index > Count()) raiseSystemError(kErrSubscript);
    rules_.erase(rules_.begin() + (index - 1));
}

void pronostics::clear() {
    computed_ = false;
    rules_.clear();
}

void pronostics::showError(int code, const std::string& item) {
    const std::string cannot = "Impossible d'initialiser le pronostique numéro " + item + ".\r\n";
    switch (code) {
    case 4501: showErrorBox(4501, cannot + "N n'a pas été défini!!!", MsgIcon::Information); break;
    case 4502: showErrorBox(4502, cannot + "P n'a pas été défini!!!", MsgIcon::Information); break;
    case 4503:
        showErrorBox(4503, cannot + "Le nombre de points à attribuer n'a pas été défini!!!", MsgIcon::Information);
        break;
    case 4504:
        showErrorBox(4504, "Impossible d'accéder au compteur de point du numéro " + item + "!", MsgIcon::Information);
        break;
    default: showErrorBox(code, item, MsgIcon::Information); break;
    }
}

bool pronostics::checkPronos() const {
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const pronos& r = *rules_[i].rule;
        const std::string position = std::to_string(i + 1);
        // N and P are checked only when enabled, and the points always. The first failing rule
        // reports its 1-based position and the check stops there.
        if (r.enableN && r.n <= 0) return showError(4501, position), false;
        if (r.enableP && r.p <= 0) return showError(4502, position), false;
        if (r.nPoint <= 0) return showError(4503, position), false;
    }
    return true;
}

// Every rule must read only draws of the database: its base draw must exist and
// its windows must not reach before the first draw.
bool pronostics::checkWindows() const {
    const std::int32_t count = drawDB().Count();
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const pronos& r = *rules_[i].rule;
        if (r.pronoType < 1 || r.pronoType > 4 || r.windowsInside()) continue;
        std::string why;
        if (count == 0) {
            why = "La base de données ne contient aucun tirage\u00A0!!!";
        } else if (r.baseTir < 1 || r.baseTir > count) {
            why = "Le tirage N° " + std::to_string(r.baseTir) + " n'existe pas dans la base de données (tirages 1 à " +
                  std::to_string(count) + ")\u00A0!!!";
        } else {
            // The reasons are tried in order: an empty database, then a missing base draw, then a
            // window. Types 1 to 3 read N, so a sound N means P is at fault. With base 5 and n 5,
            // the N window would start at draw 0, and the message allows at most 4.
            const bool nFault = r.pronoType <= 3 && !(r.n >= 0 && r.baseTir - r.n >= 1);
            why = std::string(nFault ? "N" : "P") + " dépasse le premier tirage de la base de données\u00A0: au plus " +
                  std::to_string(r.baseTir - 1) + " pour le tirage N° " + std::to_string(r.baseTir) + "\u00A0!!!";
        }
        showErrorBox(4505, "Impossible de calculer le pronostique numéro " + std::to_string(i + 1) + ".\r\n" + why,
                     MsgIcon::Information);
        return false;
    }
    return true;
}

bool pronostics::compute(bool check) {
    // A cached sum is returned without any check. test passes false because it has just run
    // checkPronos itself.
    if (computed_) return true;
    if (check && !checkPronos()) return false;
    if (!checkWindows()) return false;
    points_.fill(0);
    for (auto& e : rules_) {
        // The rule's own result is not read here, because checkWindows has already refused any
        // rule whose windows leave the database.
        e.rule->compute();
        for (std::int16_t x = 1; x <= 49; ++x) points_[static_cast<std::size_t>(x)] += e.rule->nbrPoint(x);
    }
    computed_ = true;
    return true;
}

bool pronostics::test(std::int32_t base, std::int32_t before, std::int32_t after, std::int32_t count) {
    if (!checkPronos()) return false;
    const std::int32_t last = drawDB().Count();
    auto setBase = [&](std::int32_t b) {
        for (auto& e : rules_) e.rule->baseTir = static_cast<std::int16_t>(std::clamp<std::int32_t>(b, -32768, 32767));
    };
    setBase(base);
    // The sum is computed only when it is not already cached. After a failure, every base goes
    // back to the last draw.
    if (!computed_ && !compute(false)) {
        setBase(last);
        return false;
    }
    std::vector<std::int32_t> values(50, 0), idx;
    for (std::size_t x = 1; x <= 49; ++x) values[x] = points_[x];
    modMaths::sortIndex(values, idx, 49);
    const std::int32_t tested = std::clamp<std::int32_t>(count, 0, 49);
    setBase(last);

    // Counted on 64 bits: a base with a count near the 32-bit limit must not wrap.
    const auto first = static_cast<std::int32_t>(
        std::max<std::int64_t>(1, std::int64_t{base} - std::max<std::int32_t>(before, 0)));
    // Negative before and after values count as 0, and the range is cut to the database. For
    // example, base 100, before 5 and after 10 with 105 draws gives draws 95 to 105, so
    // maxSearched is 11 and nFound(1) is draw 95.
    const auto final = static_cast<std::int32_t>(
        std::min<std::int64_t>(last, std::int64_t{base} + std::max<std::int32_t>(after, 0)));
    maxSearched_ = std::max<std::int32_t>(0, final - first + 1);
    nFound_.assign(static_cast<std::size_t>(maxSearched_) + 1, 0);
    for (std::int32_t t = first; t <= final; ++t) {
        const lotoComb& c = drawDB().Item(t).comb();
        std::int16_t found = 0;
        // idx is read from position 49 downward, taking the best-scored numbers first; each one
        // the draw holds adds 1 to the draw's count.
        for (std::int32_t k = 0; k < tested; ++k) found += c.isInside(static_cast<std::int16_t>(idx[static_cast<std::size_t>(49 - k)]), 1);
        nFound_[static_cast<std::size_t>(t - first + 1)] = found;
    }
    return true;
}

pronostics& curPronostics() {
    static pronostics collection;
    return collection;
}

void modMain::initPronos() {
    struct BuiltIn {
        const char* label;
        bool enableN, enableP;
        std::int32_t type;
    };
    static const BuiltIn kRules[] = {
        {"Le numéro est sorti au cours de N derniers tirages, mais pas dans les P derniers précédents", true, true, 1},
        {"Le numéro n'est pas sorti depuis plus de N tirages", true, false, 2},
        {"Le numéro appartient à un couple qui n'est pas sorti depuis N tirages", true, false, 3},
        {"Le numéro est sorti moins de N fois au cours de P derniers tirages", true, true, 4}};
    pronostics& c = curPronostics();
    c.clear();
    pronos rule;
    // One rule object is reused and only its label, flags and type are set, so n, p and the points
    // stay 0. checkPronos refuses these rules until those values are filled in.
    for (const auto& b : kRules) {
        rule.label = b.label;
        rule.enableN = b.enableN;
        rule.enableP = b.enableP;
        rule.pronoType = b.type;
        c.Add(rule, "");
    }
}

}  // namespace qv
