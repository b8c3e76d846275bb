#include "ui/windows/frmWinDate.h"

#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/numberText.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/windows/twips.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {

frmWinDate::frmWinDate(int winRank, const std::vector<gameWin>& wins, QWidget* parent) : QDialog(parent) {
    setObjectName("frmWinDate");
    setWindowTitle("Date des gains");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("winRank", winRank);

    lvwWinDate_ = place(new QTreeWidget(this), "lvwWinDate", 60, 60, 6075, 3075);
    cmdExit_ = place(new QPushButton("Sortir", this), "cmdExit", 0, 3180, 1155, 375);
    cmdExit_->setIcon(ToolbarImages::icon("exit"));
    cmdExit_->setToolTip("Quitter cette boite de dialogue");
    cmdExit_->setAutoDefault(false);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::accept);

    // Ten columns, each as wide as its sample text.
    const QFontMetrics metrics(font());
    auto textWidth = [&metrics](const char* sample) { return metrics.horizontalAdvance(sample); };
    lvwWinDate_->setRootIsDecorated(false);
    lvwWinDate_->setUniformRowHeights(true);
    outlineFocusRow(lvwWinDate_);
    lvwWinDate_->setHeaderLabels({"Date", "N°", "1", "2", "3", "4", "5", "6", "C", "Gains"});
    lvwWinDate_->header()->setStretchLastSection(false);
    lvwWinDate_->header()->setMinimumSectionSize(1);
    lvwWinDate_->setColumnWidth(0, textWidth("000000000000"));
    for (int c = 1; c <= 8; ++c) lvwWinDate_->setColumnWidth(c, textWidth("0000"));
    // "Gains" fills its sample: it keeps the cells' margins besides.
    lvwWinDate_->setColumnWidth(9, columnWidthForText(lvwWinDate_, "0000000"));

    // The list 120 twips from both sides, "Sortir" flush with its right edge; wider
    // where its columns, frame and scroll bar need more, so that "Gains" stays in view.
    const int listWidth = std::max(8 * textWidth("0000") + textWidth("0000000000") + picture::twipsToPixels(300) +
                                       textWidth("0000000"),
                                   columnsWidth(lvwWinDate_) + listChrome(lvwWinDate_));
    const int dialogWidth = listWidth + picture::twipsToPixels(240);
    const int listLeft = (dialogWidth - listWidth) / 2;
    lvwWinDate_->setGeometry(listLeft, lvwWinDate_->y(), listWidth, lvwWinDate_->height());
    cmdExit_->move(listLeft + listWidth - cmdExit_->width(), cmdExit_->y());
    setFixedSize(dialogWidth, cmdExit_->y() + cmdExit_->height() + picture::twipsToPixels(60));

    // A position beyond the last draw (the draws changed since the scan) is left out.
    const dbCombs& db = drawDB();
    QList<QTreeWidgetItem*> rows;
    for (const gameWin& e : wins) {
        if (e.idbcomb < 1 || e.idbcomb > db.Count()) continue;
        const dbComb& d = db.Item(e.idbcomb);
        auto* row = new QTreeWidgetItem;
        row->setText(0, qtext(oledate::shortDate(d.day)));
        row->setText(1, plainNumber(d.id));
        for (int j = 1; j <= 6; ++j) row->setText(1 + j, plainNumber(d.comb().num(j)));
        row->setText(8, plainNumber(d.comb().compl_));
        row->setText(9, plainNumber(e.nWin));
        rows.append(row);
    }
    lvwWinDate_->addTopLevelItems(rows);
}

}  // namespace qv::ui
