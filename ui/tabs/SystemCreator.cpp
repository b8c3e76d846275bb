/*
 * Runs the creation sub-tab's commands over a set of counter controls. The fixed and winning
 * counters correct each other so that fixed stays below win. compute commits the typed texts and
 * builds a new system in a separate object, which replaces the stored one only on success. The
 * list's model, the combination count and the cost then show the stored system. add sends that
 * system to the reduced or fixed list according to the last fixed count, and onSystemsChanged runs
 * after a successful save or a change made in the manager.
 */
#include "ui/tabs/SystemCreator.h"

#include "core/gridConfig.h"
#include "core/platform/numtext.h"
#include "games/modGame.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/numberText.h"
#include "ui/models/GridListModel.h"
#include "ui/windows/frmGameList.h"

#include <QLabel>

namespace qv::ui {

SystemCreator::SystemCreator(const Controls& controls, QObject* parent)
    : QObject(parent), c_(controls), model_(new GridListModel(GridListModel::Numbers::Plain, this)) {
    connect(c_.updnNFixed, &UpDown::Change, this, &SystemCreator::fixedChanged);
    connect(c_.updnNWin, &UpDown::Change, this, &SystemCreator::winChanged);
}

SystemCreator::~SystemCreator() = default;

void SystemCreator::fixedChanged() {
    // If fixed reaches win, win is raised: fixed 5 with win 5 gives win 6. Win's own Change
    // handler then finds the condition false, so the two handlers do not loop.
    if (c_.updnNFixed->Value() >= c_.updnNWin->Value()) c_.updnNWin->setValue(c_.updnNFixed->Value() + 1);
}

void SystemCreator::winChanged() {
    // If win drops to fixed or below, fixed is lowered: win 4 with fixed 4 gives fixed 3.
    if (c_.updnNFixed->Value() >= c_.updnNWin->Value()) c_.updnNFixed->setValue(c_.updnNWin->Value() - 1);
}

QString SystemCreator::combCountText(std::int32_t nComb) { return plainNumber(nComb) + " combinaisons"; }

QString SystemCreator::costText(float price, std::int32_t nComb, const std::string& unit) {
    // The cost is price times the number of grids. The unit takes an "s" unless the cost is
    // exactly zero.
    const float cost = price * static_cast<float>(nComb);
    return qtext(numtext::invariantShort(cost, 7) + " " + unit + (cost != 0 ? "s" : ""));
}

bool SystemCreator::compute() {
    // A toolbar click takes no focus: the typed texts are committed here, in this order.
    c_.updnNWin->commitBuddyText();
    c_.updnNFixed->commitBuddyText();
    c_.updnNChoosen->commitBuddyText();
    const auto win = static_cast<std::int16_t>(c_.updnNWin->Value());
    const auto fixed = static_cast<std::int16_t>(c_.updnNFixed->Value());
    const auto chosen = static_cast<std::int16_t>(c_.updnNChoosen->Value());
    nWin_ = win;
    nFixed_ = fixed;
    nChoosen_ = chosen;

    // A failed or cancelled search keeps the system computed before, which the list
    // still shows and "Ajouter" still adds.
    auto def = std::make_unique<gameDef>();
    // The engine takes the counts in the order fixed, winning, chosen.
    if (!def->compute(fixed, win, chosen)) return false;
    createdGameDef_ = std::move(def);
    showComputed();
    const std::int32_t n = createdGameDef_->nComb();
    c_.lblnGameDefComb->setText(combCountText(n));
    c_.lblCost->setText(costText(curGridConfig().price(), n, curGridConfig().monneyUnit()));
    return true;
}

void SystemCreator::showComputed() {
    // The view is switched back to this model only when it currently shows a different one.
    if (c_.lvwGameDef->model() != model_) c_.lvwGameDef->setModel(model_);
    if (createdGameDef_) model_->show(createdGameDef_->grids());
    else model_->clear();
}

void SystemCreator::add() {
    if (!createdGameDef_) return;
    // A fixed count of 0 means a reduced system. Any other count goes to the list of systems with
    // fixed numbers.
    modGame::gameDefList& list = nFixed_ == 0 ? modGame::reducedGames() : modGame::fixedGames();
    modGame::addGameDef(*createdGameDef_, list);
    if (modGame::saveAddedGameDef(list) && onSystemsChanged) onSystemsChanged();
}

void SystemCreator::openList(QWidget* parent) {
    // The manager is modal and lives on the stack, so its changed() result is read after exec
    // returns.
    frmGameList manager(parent);
    manager.exec();
    if (manager.changed() && onSystemsChanged) onSystemsChanged();
}

}  // namespace qv::ui
