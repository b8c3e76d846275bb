#include "ui/tabs/EliminTab.h"

#include "core/selector.h"
#include "games/eliminators.h"
#include "ui/kit/NumberBox.h"
#include "ui/kit/Toolbar.h"
#include "ui/shell/twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace qv::ui {
namespace {

constexpr ToolbarButton kButtons[] = {
    {"Charger", "Charger un jeu d'éliminateurs", "import"},
    {"Sauver", "Sauvegarder un jeu d'éliminateurs", "export"},
};

// Eliminator 8, the number list, has a button instead of a value box.
constexpr int kListRow = 7;
constexpr int kRows = 8;

constexpr int kCheckWidth = 6200, kCheckHeight = 255;
constexpr int kBoxWidth = 855, kBoxHeight = 315;
constexpr int kButtonWidth = 855, kButtonHeight = 375;
constexpr int kRowGap = 120;

}  // namespace

EliminTab::EliminTab(QWidget* frame) : QWidget(frame) {
    setObjectName("EliminTab");
    setGeometry(frame->rect());

    tBarEliminator_ = makeTabToolbar(this, "tBarEliminator", kButtons, [this](int position) { buttonClick(position); });

    // One row per eliminator, 120 twips apart, the editor beside its check box.
    const int y0 = tBarEliminator_->y() + tBarEliminator_->height() + tw(kRowGap);
    const int rows = std::min<int>(curEliminators().Count(), kRows);
    for (int i = 0; i < rows; ++i) {
        auto* check = new QCheckBox(QString::fromStdString(curEliminators().Item(i + 1).label), this);
        check->setObjectName(QString("chkEliminator%1").arg(i));
        check->setGeometry(tw(240), y0 + i * (tw(kCheckHeight) + tw(kRowGap)), tw(kCheckWidth), tw(kCheckHeight));
        check->setChecked(false);
        connect(check, &QCheckBox::stateChanged, this, [this, i] { checkClick(i); });
        chkEliminator_.push_back(check);

        const int editorLeft = check->x() + check->width();
        if (i == kListRow) {
            btnSelectList_ = new QPushButton("Sél.", this);
            btnSelectList_->setObjectName("btnSelectList");
            btnSelectList_->setToolTip("Sélectionner les numéros de la liste");
            btnSelectList_->setGeometry(editorLeft, check->y(), tw(kButtonWidth), tw(kButtonHeight));
            btnSelectList_->setEnabled(false);
            connect(btnSelectList_, &QPushButton::clicked, this, &EliminTab::selectList);
        } else {
            auto* box = new QLineEdit(this);
            box->setObjectName(QString("txtEliminator%1").arg(i));
            box->setGeometry(editorLeft, check->y(), tw(kBoxWidth), tw(kBoxHeight));
            box->setEnabled(false);
            txtEliminator_.push_back(box);
        }
    }
}

// A change of state, by the user or by the program, enables the row's editor
// exactly while the row is ticked; the editor's text stays as it is.
void EliminTab::checkClick(int row) {
    const bool on = chkEliminator_[static_cast<std::size_t>(row)]->checkState() != Qt::Unchecked;
    if (row == kListRow) btnSelectList_->setEnabled(on);
    else txtEliminator_[static_cast<std::size_t>(row)]->setEnabled(on);
}

void EliminTab::frmGetEliminators() {
    eliminators& set = curEliminators();
    const int rows = std::min<int>(set.Count(), static_cast<int>(chkEliminator_.size()));
    for (int i = 0; i < rows; ++i) {
        eliminator& e = set.Item(i + 1);
        e.status = 0;
        if (chkEliminator_[static_cast<std::size_t>(i)]->checkState() == Qt::Checked) e.status = -1;
        if (e.status == 0) continue;  // off: the value it had stays
        e.Value = 0;
        if (i == kListRow) continue;
        // Beyond the 16-bit range the value is held to it, so the set's bound check
        // reports it when the game is filtered. A blank box gives 0 and shows it.
        e.Value = takeInt16Clamped(txtEliminator_[static_cast<std::size_t>(i)]);
    }
}

void EliminTab::frmShowEliminators() {
    const eliminators& set = curEliminators();
    const int rows = std::min<int>(set.Count(), static_cast<int>(chkEliminator_.size()));
    for (int i = 0; i < rows; ++i) {
        const eliminator& e = set.Item(i + 1);
        QCheckBox* check = chkEliminator_[static_cast<std::size_t>(i)];
        check->setChecked(false);
        if (e.status != 0) check->setChecked(true);
        if (e.status != 0 && i != kListRow) txtEliminator_[static_cast<std::size_t>(i)]->setText(QString::number(e.Value));
    }
}

// The dialog opens on the current list; its final selection becomes the list. A
// cancelled dialog leaves no number chosen, so it empties the list: the number
// selector accepts no empty choice, and this is how the list is emptied.
void EliminTab::selectList() {
    eliminator& list = curEliminators().Item(kListRow + 1);
    std::vector<std::int16_t> current;
    for (std::int16_t n = 1; n <= 49; ++n)
        if (list.eliminNbr(n) != 0) current.push_back(n);
    selector choice;
    choice.setSelect(49, 0);
    choice.setPrevSelect(static_cast<std::int16_t>(current.size()), current);
    choice.selectNbr();
    for (std::int16_t n = 1; n <= 49; ++n) list.setEliminNbr(n, 0);
    for (std::int16_t i = 1; i <= choice.nSelectedNbr(); ++i) list.setEliminNbr(choice.selectedNbr(i), -1);
}

void EliminTab::buttonClick(int index) {
    switch (index) {
    case 1:
        curEliminators().load();
        frmShowEliminators();  // also after a cancelled dialog: the panel shows the set again
        break;
    case 2:
        frmGetEliminators();
        curEliminators().save();
        break;
    default: break;
    }
}

}  // namespace qv::ui
