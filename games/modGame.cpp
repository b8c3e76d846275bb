#include "games/modGame.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/platform/blanks.h"
#include "core/services/services.h"
#include "games/builtinGames.h"
#include "games/workTables.h"

#include <set>

namespace qv::modGame {
namespace {

void fillBuiltins(gameDefList& list, const std::vector<builtinDef>& defs) {
    list.clear();
    for (const auto& def : defs) {
        gameDef& entry = list.append();
        entry.setNSelect(def.nSelect);
        entry.setNCond(def.nCond);
        entry.setNWin(def.nWin);
        entry.setNFixed(def.nFixed);
        entry.setLabel(def.label);
        for (const char* text : def.grids) entry.addStrComb(text);
    }
}

// Lists the keys jeu0, jeu1, ... of the list's section until the first missing one.
// A value that is not a definition file of the program's folder (a folder part, the
// draw database, the settings file, a payout table) or a file another key already
// names ends the listing with a message: a later definition of the section is then
// not listed either, so the next new definition (stored under the first free index)
// cannot take its file.
void listSection(gameDefList& list, std::set<std::string>& named) {
    const ProfileFile settings = settingsFile();
    for (std::int32_t k = 0;; ++k) {
        const std::string value(trimBlanks(settings.getString(list.section(), definitionKey(k), "rien")));
        if (value == "rien") return;
        const bool definition = isDefinitionFileName(value);
        if (!definition || !named.insert(value).second) {
            messages().messageBox("La clé " + definitionKey(k) + " de la section [" + list.section() +
                                      "] du fichier de configuration désigne \"" + value + "\", " +
                                      (definition ? "que désigne déjà une autre clé"
                                                  : "qui n'est pas un fichier de définition de jeu (.gam) du "
                                                    "répertoire du programme") +
                                      ".\r\nCe jeu et les suivants de la section ne sont pas chargés.",
                                  curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        list.append().setFileName(value);
    }
}

}  // namespace

const char* gameDefList::section() const { return definitionSection(fixedList_); }

gameDef& gameDefList::append() {
    entries_.push_back(std::make_unique<gameDef>());
    return *entries_.back();
}

void gameDefList::removeAt(std::int32_t i) {
    entries_.erase(entries_.begin() + (static_cast<std::ptrdiff_t>(i) - 1));
}

gameDefList& reducedGames() {
    static gameDefList list(false, nBuiltinReducedGames);
    return list;
}

gameDefList& fixedGames() {
    static gameDefList list(true, nBuiltinFixedGames);
    return list;
}

std::int32_t& composedGameTab() {
    static std::int32_t tab = 0;
    return tab;
}

void initGames() {
    composedGameTab() = 0;
    fillBuiltins(reducedGames(), builtinReducedDefs());
    fillBuiltins(fixedGames(), builtinFixedDefs());
    buildWorkTables();
}

void loadGameDefs() {
    std::set<std::string> named;
    listSection(reducedGames(), named);
    listSection(fixedGames(), named);
    for (gameDefList* list : {&reducedGames(), &fixedGames()})
        for (std::int32_t j = list->nBuiltin() + 1; j <= list->count(); ++j) (*list)(j).load();
}

bool addGameDef(const gameDef& source, gameDefList& list) {
    gameDef& entry = list.append();
    for (const auto& grid : source.grids()) entry.addGameComb(grid);
    entry.setNWin(source.nWin());
    entry.setNCond(source.nCond());
    entry.setNSelect(source.nSelect());
    entry.setNFixed(source.nFixed());
    // Cancel keeps the source's label (empty for a definition just computed).
    entry.setLabel(messages().inputBox("Donnez le nom du jeu", "Définition du nom du jeu", "").value_or(source.label()));
    return true;
}

}  // namespace qv::modGame
