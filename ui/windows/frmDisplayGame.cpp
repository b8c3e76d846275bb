/*
 * Fills a fixed-size modal dialog with one read-only two-digit list of a game definition's grids.
 * Its column widths are measured in the dialog's font, and it closes through "Quitter".
 */
#include "ui/windows/frmDisplayGame.h"

#include "games/gameDef.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/numberText.h"
#include "ui/models/GridListModel.h"
#include "ui/windows/twips.h"

#include <QPushButton>

namespace qv::ui {

frmDisplayGame::frmDisplayGame(const gameDef& gameDefToShow, QWidget* parent) : QDialog(parent) {
    setObjectName("frmDisplayGame");
    setModal(true);
    // The dialog is created on the stack by frmGameList and run with exec, so it must not delete
    // itself when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(qtext(gameDefToShow.label()));
    setFixedSize(picture::twipsToPixels(4500), picture::twipsToPixels(4800));

    model_ = new GridListModel(GridListModel::Numbers::TwoDigits, this);
    lvwGame_ = place(new GridListView(this), "lvwGame", 60, 60, 4380, 4140);
    lvwGame_->setModel(model_);
    // "N°" as wide as "000000", the six numbers as "00000", in the dialog's font, all
    // seven within the list beside its scroll bar.
    const QFontMetrics metrics(font());
    // room is the list's width minus its frame and scroll bar. The widths passed here are measured
    // text plus a small pad, and the last argument limits them to the width that is actually
    // usable.
    const int room = lvwGame_->width() - listChrome(lvwGame_);
    lvwGame_->setColumnWidthsWithin(metrics.horizontalAdvance("000000") + 8, metrics.horizontalAdvance("00000") + 8,
                                    room);
    model_->show(gameDefToShow.grids());

    auto* cmdExit = place(new QPushButton("Quitter", this), "cmdExit", 3240, 4260, 1200, 420);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace qv::ui
