#include "games/modGame.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/platform/blanks.h"
#include "core/services/services.h"
#include "games/builtinGames.h"
#include "games/workTables.h"

#include <map>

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

// The keys jeu<first> to jeu<last> in words.
std::string keyRange(std::int32_t first, std::int32_t last) {
    return first == last ? definitionKey(first) + " manque" : definitionKey(first) + " à " + definitionKey(last) + " manquent";
}

// Lists the definitions the keys of the list's section name, in key order, and says
// in `faults` (one line each) which keys it passes over: a missing key before a later
// one, a value that is not a definition file of the program's folder (a folder part,
// the draw database, the settings file, a payout table), a file another key already
// names, a header the file repeats (its keys listed after those of the first). Every
// other key is listed, however many are passed over before it. True when the keys
// must be written again to follow on from jeu0 as the listing numbers them.
// `named` gives each file listed so far the key that names it.
bool listSection(gameDefList& list, std::map<std::string, std::string>& named, std::vector<std::string>& faults) {
    const std::size_t faultsBefore = faults.size();
    const std::string where = std::string("section [") + list.section() + "]\u00A0: ";
    const std::vector<DefinitionKey> keys = definitionKeys(settingsFile(), list.fixedList());
    if (!keys.empty() && keys.back().part > 0)
        faults.push_back(where + "l'en-tête [" + list.section() + "] est répété dans le fichier\u00A0; les jeux désignés " +
                         "sous ses répétitions sont chargés à la suite de ceux du premier");
    std::int32_t expected = 0;
    for (const DefinitionKey& key : keys) {
        if (key.part == 0 && key.index > expected) faults.push_back(where + keyRange(expected, key.index - 1));
        expected = key.index + 1;
        const std::string name = definitionKey(key.index);
        if (!isDefinitionFileName(key.fileName)) {
            faults.push_back(where + name + " désigne \"" + key.fileName +
                             "\", qui n'est pas un fichier de définition de jeu (.gam) du répertoire du programme");
        } else if (const auto [first, added] =
                       named.emplace(key.fileName, "la clé " + name + " de la section [" + list.section() + "]");
                   !added) {
            faults.push_back(where + name + " désigne \"" + key.fileName + "\", que désigne déjà " + first->second);
        } else {
            list.append().setFileName(key.fileName);
        }
    }
    return faults.size() != faultsBefore;
}

// Writes the keys of the list again, jeu0 to the last in list order, with no other key
// jeu<k> left in the section. Keys under a repeated header are removed there first, so
// that every key ends under the first header.
void renumberKeys(const gameDefList& list) {
    std::vector<ProfileFile::KeyChange> changes;
    for (const DefinitionKey& key : definitionKeys(settingsFile(), list.fixedList()))
        if (key.index >= list.nUser() || key.part > 0) changes.push_back({definitionKey(key.index), std::nullopt});
    for (std::int32_t k = 0; k < list.nUser(); ++k)
        changes.push_back({definitionKey(k), list(list.nBuiltin() + 1 + k).fileName()});
    saveSettings(list.section(), changes);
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
    finishInterruptedRemovals();
    std::map<std::string, std::string> named;
    std::vector<std::string> faults;
    const bool renumberReduced = listSection(reducedGames(), named, faults);
    const bool renumberFixed = listSection(fixedGames(), named, faults);
    if (!faults.empty()) {
        std::string text = "Les clés des jeux créés dans le fichier de configuration ne sont pas en ordre\u00A0:";
        for (std::size_t i = 0; i < faults.size(); ++i)
            text += "\r\n- " + faults[i] + (i + 1 < faults.size() ? "\u00A0;" : ".");
        text += "\r\nTous les jeux que désignent les autres clés sont chargés, et leurs clés renumérotées à partir de "
                "jeu0.";
        messages().messageBox(text, curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
    }
    // The keys follow on again, so that a new definition (stored under the key of its
    // index) and a removal (which renumbers by index) meet the keys the list shows.
    if (renumberReduced) renumberKeys(reducedGames());
    if (renumberFixed) renumberKeys(fixedGames());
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
    entry.setLabel(askDefinitionLabel("Donnez le nom du jeu").value_or(source.label()));
    return true;
}

bool saveAddedGameDef(gameDefList& list) {
    if (list.nUser() == 0) return false;
    if (list(list.count()).saveAs(list.fixedList(), static_cast<std::int16_t>(list.nUser() - 1))) return true;
    list.removeAt(list.count());
    return false;
}

}  // namespace qv::modGame
