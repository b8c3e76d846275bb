// The statistics text export and its command.
#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/platform/files.h"
#include "statistics/statReport.h"

namespace qv::modStats {

// Returns false without touching the file when no computation has been kept. Otherwise the last
// run's export lines become text bytes, the file is replaced as a whole, and reportSave receives
// the write's outcome together with the file name.
bool exportStat(const std::string& fileName) {
    if (!lastRun()) return false;
    return reportSave(files::replaceAtomically(fileName, files::textFileBytes(exportLines(*lastRun()))), fileName);
}

bool exportStatFile(std::int16_t typeCode, std::int16_t withCompl, std::int32_t start, std::int32_t end,
                    selector& sel) {
    // The computation runs before the save dialog, so a bad range or a cancelled number choice
    // returns false before any dialog opens.
    if (!computeStat(typeCode, withCompl, start, end, sel)) return false;
    const std::string path = modFileSelector::saveFileDialog("Fichier Statistiques texte Quorvante (*.txt)|*.txt",
                                                             "Exportation des statistiques au format texte");
    // An empty path means the dialog was dismissed, and nothing is written.
    if (path.empty()) return false;
    return exportStat(path);
}

}  // namespace qv::modStats
