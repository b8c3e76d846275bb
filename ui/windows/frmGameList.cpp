/*
 * Lists the game definitions the user created and acts on the selected one through a six-button
 * toolbar. The list shows the user definitions of the reduced list first, then those of the fixed
 * list. definitionOfRow maps a 1-based row back to a list and an index by relying on that order.
 * Whenever the selection changes, describeSelectedRow fills four count labels. Deleting or
 * renaming sets changed_ and refills the list. reject turns changed_ into tag_ for whoever opened
 * the dialog.
 */
#include "ui/windows/frmGameList.h"

#include "games/modGame.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/ValueLabel.h"
#include "ui/kit/numberText.h"
#include "ui/windows/frmDisplayGame.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/windows/twips.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

// buttonClick receives these buttons' positions counted from 1 in this order: 1 deletes, 2
// renames, 3 exports, 4 prints, 5 shows and 6 quits.
constexpr ToolbarButton kButtons[] = {
    {"Supprimer", "Supprimer le jeu sélectionné", "delete"},
    {"Renommer", "Renommer le jeu sélectionné", "edit"},
    {"Exporter", "Exporter le jeu sélectionné au format texte", "export"},
    {"Imprimer", "Imprimer le jeu sélectionné", "print"},
    {"Voir", "Voir les grilles du jeu sélectionné", "file"},
    {"Quitter", "Quitter la gestion des jeux créés", "exit"},
};

}  // namespace

frmGameList::frmGameList(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGameList");
    setWindowTitle("Gestion des jeux créés");
    setModal(true);
    setFixedSize(picture::twipsToPixels(8640), picture::twipsToPixels(4320));

    tbar_ = place(new QToolBar(this), "tbar", 60, 30, 8520, 780);
    tbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbar_->setIconSize(ToolbarImages::iconSize(20));
    addToolbarButtons(tbar_, kButtons, [this](int position) { buttonClick(position); });

    lvwGame_ = place(new QTreeWidget(this), "lvwGame", 60, 840, 4920, 3360);
    lvwGame_->setRootIsDecorated(false);
    lvwGame_->setUniformRowHeights(true);
    lvwGame_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwGame_->setHeaderLabels({"Descriptif du jeu", "Fichier"});
    lvwGame_->header()->setStretchLastSection(false);
    lvwGame_->setColumnWidth(0, picture::twipsToPixels(3600));
    lvwGame_->setColumnWidth(1, picture::twipsToPixels(1200));
    // The description is that of the row the buttons act on, so it follows the selection
    // however it changed: a click, the arrows, Home and End, a typed first letter, a Ctrl click.
    connect(lvwGame_, &QTreeWidget::itemSelectionChanged, this, &frmGameList::describeSelectedRow);
    outlineFocusRow(lvwGame_);

    auto* frame = place(new QGroupBox("Description du jeu", this), "frameDesc", 5100, 840, 3480, 1920);
    const char* titles[] = {"Nombre de grilles", "Numéros gagnants", "Numéros fixes", "Numéros sélectionnés"};
    QLabel** values[] = {&lblnGrid_, &lblnWin_, &lblnFixed_, &lblnSelected_};
    const char* names[] = {"lblnGrid", "lblnWin", "lblnFixed", "lblnSelected"};
    // The titles, value pointers and names arrays are read by the same index, so they must stay in
    // the same order.
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + i * 390;
        place(new QLabel(QString::fromUtf8(titles[i]), frame), nullptr, 120, top, 2160, 285);
        *values[i] = place(makeValueLabel(frame, names[i]), nullptr, 2340, top, 975, 285);
    }

    frmListCreatedGames();
}

void frmGameList::frmListCreatedGames() {
    lvwGame_->clear();
    const auto& reduced = modGame::reducedGames();
    const auto& fixed = modGame::fixedGames();
    auto addRows = [this](const modGame::gameDefList& list) {
        // Only entries after the built-in ones are listed, so row k of each block is the
        // definition at nBuiltin + k.
        for (std::int32_t i = list.nBuiltin() + 1; i <= list.count(); ++i) {
            const gameDef& def = list(i);
            auto* row = new QTreeWidgetItem(lvwGame_);
            row->setText(0, qtext(def.label()));
            row->setText(1, qtext(def.fileName()));
        }
    };
    addRows(reduced);
    addRows(fixed);
    // "Fichier" shows whole names, "Descriptif du jeu" giving up the room it needs.
    const int files = std::max(picture::twipsToPixels(1200), columnWidthForTexts(lvwGame_, 1));
    const int room = lvwGame_->width() - listChrome(lvwGame_);
    lvwGame_->setColumnWidth(1, files);
    lvwGame_->setColumnWidth(0, std::min(picture::twipsToPixels(3600), room - files));
    // Refilling drops the selection without a signal: no row is left to describe.
    describeSelectedRow();
}

// Returns the first selected row's position plus one, scanning from the top. With single selection
// that is the only selected row.
int frmGameList::frmGetSelectedItem() const {
    for (int i = 0; i < lvwGame_->topLevelItemCount(); ++i)
        if (lvwGame_->topLevelItem(i)->isSelected()) return i + 1;
    return 0;
}

// Example: if the reduced list has 3 built-in and 2 user definitions, rows 1 and 2 map to reduced
// indices 4 and 5. Row 3 goes to the fixed list at index fixed.nBuiltin + 1. This relies on the
// rows being in the order frmListCreatedGames added them.
gameDef& frmGameList::definitionOfRow(int r, bool& fixedList, int& listIndex) const {
    auto& reduced = modGame::reducedGames();
    fixedList = r > reduced.nUser();
    auto& list = fixedList ? modGame::fixedGames() : reduced;
    listIndex = list.nBuiltin() + (fixedList ? r - reduced.nUser() : r);
    return list(listIndex);
}

void frmGameList::describeSelectedRow() {
    const int row = frmGetSelectedItem();
    if (row < 1) {
        for (QLabel* label : {lblnGrid_, lblnWin_, lblnFixed_, lblnSelected_}) label->clear();
        return;
    }
    bool fixedList = false;
    int index = 0;
    const gameDef& def = definitionOfRow(row, fixedList, index);
    lblnFixed_->setText(plainNumber(def.nFixed()));
    lblnGrid_->setText(plainNumber(def.nComb()));
    lblnSelected_->setText(plainNumber(def.nSelect()));
    lblnWin_->setText(plainNumber(def.nWin()));
}

void frmGameList::buttonClick(int index) {
    // Quitting is checked first, so it works even when no row is selected. Every other button does
    // nothing without a selection.
    if (index == 6) {
        reject();
        return;
    }
    const int row = frmGetSelectedItem();
    if (row < 1) return;
    bool fixedList = false;
    int listIndex = 0;
    gameDef& def = definitionOfRow(row, fixedList, listIndex);
    switch (index) {
    // The list is refilled whether or not the removal succeeded.
    case 1:
        // A removal that could not be made has changed nothing (and said why).
        if (modGame::removeGameDef(listIndex, fixedList ? modGame::fixedGames() : modGame::reducedGames()))
            changed_ = true;
        frmListCreatedGames();
        break;
    case 2:
        // changed_ is set after any rename request, whatever rename did.
        def.rename();
        changed_ = true;
        frmListCreatedGames();
        break;
    case 3: def.Export(); break;
    case 4: def.printDef(); break;
    case 5: {
        // The viewer is modal and lives on the stack, so the list waits until it is closed.
        frmDisplayGame display(def, this);
        display.exec();
        break;
    }
    default: break;
    }
}

// "Quitter", Escape and the close box all leave the same way: the opener always
// finds the changed flag, so a deletion is never left out of its system lists.
void frmGameList::reject() {
    // tag_ is only written here, so it stays empty until the dialog is left.
    tag_ = changed_ ? "True" : "False";
    QDialog::reject();
}

}  // namespace qv::ui
