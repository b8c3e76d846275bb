// A definition's grids outside the program: the text export and the printout.
#include "games/gameDef.h"

#include "core/errors.h"
#include "core/modFileSelector.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"
#include "core/printing/modPrinter.h"
#include "core/services/services.h"

namespace qv {

// The label is the first line, then one line per grid with its numbers joined by semicolons and no
// trailing one: a grid 3, 7, 12... gives "03;07;12..." when each is padded to two places.
std::vector<std::string> gameDef::exportLines() const {
    std::vector<std::string> lines{label_};
    for (const auto& grid : grids_) {
        std::string line;
        for (auto v : grid.numbers()) {
            if (!line.empty()) line += ';';
            line += numtext::padded(v, 2);
        }
        lines.push_back(line);
    }
    return lines;
}

bool gameDef::Export() const {
    const std::string path = modFileSelector::saveFileDialog("Fichier texte (modèle de jeu Quorvante) (*.txt)|*.txt",
                                                             "Exportation d'un modèle de jeu au format texte");
    // An empty path writes nothing and returns false.
    if (path.empty()) return false;
    // The result is whatever reportSave makes of the replacement's outcome for this path.
    return reportSave(files::replaceAtomically(path, files::textFileBytes(exportLines())), path);
}

void gameDef::printDef() const {
    if (modPrinter::isPrinterMissing()) return;
    modPrinter::printHeader();
    Canvas& printer = modPrinter::Printer();
    printDefBody(printer);
    printer.endDocument();
}

void gameDef::printDefBody(Canvas& canvas) const {
    canvas.setFont(CanvasFont{"Arial", 10});
    // This is measured after the font is set, so every value starts one column past the longest
    // name plus a space, and the colons line up.
    const double valueX = canvas.currentX() + canvas.textWidth("Nombre de grilles ");
    const std::pair<const char*, std::string> rows[] = {
        {"Jeu prédéfini", label_},
        {"Fichier", fileName()},
        {"Numéros fixes", std::to_string(nFixed_)},
        {"Numéros Choisis", std::to_string(nSelect_)},
        {"Numéros gagnants", std::to_string(nWin_)},
        {"Nombre de grilles", std::to_string(nComb_)},
    };
    for (const auto& [name, value] : rows) {
        const double y = canvas.currentY();
        const double x = canvas.currentX();
        canvas.printLine(name);
        // printLine moves down, so restoring y puts the value on its name's line, and restoring x
        // at the end of the loop starts the next name at the left.
        canvas.setCurrentY(y);
        canvas.setCurrentX(valueX);
        canvas.printLine(": " + value);
        canvas.setCurrentX(x);
    }
    canvas.printLine("");
    // Grid i is printed from grids_[i - 1], so nComb_ must not exceed the grids held; each line is
    // ten spaces, the index padded to three, then the numbers.
    for (std::int32_t i = 1; i <= nComb_; ++i) {
        std::string line = std::string(10, ' ') + numtext::padded(i, 3) + ")   ";
        for (auto v : grids_[static_cast<std::size_t>(i) - 1].numbers()) line += numtext::padded(v, 2) + "   ";
        canvas.printLine(line);
    }
}

}  // namespace qv
