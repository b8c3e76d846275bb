// Import of the lottery operator's results file into the draw database.
#include "core/draws/dbCombs.h"
#include "core/draws/fdjLineReader.h"
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/outOfCalendar.h"
#include "core/platform/blanks.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>

namespace qv {
namespace {

constexpr std::array<const char*, 10> kColumnNames = {
    "",      "BOULE1",         "BOULE2",         "BOULE3",     "BOULE4", "BOULE5", "BOULE6",
    "BOULE_COMPLEMENTAIRE", "DATE_DE_TIRAGE", "1ER_OU_2EME_TIRAGE",
};

void showError(const std::string& detail) {
    showErrorBox(2701,
                 "Impossible de mettre à jour la base de données.\r\nLe fichier n'est pas reconnu!!!\r\n" +
                     (detail.empty() ? std::string() : detail + "\r\n") + "Veuillez contacter le support technique.",
                 MsgIcon::Information);
}

// Why the line is no draw; a real day outside the calendar is said as the date dialog says it.
std::string faultText(DrawFault fault, const dbComb& draw) {
    const auto year = [](double serial) { return oledate::toCivil(serial).year; };
    switch (fault) {
    case DrawFault::missingField: return "il manque des champs.";
    case DrawFault::badValue: return "une valeur n'est pas un nombre valide.";
    case DrawFault::badDate: return "la date n'est pas une date réelle écrite sur huit chiffres (AAAAMMJJ).";
    case DrawFault::outOfCalendar:
        return yearOutOfCalendar(year(draw.day), year(dbComb::kFirstDay), year(dbComb::kLastDay));
    case DrawFault::badNumbers: return "les numéros ne sont pas sept numéros différents de 1 à 49.";
    case DrawFault::badDrawOfDay: return "le tirage du jour n'est ni 1 ni 2.";
    default: return {};
    }
}

constexpr std::size_t kMaxImportBytes = std::size_t{64} << 20;

bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool cancelled(const ProgressDialog& dialog) { return numtext::leadingNumber(dialog.cancelMark()) == 1; }

}  // namespace

void dbCombs::readFdjHeader(std::string_view line, FdjColumns& col, int n) {
    for (int k = 1; k <= n && k < static_cast<int>(col.size()); ++k) col[static_cast<std::size_t>(k)] = 0;
    std::int16_t position = 0;
    auto take = [&](std::string_view name) {
        ++position;
        std::string upper(trimBlanks(name));
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (std::size_t k = 1; k < kColumnNames.size(); ++k)
            if (upper == kColumnNames[k]) col[k] = position;
    };
    for (auto semi = line.find(';'); semi != std::string_view::npos; semi = line.find(';')) {
        take(line.substr(0, semi));
        line.remove_prefix(semi + 1);
    }
    take(line);
}

bool dbCombs::ImportFdjFile() {
    const std::string path = modFileSelector::openFileDialog("Fichier texte de la française des jeux (*.*)|*.*",
                                                             "Importation d'un fichier texte de la française des jeux");
    if (path.empty()) return false;
    return importFdjPath(path);
}

bool dbCombs::importFdjPath(const std::string& path) {
    const Change change(*this);
    try {
        return importFdj(path, change.before());
    } catch (const std::bad_alloc&) {
        restore(change.before());  // the draws of before the import; the file was not written
        throw;
    }
}

bool dbCombs::importFdj(const std::string& path, const Snapshot& before) {
    // The operator's whole history (some thousands of draws of a few hundred
    // characters each) is a few megabytes; a file past the bound is refused unread.
    files::ReadFile source(path);
    if (source.isOpen() && source.size() > kMaxImportBytes) {
        showError("Le fichier dépasse " + std::to_string(kMaxImportBytes >> 20) + " Mo.");
        return false;
    }
    const auto bytes = source.read(0, kMaxImportBytes);
    if (!bytes) {
        showReadFailure(path, source.fault(), "");
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // A file saved by a text editor as UTF-8 may start with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto dialog = progress().open();
    // Every way out but a written database closes the dialog and puts the draws back.
    auto giveUp = [&](const std::string* error) {
        dialog.reset();
        restore(before);
        if (error) showError(*error);
        return false;
    };
    dialog->setCaption("Importation de combinaisons");
    dialog->setInfo("Importation en cours...");
    dialog->setBarVisible(ProgressBarId::Inner, false);
    dialog->setBarVisible(ProgressBarId::Main, true);
    dialog->setCancelMark(" 0");

    // First pass: the lines after the header, counted for the bar (only counted: a
    // file of short lines would need far more memory for a list of them than itself).
    std::int32_t n = 0;
    for (FdjLineReader counter(text); !counter.atEnd(); counter.next()) ++n;
    n = std::max(n - 1, 0);
    dialog->setBarRange(ProgressBarId::Main, 1, std::max(n, 2));

    // Second pass: the columns, then one draw a line.
    FdjLineReader reader(text);
    const std::string_view header = reader.atEnd() ? std::string_view() : reader.next();
    FdjColumns col{};
    readFdjHeader(header, col, 9);
    for (std::size_t k = 1; k < col.size(); ++k) {
        if (col[k] != 0) continue;
        const std::string error = std::string("Colonne manquante : ") + kColumnNames[k] + ".";
        return giveUp(&error);
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::string_view line = reader.next();
        if (!isBlankLine(line)) {
            dbComb draw;
            DrawFault fault = draw.fromString(line, col);
            if (fault == DrawFault::none) fault = draw.check();
            if (fault != DrawFault::none) {
                const std::string error = "Ligne " + std::to_string(i + 1) + " : " + faultText(fault, draw);
                return giveUp(&error);
            }
            append(draw);
        }
        events().processEvents();
        if (cancelled(*dialog)) return giveUp(nullptr);
        dialog->setBarValue(ProgressBarId::Main, i);
    }
    sort();

    // Second phase: of the draws of one day and draw of the day (their times of day
    // aside, as the sort has them side by side), the one the sort put first stays. One
    // pass moves the survivors up in place.
    dialog->setInfo("elimination des doublons...");
    dialog->setBarVisible(ProgressBarId::Inner, false);
    dialog->setBarRange(ProgressBarId::Main, 1, std::max(Count(), 2));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < draws_.size(); ++i) {
        if (kept == 0 || draws_[kept - 1]->time() != draws_[i]->time())
            std::swap(draws_[kept++], draws_[i]);
        events().processEvents();
        if (cancelled(*dialog)) return giveUp(nullptr);
        dialog->setBarValue(ProgressBarId::Main, static_cast<double>(i + 1));
    }
    draws_.resize(kept);
    dialog.reset();
    if (!save(true)) {
        restore(before);
        return false;
    }
    return true;
}

}  // namespace qv
