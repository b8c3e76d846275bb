/*
 * Carries out the commands of the two game toolbars on the current game and the game in
 * construction. Each of the two lists gets a GridListModel that reads its game's grids in place,
 * and every change ends by reshowing the model concerned. The main window hands in Sources,
 * callbacks that read the other tabs without this class holding them. The selector's preset is
 * built from the ticked source boxes before its dialog opens. computeComposedGame records the
 * design sub-tab that computed the game in construction, and both designTabShown and
 * frmAddComposedGame check that record.
 */
#include "ui/tabs/GameCommands.h"

#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/selector.h"
#include "core/services/services.h"
#include "games/game.h"
#include "games/modGame.h"
#include "statistics/modStats.h"
#include "statistics/pronostics.h"
#include "ui/kit/GridListView.h"
#include "ui/models/GridListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <array>

namespace qv::ui {
namespace {

// Only an explicit No refuses: any other result of the box counts as consent.
bool askYesNo(const std::string& text, const std::string& title) {
    return messages().messageBox(text, title, MsgButtons::YesNo, MsgIcon::Question) != MsgResult::No;
}

// The preset list of the selector: distinct numbers in the order they were found.
class PresetList {
public:
    // Numbers outside 1..49 and repeats are dropped, so adding 5, 12, 5, 50 keeps [5, 12] in
    // first-found order.
    void add(std::int16_t x) {
        if (x < 1 || x > 49 || found_[static_cast<std::size_t>(x)]) return;
        found_[static_cast<std::size_t>(x)] = true;
        numbers_.push_back(x);
    }
    // Hands over everything gathered so far, so a later call replaces the preset with a longer
    // list.
    void handTo(selector& sel) const { sel.setPrevSelect(static_cast<std::int16_t>(numbers_.size()), numbers_); }

private:
    std::array<bool, 50> found_{};
    std::vector<std::int16_t> numbers_;
};

}  // namespace

// The current game's list shows plain numbers and the game in construction's list shows them on
// two digits; both models are children of this object.
GameCommands::GameCommands(const Controls& controls, Sources sources, selector& mainSelector, QObject* parent)
    : QObject(parent),
      c_(controls),
      s_(std::move(sources)),
      mainSelector_(mainSelector),
      gameModel_(new GridListModel(GridListModel::Numbers::Plain, this)),
      composedModel_(new GridListModel(GridListModel::Numbers::TwoDigits, this)) {
    c_.lvwGame->setModel(gameModel_);
    c_.lvwGameDef->setModel(composedModel_);
}

void GameCommands::gameButtonClick(int index) {
    game& g = currentGame();
    switch (index) {
    case 1:
        g.load();
        frmUpdateGameList();
        break;
    case 2: frmClearCurrentGame(); break;
    case 3: frmDeleteGameComb(); break;
    case 4:
        // The panel's pending edits reach the eliminator set first, so the filter uses what the
        // user sees rather than the last save.
        if (s_.getEliminators) s_.getEliminators();
        g.EliminComb();
        frmUpdateGameList();
        break;
    case 5: g.save(); break;
    default: break;  // 6 only carries the print menu
    }
}

void GameCommands::gameMenuClick(int entry) {
    const game& g = currentGame();
    // With no grid in the current game, no print entry does anything.
    if (g.Count() < 1) return;
    switch (entry) {
    case 1: g.PrintGameList(); break;
    case 2: g.PrintGameGrid(); break;
    case 3: g.PrintGameGridCanvas(); break;
    default: break;
    }
}

void GameCommands::gameDefButtonClick(int index) {
    switch (index) {
    case 1: frmAddComposedGame(); break;
    case 2: selectNumbers(); break;
    case 3: frmClearComposedGame(); break;
    case 4: computeComposedGame(); break;
    default: break;
    }
}

void GameCommands::updateListClicked() {
    if (c_.chkUpdateList->isChecked()) frmUpdateGameList();
}

void GameCommands::designTabShown(int tab) {
    // The model is set again because computeComposedGame sets it too; only the sub-tab that
    // computed the game in construction shows its grids.
    c_.lvwGameDef->setModel(composedModel_);
    if (modGame::composedGameTab() == tab) composedModel_->show(composedGame().grids());
    else composedModel_->clear();
}

void GameCommands::frmShowError(int code) {
    if (code == 701)
        showErrorBox(701, "Impossible d'ajouter le jeu: aucun jeu de ce type n'a été défini!!!", MsgIcon::Information);
}

void GameCommands::frmAddComposedGame() {
    const game& composed = composedGame();
    // Adding requires grids computed on the sub-tab shown now; an empty game or a game from
    // another sub-tab gives box 701.
    if (composed.Count() > 0 && modGame::composedGameTab() == s_.curGameDesignTab()) {
        game& current = currentGame();
        // Room for both counts is taken at once, so the copy below grows the game a single time.
        current.reserve(static_cast<std::size_t>(current.Count()) + static_cast<std::size_t>(composed.Count()));
        for (const gameComb& grid : composed) current.Add(grid);
        frmUpdateGameList();
        c_.lvwGame->viewport()->update();
    } else {
        frmShowError(701);
    }
}

void GameCommands::frmClearCurrentGame() {
    if (!askYesNo("Etes-vous sûr de vouloir effacer le jeu?", "Effacement du jeu courant")) return;
    currentGame().clear();
    frmUpdateGameList();
}

void GameCommands::frmClearComposedGame() {
    if (!askYesNo("Etes-vous sûr de vouloir effacer le jeu sans l'ajouter?", "Effacement du jeu en construction"))
        return;
    composedGame().clear();
    composedModel_->clear();
}

void GameCommands::frmUpdateGameList() {
    // The list reads the game where it stands: refilling it is a reset of the view,
    // however many grids there are, so it needs no progress dialog and cannot be
    // half done. Unticked, the box still keeps the list empty.
    gameModel_->clear();
    if (s_.gameChanged) s_.gameChanged();
    // The list stays empty, though gameChanged has still been told, when the game has no grid or
    // the box is unticked.
    if (currentGame().Count() < 1 || !c_.chkUpdateList->isChecked()) return;
    gameModel_->show(currentGame().grids());
    if (s_.afterGameListFilled) s_.afterGameListFilled();
}

void GameCommands::frmDeleteGameComb() {
    if (messages().messageBox(
            "Attention!!! Si les combinaisons que vous décidez de supprimer font "
            "partie d'un jeu réduit, vous perdrez la garantie de gain de ce jeu."
            "Souhaitez-vous quand même effacer la combinaison sélectionnée?",
            curAppInfo().fullName, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::No)
        return;
    const int row = c_.lvwGame->selectedRow();
    // With no row selected, selectedRow gives 0, so nothing is removed but the list is still
    // refilled.
    if (row >= 1 && row <= currentGame().Count()) currentGame().Remove(row);
    frmUpdateGameList();
}

void GameCommands::frmUpdateSelector() {
    // One list serves all three sources, so a number found in several keeps its first place; the
    // last ticked source hands over the whole union.
    PresetList list;
    if (c_.chkSelect[0]->isChecked() && s_.statSelection) {
        for (const std::int16_t x : s_.statSelection()) list.add(x);
        list.handTo(mainSelector_);
    }
    if (c_.chkSelect[1]->isChecked()) {
        // The never-drawn triplets over the whole database, the complementary number
        // counted, in a table of their own: the statistics tab keeps its results.
        for (const std::int16_t x : modStats::unseenTripletNumbers(1, 1, drawDB().Count())) list.add(x);
        list.handTo(mainSelector_);
    }
    if (c_.chkSelect[2]->isChecked()) {
        pronostics& pronos = curPronostics();
        // The predictions' selection is rebuilt from the ticked rows, then read back in the
        // predictions' own order.
        pronos.clearSelection();
        if (s_.pronoSelection)
            for (const std::int16_t n : s_.pronoSelection()) pronos.selNbr(n);
        for (std::int16_t k = 1; k <= pronos.nSelected(); ++k) list.add(pronos.Selected(k));
        list.handTo(mainSelector_);
    }
    // No box ticked: the selector keeps its earlier preset.
}

void GameCommands::selectNumbers() {
    const int tab = s_.curGameDesignTab();
    if (tab == 0 || tab == 1) {
        // With no type chosen, currentIndex is -1, so i is 0 and nothing happens.
        const int i = c_.cmbGameType->currentIndex() + 1;
        if (i < 1) return;
        frmUpdateSelector();
        const auto& list = tab == 0 ? modGame::reducedGames() : modGame::fixedGames();
        if (i > list.count()) return;
        const std::int16_t n = list(i).nSelect();
        mainSelector_.setSelect(n, n);
        mainSelector_.selectNbr();
    } else if (tab == 2 || tab == 3) {
        frmUpdateSelector();
        mainSelector_.setSelect(49, 6);
        mainSelector_.selectNbr();
    }
}

bool GameCommands::randomGridCount(std::int32_t& count) const {
    // Surrounding spaces are ignored, so " 12 " counts as 12.
    const QString text = c_.txtNrandomGrid->text().trimmed();
    if (text.isEmpty()) {
        count = -1;  // the computation reports the missing count (3102)
        return true;
    }
    // The pattern refuses "12.5" or "1e3"; toInt's flag and the bounds refuse overflow, so "40000"
    // gives the message and "-5" is passed on.
    static const QRegularExpression whole("^[+-]?[0-9]+$");
    bool fits = false;
    const int value = text.toInt(&fits);
    if (!whole.match(text).hasMatch() || !fits || value < -32768 || value > 32767) {
        messages().messageBox("Le nombre de grilles \"" + text.toStdString() +
                                  "\" n'est pas un nombre entier\u00A0: aucune grille n'a été calculée.",
                              curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    count = value;
    return true;
}

// Returns false without a message when no type is chosen, the type is beyond its list, the sub-tab
// is not 0..3 or the computation fails.
bool GameCommands::computeComposedGame() {
    const int i = c_.cmbGameType->currentIndex() + 1;
    if (i < 1) return false;
    const int tab = s_.curGameDesignTab();
    game& composed = composedGame();
    bool ok = false;
    switch (tab) {
    case 0:
    case 1: {
        const auto& list = tab == 0 ? modGame::reducedGames() : modGame::fixedGames();
        if (i > list.count()) return false;
        ok = composed.ComputeDefinedGame(list(i), mainSelector_);
        break;
    }
    case 2: ok = composed.ComputeManualGame(mainSelector_); break;
    case 3: {
        std::int32_t count = 0;
        if (!randomGridCount(count)) return false;
        ok = composed.ComputeRandomGame(count, mainSelector_);
        break;
    }
    default: return false;
    }
    if (!ok) return false;
    // The sub-tab is recorded only after a successful computation, so a failure leaves Ajouter
    // tied to the earlier one.
    modGame::composedGameTab() = tab;
    c_.lvwGameDef->setModel(composedModel_);
    composedModel_->show(composed.grids());
    return true;
}

}  // namespace qv::ui
