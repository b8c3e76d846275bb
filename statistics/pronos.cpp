/*
 * Scores one prediction rule and keeps it as a text record. compute clears the 49 counters, checks
 * through windowsInside that the windows its type reads lie inside the draw database, then runs
 * the one scoring method of that type, which gives nPoint to each number meeting the condition;
 * nbrPoint reads the result. unpaddedRecord writes the keys in the order fromString expects them,
 * toString pads that text to the file's record width, and both report their errors through
 * showError.
 */
#include "statistics/pronos.h"

#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/modMaths.h"
#include "core/platform/blanks.h"
#include "core/platform/cp1252.h"
#include "core/platform/numtext.h"
#include "core/services/services.h"
#include "games/workTables.h"
#include "statistics/drawNumbers.h"

namespace qv {
namespace {

// A number read from a record: its leading number rounded half to even; a value
// that does not fit is taken as 0 (the rule then scores nothing).
template <typename T>
T recordNumber(const std::string& text) {
    const double v = numtext::leadingNumber(text);
    if constexpr (sizeof(T) == 2) return numtext::toInt16(v).value_or(0);
    else return numtext::toInt32(v).value_or(0);
}

}  // namespace

void showUnreadablePrediction(const std::string& item) {
    showErrorBox(4553, "Lecture du fichier de pronostique impossible!\r\n" + item + " est manquant.",
                 MsgIcon::Critical);
}

std::int32_t pronos::nbrPoint(std::int16_t i) const {
    // The counters are indexed by the number itself, so 1..49 map straight to their slots and slot
    // 0 stays unused.
    if (i >= 1 && i <= 49) return points_[static_cast<std::size_t>(i)];
    showError(4551, std::to_string(i));
    return 0;
}

void pronos::copySettings(const pronos& other) {
    label = other.label;
    n = other.n;
    p = other.p;
    nPoint = other.nPoint;
    pronoType = other.pronoType;
    enableN = other.enableN;
    enableP = other.enableP;
}

std::string pronos::unpaddedRecord() const {
    // The keys come in the order fromString looks for them, and the two flags come last, because
    // fromString searches for them only in the text left after the type's value.
    return "#LABEL#" + label + "#N#" + numtext::padded(n, 6) + "#P#" + numtext::padded(p, 6) + "#POINTS#" +
           numtext::padded(nPoint, 6) + "#TYPE#" + numtext::padded(pronoType, 2) +
           (enableN ? "#ENABLE_N#" : "#DISABLE_N#") + (enableP ? "#ENABLE_P#" : "#DISABLE_P#");
}

bool pronos::fitsRecord(std::int16_t width) const {
    // The record is written one byte a character: its width counts characters.
    return width >= 0 && cp1252::charCount(unpaddedRecord()) <= static_cast<std::size_t>(width);
}

std::string pronos::toString(std::int16_t width) const {
    if (!fitsRecord(width)) {
        showError(4552, "");
        return {};
    }
    const std::string s = unpaddedRecord();
    // Padding is counted in characters, not UTF-8 bytes, because the file stores one byte a
    // character: a label with one "é" is two UTF-8 bytes but one character. fitsRecord has already
    // ensured the subtraction stays at zero or above.
    return s + std::string(static_cast<std::size_t>(width) - cp1252::charCount(s), ' ');
}

bool pronos::fromString(const std::string& record) {
    struct Field {
        const char* key;
        const char* keyItem;
        const char* valueItem;
    };
    static const Field kFields[] = {{"#LABEL#", "Clef Libellé", "Libellé"},
                                    {"#N#", "Clef N", "N"},
                                    {"#P#", "Clef P", "P"},
                                    {"#POINTS#", "Clef points attribués", "points attribués"},
                                    {"#TYPE#", "Clef Type", "Type"}};
    std::string s = std::string(trimBlanks(record));
    // Each key is searched for only in the text after the previous value, so the five keys must
    // appear in this order; a key placed earlier is reported missing.
    for (std::size_t f = 0; f < std::size(kFields); ++f) {
        const std::string key = kFields[f].key;
        const auto at = s.find(key);
        if (at == std::string::npos) {
            showError(4553, kFields[f].keyItem);
            return false;
        }
        s = s.substr(at + key.size());
        // A value runs to the next "#", so it cannot hold one. For "#LABEL# Rule #N# 5 ..." the
        // label is "Rule" and the text kept is "#N# 5 ...", its leading "#" left for the next key
        // to match.
        const auto close = s.find('#');
        if (close == std::string::npos) {
            showError(4553, kFields[f].valueItem);
            return false;
        }
        const std::string value = std::string(trimBlanks(s.substr(0, close)));
        s = s.substr(close);
        switch (f) {
        case 0: label = value; break;
        case 1: n = recordNumber<std::int16_t>(value); break;
        case 2: p = recordNumber<std::int16_t>(value); break;
        case 3: nPoint = recordNumber<std::int32_t>(value); break;
        default: pronoType = recordNumber<std::int16_t>(value); break;
        }
    }
    // A flag is set only when its enabling key follows the type. "#DISABLE_N#" does not contain
    // "#ENABLE_N#" because of the "S" in front of "ENABLE", and a record with neither key gives
    // false.
    enableN = s.find("#ENABLE_N#") != std::string::npos;
    enableP = s.find("#ENABLE_P#") != std::string::npos;
    return true;
}

void pronos::showError(int code, const std::string& item) {
    switch (code) {
    case 4551: showErrorBox(4551, "Accès au compteur du numéro " + item + " impossible!", MsgIcon::Information); break;
    case 4552:
        showErrorBox(4552,
                     "Impossible de sauvegarder de pronostique.\r\nChaine trop longue!\r\nContactez le support "
                     "technique!",
                     MsgIcon::Critical);
        break;
    default: showUnreadablePrediction(item); break;
    }
}

bool pronos::windowsInside() const {
    const std::int32_t count = drawDB().Count();
    if (baseTir < 1 || baseTir > count) return false;
    // Type 4 uses n only as a count, so n is not checked for it. With baseTir 10, n 9 starts the
    // window at draw 1 and passes; n 10 would start it at draw 0 and fails.
    const bool readsN = pronoType >= 1 && pronoType <= 3;
    const bool readsP = pronoType == 1 || pronoType == 4;
    return (!readsN || (n >= 0 && baseTir - n >= 1)) && (!readsP || (p >= 0 && baseTir - p >= 1));
}

bool pronos::compute() {
    // Returning before the fill keeps the previous points for an unknown type. The fill comes
    // before the window check, so a rule whose windows fail ends with every counter at 0.
    if (pronoType < 1 || pronoType > 4) return true;
    points_.fill(0);
    if (!windowsInside()) return false;
    switch (pronoType) {
    case 1: computeOutNotRecent(); break;
    case 2: computeNotOut(); break;
    case 3: computePairNotOut(); break;
    default: computeRarelyOut(); break;
    }
    return true;
}

void pronos::computeOutNotRecent() {
    std::array<int, 50> mark{};
    auto markWindow = [&](int from, int value) {
        for (std::int32_t t = from; t <= baseTir; ++t)
            modStats::forEachHeld(modStats::drawAt(t), 1, [&](int x) { mark[static_cast<std::size_t>(x)] = value; });
    };
    // The P marks overwrite the N marks, so only numbers drawn in the N window but in no draw of
    // the P window keep 1. With n 10 and p 3, a number drawn at baseTir - 7 and never since
    // scores; when p >= n, no number can score.
    markWindow(baseTir - n, 1);
    markWindow(baseTir - p, 2);
    for (int x = 1; x <= 49; ++x)
        if (mark[static_cast<std::size_t>(x)] == 1) points_[static_cast<std::size_t>(x)] = nPoint;
}

void pronos::computeNotOut() {
    std::array<bool, 50> mark{};
    for (std::int32_t t = baseTir - n; t <= baseTir; ++t)
        modStats::forEachHeld(modStats::drawAt(t), 1, [&](int x) { mark[static_cast<std::size_t>(x)] = true; });
    for (int x = 1; x <= 49; ++x)
        if (!mark[static_cast<std::size_t>(x)]) points_[static_cast<std::size_t>(x)] = nPoint;
}

void pronos::computePairNotOut() {
    const std::int32_t pairs = modMaths::Cnk(2, 49);
    auto dialog = progress().open();
    dialog->setInfo("Calcul des pronostiques");
    dialog->setBarVisible(ProgressBarId::Inner, false);
    dialog->setBarVisible(ProgressBarId::Main, true);
    dialog->setBarRange(ProgressBarId::Main, 1, pairs);
    dialog->setBarValue(ProgressBarId::Main, 1);
    dialog->setCancelMark("0");
    std::array<bool, 50> mark{};
    const auto& list = modGame::pairList();
    for (std::int32_t k = 1; k <= pairs && k < static_cast<std::int32_t>(list.size()); ++k) {
        dialog->setBarValue(ProgressBarId::Main, k);
        const auto a = list[static_cast<std::size_t>(k)].first, b = list[static_cast<std::size_t>(k)].second;
        for (std::int32_t t = baseTir - n; t <= baseTir; ++t) {
            const lotoComb& c = drawDB().Item(t).comb();
            // A pair drawn together in any draw of the window marks both its numbers, and the scan
            // of draws stops there. A number scores only when no pair containing it was marked.
            if (c.isInside(a, 1) && c.isInside(b, 1)) {
                mark[static_cast<std::size_t>(a)] = mark[static_cast<std::size_t>(b)] = true;
                break;
            }
        }
        events().processEvents();
    }
    dialog.reset();
    for (int x = 1; x <= 49; ++x)
        if (!mark[static_cast<std::size_t>(x)]) points_[static_cast<std::size_t>(x)] = nPoint;
}

void pronos::computeRarelyOut() {
    std::array<std::int32_t, 50> count{};
    for (std::int32_t t = baseTir - p; t <= baseTir; ++t) {
        const lotoComb& c = drawDB().Item(t).comb();
        int hits = 0;
        for (std::int16_t x = 1; x <= 49 && hits < 7; ++x)
            if (c.isInside(x, 1)) {
                ++count[static_cast<std::size_t>(x)];
                ++hits;
            }
    }
    for (int x = 1; x <= 49; ++x)
        if (count[static_cast<std::size_t>(x)] <= n) points_[static_cast<std::size_t>(x)] = nPoint;
}

}  // namespace qv
