// The content of the statistics printout and text export, shared by both.
#include "statistics/statReport.h"

#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "games/workTables.h"

#include <algorithm>

namespace qv::modStats {
namespace {

// Pads a number to two characters with numtext::padded so that number columns line up.
std::string two(long long x) { return numtext::padded(x, 2); }
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The position is 1-based. Positions outside the stored choice give 0.
std::int16_t chosenAt(const StatRun& run, std::size_t i) {
    return i >= 1 && i <= run.chosen.size() ? run.chosen[i - 1] : 0;
}

// The date is looked up in the database when the report is built, not when the computation ran.
std::string drawRef(std::int32_t position) {
    // Draws deleted since the computation leave their position without a date.
    if (position < 1 || position > drawDB().Count()) return std::to_string(position) + " () ";
    const dbComb& d = drawDB().Item(position);
    return std::to_string(position) + " (" + oledate::shortDate(d.day) + " - " + std::to_string(d.id) + ") ";
}

// The running best value: the largest value and the last index holding it.
struct Best {
    // m is the largest value taken and b the index where it was last reached. Ties move b forward:
    // the value 5 at index 3, then 5 at index 8, gives b = 8. If all values are 0, b is the last
    // index taken.
    std::int32_t m = 0, b = 0;
    void take(std::int32_t index, std::int32_t value) {
        m = std::max(m, value);
        if (value == m) b = index;
    }
};

// Adds one row for each number from 1 to 49, zero counts included. The cells feed the printed
// columns, and the line, with five blanks, is the export row.
void numberRows(StatReport& r, Best& best, const std::string& header) {
    r.exportHeader = r.printHeader = header;
    r.columnTexts = {"Numéro "};
    for (int x = 1; x <= 49; ++x) {
        const std::int32_t v = statResult(x);
        best.take(x, v);
        r.rows.push_back({{two(x), std::to_string(v)}, two(x) + blanks(5) + std::to_string(v)});
    }
}

// The header has n + 1 columns: the n chosen numbers plus the partner. Partners that never
// appeared are skipped, and each row repeats the chosen numbers before the partner and its count.
void partnerRows(StatReport& r, Best& best, const StatRun& run, int n) {
    std::string header;
    for (int k = 1; k <= n + 1; ++k) {
        const std::string cell = "Numéro " + two(k) + " ";
        header += cell;
        r.columnTexts.push_back(cell);
    }
    r.exportHeader = r.printHeader = header + " Fréquence";
    for (int x = 1; x <= 49; ++x) {
        const std::int32_t v = statResult(x);
        if (v <= 0) continue;
        best.take(x, v);
        StatReportRow row;
        for (int j = 1; j <= n; ++j) {
            row.cells.push_back(two(chosenAt(run, static_cast<std::size_t>(j))));
            row.line += row.cells.back() + blanks(6);
        }
        row.cells.push_back(two(x));
        row.cells.push_back(std::to_string(v));
        row.line += two(x) + blanks(6) + std::to_string(v);
        r.rows.push_back(std::move(row));
    }
}

// kWhat is indexed by n - 1, where n is the type's nSelect (1 to 4 for types 2 to 5).
std::string summaryOfPartners(const StatRun& run, int n, const Best& best) {
    static const char* const kWhat[] = {"Couple", "Triplet", "Quadruplet", "Quadruplet"};
    std::string s = std::string(kWhat[n - 1]) + " le plus sorti: ";
    for (int j = 1; j <= n; ++j) s += two(chosenAt(run, static_cast<std::size_t>(j))) + " - ";
    return s + two(best.b) + " (" + std::to_string(best.m) + " fois)";
}

// One number gives "le numéro 7". More give, for example, "le couple (3,17)" for n = 2, with kWhat
// indexed directly by n.
std::string absenceSubject(const StatRun& run, int n) {
    auto c = [&](int j) { return std::to_string(chosenAt(run, static_cast<std::size_t>(j))); };
    if (n == 1) return "le numéro " + c(1);
    std::string list = c(1);
    for (int j = 2; j <= n; ++j) {
        list += ',';
        list += c(j);
    }
    static const char* const kWhat[] = {"", "", "le couple (", "le triplet (", "le quadruplet ("};
    std::string subject = kWhat[n];
    subject += list;
    subject += ')';
    return subject;
}

}  // namespace

// The type, range and chosen numbers come from the stored run. The figures themselves are read
// from the shared tables as they stand.
StatReport buildStatReport(const StatRun& run) {
    const statType& type = statTypes()[static_cast<std::size_t>(run.typeCode - 1)];
    StatReport r;
    const bool compl_ = run.withCompl == 1;
    r.title = type.label + (compl_ ? " (Avec complémentaire)" : " (Sans complémentaire)");
    r.description = type.desc + (compl_ ? " (Ce calcul tient compte du numéro complémentaire)"
                                        : " (Ce calcul ne tient pas compte du numéro complémentaire)");
    r.rangeLine = "Analyse réalisée pour du tirage N° " + drawRef(run.start) + " au tirage N° " + drawRef(run.end);
    r.closing = true;
    Best best;
    const int code = run.typeCode;
    const int n = type.nSelect;
    switch (code) {
    case 1:
        numberRows(r, best, "Numéro Fréquence");
        r.summary = "Numéro le plus sorti: " + two(best.b) + " (" + std::to_string(best.m) + " fois)";
        break;
    case 2: case 3: case 4: case 5:
        partnerRows(r, best, run, n);
        // The closing summary appears only when at least one partner occurred.
        r.closing = best.m > 0;
        r.summary = summaryOfPartners(run, n, best);
        break;
    case 6:
        r.exportHeader = "Somme   Fréquence";
        r.printHeader = "Somme Fréquence";
        r.columnTexts = {"Somme "};
        // Sums run up to nStatResult, and sums with no draw get no row.
        for (int s = 1; s <= tables().nStatResult; ++s) {
            const std::int32_t v = statResult(s);
            if (v <= 0) continue;
            best.take(s, v);
            r.rows.push_back({{two(s), std::to_string(v)}, two(s) + blanks(5) + std::to_string(v)});
        }
        r.summary = "Somme la plus fréquente: " + std::to_string(best.b) + " (" + std::to_string(best.m) + " fois)";
        break;
    case 7: case 8: case 9: case 10: {
        static const char* const kHeader[] = {"Numéro Dernière Sortie", "Numéro Consécutifs",
                                              "Numéro Max sans sortir", "Numéro Max consécutifs"};
        static const char* const kSummary[] = {"Numéro le plus en retard: ", "Numéro le plus en répété: ",
                                               "Numéro avec le record de retard: ",
                                               "Numéro avec le record de répétition: "};
        // Both tables are indexed by code - 7, which maps types 7 to 10 onto entries 0 to 3.
        numberRows(r, best, kHeader[code - 7]);
        r.summary = kSummary[code - 7] + std::to_string(best.b) + " (" + std::to_string(best.m) + " tirages)";
        break;
    }
    case 11: case 12: {
        r.exportHeader = "Numéro 01  Numéro 02  Numéro 03";
        r.printHeader = "Numéro 01 Numéro 02 Numéro 03";
        r.columnTexts = {"Numéro 02", "Numéro 03"};
        // The list is read from index 1. A flag of 0 marks a triplet not flagged as drawn, and
        // only those triplets are listed.
        const auto& list = modGame::tripletList();
        for (std::size_t t = 1; t < list.size(); ++t) {
            if (list[t].flag != 0) continue;
            StatReportRow row{{two(list[t].num1), two(list[t].num2), two(list[t].num3)}, {}};
            for (const auto& cell : row.cells) row.line += cell + blanks(7);
            r.rows.push_back(std::move(row));
        }
        // The summary counts the listed rows.
        r.summary = std::to_string(r.rows.size()) + " triplets non sortis";
        break;
    }
    case 17:
        r.exportHeader = r.printHeader = "Nombre de numéros pairs   Fréquence";
        for (int i = 1; i <= tables().nStatResult; ++i) {
            best.take(i, statResult(i));
            // Entry i holds the draws with i - 1 even numbers, so i = 1 is the line for 0. For the
            // same reason the summary subtracts 1 from best.b.
            const std::string line = std::to_string(i - 1) + blanks(23) + std::to_string(statResult(i));
            r.rows.push_back({{line}, line});
        }
        r.summary = "Meilleur compromis: " + std::to_string(best.b - 1) + " numéros pairs (" + std::to_string(best.m) +
                    " fois)";
        break;
    default: {  // 13 to 16
        r.exportHeader = r.printHeader = "Période  Nombre d'absences";
        std::int32_t longest = 0;
        const auto& t = tables();
        for (std::int32_t i = 1; i <= t.nAbsPeriods; ++i) {
            const std::int32_t len = t.absPeriods[static_cast<std::size_t>(i)];
            longest = std::max(longest, len);
            std::string index = std::to_string(i);
            // The period number is padded with blanks to 9 characters so the counts line up.
            index.resize(std::max<std::size_t>(index.size(), 9), ' ');
            r.rows.push_back({{index + std::to_string(len)}, index + std::to_string(len)});
        }
        r.summary = "Absence maxi pour " + absenceSubject(run, n) + ": " + std::to_string(longest) + " tirages";
        break;
    }
    }
    // The blank line before the closing is used only by types 1 to 12, and only when a closing is
    // shown.
    r.blankBeforeClosing = code <= 12 && r.closing;
    return r;
}

// Builds the export: a heading block separated by 60-dash rules, one line per row, then the rule,
// summary and rule when there is a closing.
std::vector<std::string> exportLines(const StatRun& run) {
    const StatReport r = buildStatReport(run);
    const std::string rule(60, '-');
    std::vector<std::string> lines{"Fichier de statistiques généré par " + curAppInfo().fullName,
                                   rule, r.title, rule, r.description, rule, r.rangeLine, rule, r.exportHeader};
    // Reserves room for the rows and the three closing lines.
    lines.reserve(lines.size() + r.rows.size() + 3);
    for (const auto& row : r.rows) lines.push_back(row.line);
    if (r.closing) lines.insert(lines.end(), {rule, r.summary, rule});
    return lines;
}

}  // namespace qv::modStats
