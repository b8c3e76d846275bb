// The catalogue of statistic types, the result tables and the dispatcher.
#include "core/draws/dbCombs.h"
#include "statistics/modStats.h"

namespace qv::modStats {
namespace {

// This catalogue stays default-constructed until initStatTypes fills it. A type code c reads entry
// c - 1.
std::array<statType, kStatTypeCount>& types() {
    static std::array<statType, kStatTypeCount> t;
    return t;
}

// Holds the last successful computation. It is replaced only at the end of computeStat and reset
// when a number choice is cancelled.
std::optional<StatRun>& run() {
    static std::optional<StatRun> r;
    return r;
}

// Types 2 to 5 and 12 to 16 need numbers chosen before they can compute.
bool asksNumbers(int typeCode) { return (typeCode >= 2 && typeCode <= 5) || (typeCode >= 12 && typeCode <= 16); }

}  // namespace

const std::array<statType, kStatTypeCount>& statTypes() { return types(); }

// The result tables are shared by every statistic. Each computation overwrites what it uses, and
// the reports read from here.
StatTables& tables() {
    static StatTables t;
    return t;
}

const std::optional<StatRun>& lastRun() { return run(); }

// Each entry holds the label, the description and nSelect, the count of numbers the user must
// choose. computeStat uses nSelect to size the selection, and the reports use it to lay out their
// columns and summary.
void initStatTypes() {
    // Shared pieces of the descriptions.
    const std::string freqOf = "Calcule le nombre de sorties de chacun des ";
    const std::string formedWith = " formés avec le ";
    const std::string overRange = " sur la plage de tirages sélectionnés";
    const std::string overRangeF = " sur la plage de tirages sélectionnée";
    const std::string unseen = "Dresse la liste de tous les triplets n'étant pas encore sortis" + overRangeF;
    const std::string graphOf =
        "Donne un aperçu graphique du nombre de tirages consécutifs sans sortir" + overRangeF + " pour le ";
    auto& t = types();
    t[0] = {"Fréquence de sortie d'un numéro", freqOf + "numéros" + overRange, 0};
    // Type 2 asks for one number, and the couples are formed with it.
    t[1] = {"Fréquence de sortie d'un couple", freqOf + "couples" + formedWith + "numéro sélectionné" + overRange, 1};
    t[2] = {"Fréquence de sortie d'un triplet", freqOf + "triplets" + formedWith + "couple sélectionné" + overRange, 2};
    t[3] = {"Fréquence de sortie d'un quadruplet",
            freqOf + "quadruplets" + formedWith + "triplet sélectionné" + overRange, 3};
    t[4] = {"Fréquence de sortie d'un quintuplet",
            freqOf + "quintuplets" + formedWith + "quadruplet sélectionné" + overRange, 4};
    t[5] = {"Fréquence de sortie par somme des numéros",
            "Calcule le nombre de sorties des combinaisons classées par la somme des numéros qui la compose" +
                overRange,
            0};
    t[6] = {"Nombre de tirages écoulés depuis la dernière sortie",
            "Calcule le nombre de tirages écoulés à partir du dernier tirage de la base de données pour retrouver "
            "chacun des numéros dans une combinaison",
            0};
    t[7] = {"Nombre de tirages consécutifs depuis la dernière sortie",
            "Calcule le nombre de tirages consécutifs avec présence à partir du dernier tirage de la base de données",
            0};
    t[8] = {"Nombre maximal de tirages consécutifs sans sortir",
            "Calcule le nombre maximum de tirages consécutifs avec sans sortir" + overRangeF +
                " pour chacun des numéros",
            0};
    t[9] = {"Nombre maximal de présences consécutives",
            "Calcule le nombre maximum de tirages consécutifs avec sortie" + overRangeF + " pour chacun des numéros",
            0};
    t[10] = {"Liste des triplets non sortis", unseen, 0};
    t[11] = {"Liste des triplets non sortis contenant un numéro", unseen + " et contenant le numéro sélectionné", 1};
    t[12] = {"Graphique des périodes de tirages sans sortir pour un numéro", graphOf + "numéro sélectionné", 1};
    t[13] = {"Graphique des périodes de tirages sans sortir pour un couple", graphOf + "couple sélectionné", 2};
    t[14] = {"Graphique des périodes de tirages sans sortir pour un triplet", graphOf + "triplet sélectionné", 3};
    t[15] = {"Graphique des périodes de tirages sans sortir pour un quadruplet", graphOf + "quadruplet sélectionné",
             4};
    t[16] = {"Nombre de tirages contenant n numéros pairs",
             "Donne le nombre de combinaisons sorties contenant n numéros pair (et donc 6-n numéros impairs) pour n "
             "variant de 0 à 6",
             0};
}

bool computeStat(std::int16_t typeCode, std::int16_t withCompl, std::int32_t start, std::int32_t end,
                 selector& sel) {
    // Codes outside 1 to kStatTypeCount are rejected before any table is touched.
    if (typeCode < 1 || typeCode > kStatTypeCount) return false;
    // The range must lie in the database; start > end is an empty range (draw `end`
    // must still exist: the current-presence type reads it).
    if (start < 1 || end < 1 || end > drawDB().Count()) return false;
    gameComb grid;
    StatRun done{typeCode, withCompl, start, end, {}};
    if (asksNumbers(typeCode)) {
        const std::int16_t n = statTypes()[static_cast<std::size_t>(typeCode - 1)].nSelect;
        // The selection is set to exactly n numbers before the choice is shown. An empty selection
        // afterwards means the choice was cancelled.
        sel.setSelect(n, n);
        sel.selectNbr();
        if (sel.nSelectedNbr() == 0) {
            // The tables keep the earlier results, but they no longer answer what the user
            // asked last: nothing is printed or exported until the next computation.
            run().reset();
            return false;
        }
        // Unused slots hold 50, which sorts after any lotto number. So the chosen numbers come
        // first in ascending order: the choice {17, 3} gives {3, 17, 50, 50, 50, 50}.
        for (int i = 1; i <= 6; ++i) grid.setNum(i, 50);
        for (std::int16_t i = 1; i <= sel.nSelectedNbr(); ++i) {
            const std::int16_t x = sel.selectedNbr(i);
            done.chosen.push_back(x);
            // Only the first six choices enter the grid, while done.chosen keeps every one of them
            // for the report.
            if (i <= 6) grid.setNum(i, x);
        }
        grid.sort();
    }
    switch (typeCode) {
    case 1: case 2: case 3: case 4: case 5: statFreq(typeCode, grid, withCompl, start, end); break;
    case 6: statSum(withCompl, start, end); break;
    case 7: statLastOut(withCompl, start, end); break;
    case 8: statCurPresence(withCompl, start, end); break;
    case 9: statMaxAbsence(withCompl, start, end); break;
    case 10: statMaxPresence(withCompl, start, end); break;
    case 11: statUnseenTriplets(withCompl, start, end); break;
    case 12:
        // Type 12 first flags every triplet drawn in the range, then filterTriplets also flags
        // those that do not hold the chosen numbers.
        statUnseenTriplets(withCompl, start, end);
        filterTriplets(sel);
        break;
    case 17: statEvenNbr(withCompl, start, end); break;
    // The remaining codes, 13 to 16, compute absence periods for the chosen grid.
    default: statAbsencePeriods(typeCode, grid, withCompl, start, end); break;
    }
    // The run is stored only after its figures are in the tables, so a report always describes the
    // computation that produced them.
    run() = std::move(done);
    return true;
}

}  // namespace qv::modStats
