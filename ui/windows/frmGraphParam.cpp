/*
 * Builds the modal graph settings dialog at a fixed twip size and fills the shared style controls
 * from the program-wide graph settings. Only accept changes those settings: it copies the controls
 * back and saves them. Annuler and Escape go to the inherited reject and leave the settings
 * untouched.
 */
#include "ui/windows/frmGraphParam.h"

#include "statistics/graphParam.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/windows/graphStyleControls.h"
#include "ui/windows/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace qv::ui {

frmGraphParam::frmGraphParam(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGraphParam");
    setWindowTitle("Paramètres graphiques");
    setModal(true);
    setFixedSize(picture::twipsToPixels(3285), picture::twipsToPixels(1860));

    auto* frameGraph = place(new QGroupBox(this), "frameGraph", 0, 0, 3255, 1395);
    // The helper builds the type combo and the two check boxes inside the group box. The dialog
    // keeps only their pointers, and Qt's parent chain owns the widgets.
    const GraphStyleControls style = placeGraphStyleControls(frameGraph);
    cmbGraphType_ = style.cmbGraphType;
    chkShowGrid_ = style.chkShowGrid;
    chkShowAxes_ = style.chkShowAxes;

    auto* cancel = place(new QPushButton(ToolbarImages::icon("cancel"), "Annuler", this), "CMD_Cancel", 1380, 1440, 1095, 375);
    auto* ok = place(new QPushButton(ToolbarImages::icon("OK"), "OK", this), "CMD_OK", 2520, 1440, 735, 375);
    for (QPushButton* b : {cancel, ok}) b->setIconSize(ToolbarImages::iconSize(16));
    // Only OK is the default button, so Enter confirms even while Cancel has focus.
    cancel->setAutoDefault(false);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmGraphParam::accept);
    connect(cancel, &QPushButton::clicked, this, &frmGraphParam::reject);

    const modStats::GraphParam& p = modStats::graphParam();
    cmbGraphType_->setCurrentIndex(p.graphType);
    chkShowAxes_->setChecked(p.graphShowAxes);
    chkShowGrid_->setChecked(p.graphShowGrid);
}

void frmGraphParam::accept() {
    modStats::GraphParam& p = modStats::graphParam();
    // currentIndex is -1 when the combo has no current item. In that case the stored graph type is
    // kept rather than written as -1.
    if (cmbGraphType_->currentIndex() >= 0) p.graphType = static_cast<std::int16_t>(cmbGraphType_->currentIndex());
    p.graphShowAxes = chkShowAxes_->isChecked();
    p.graphShowGrid = chkShowGrid_->isChecked();
    modStats::saveGraphParam();
    QDialog::accept();
}

}  // namespace qv::ui
