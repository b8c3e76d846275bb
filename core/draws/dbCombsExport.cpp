// Text export of the draw database.
#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/platform/files.h"
#include "core/platform/oledate.h"

namespace qv {

// The heading and each draw line have nine fields: the date, the draw of the day, the six numbers
// num(1..6), then the complementary number. The last field has no ";" after it. Draws follow
// database order.
std::vector<std::string> dbCombs::exportLines() const {
    std::vector<std::string> lines;
    lines.reserve(draws_.size() + 1);
    lines.push_back("Date;Tirage;N1;N2;N3;N4;N5;N6;Complémentaire");
    for (const dbComb& draw : *this) {
        std::string line = oledate::shortDate(draw.day) + ";" + std::to_string(draw.id) + ";";
        for (int k = 1; k <= 6; ++k) line += std::to_string(draw.comb().num(k)) + ";";
        line += std::to_string(draw.comb().compl_);
        lines.push_back(std::move(line));
    }
    return lines;
}

// An empty path (no file chosen) returns false with nothing written. Otherwise the whole text
// replaces the file at once, and reportSave shows any failure.
bool dbCombs::ExportDB() {
    const std::string path = modFileSelector::saveFileDialog("Fichier Texte Base de données Quorvante (*.txt)|*.txt",
                                                             "Exportation de la base de données en fichier texte");
    if (path.empty()) return false;
    return reportSave(files::replaceAtomically(path, files::textFileBytes(exportLines())), path);
}

}  // namespace qv
