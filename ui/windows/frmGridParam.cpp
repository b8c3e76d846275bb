#include "ui/windows/frmGridParam.h"

#include "core/errors.h"
#include "core/gridConfig.h"
#include "core/platform/blanks.h"
#include "core/platform/files.h"
#include "core/platform/numtext.h"
#include "ui/kit/NumberBox.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/TypedText.h"
#include "ui/kit/numberText.h"
#include "ui/windows/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cerrno>

namespace qv::ui {
namespace {

bool blank(const QString& text) { return trimBlanks(text.toStdString()).empty(); }

void frmShowError(int code) {
    if (code == 601) showErrorBox(code, "L'unité de monnaie doit être précisée.", MsgIcon::Information);
}

}  // namespace

frmGridParam::frmGridParam(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGridParam");
    setWindowTitle("Paramètres des grilles");
    setModal(true);
    setFixedSize(picture::twipsRect(0, 0, 3180, 1440).size());

    auto* frameGrid = place(new QGroupBox(this), "frameGrid", 60, 0, 3075, 975);
    auto* lblUnit = place(new QLabel("Unité de monnaie", frameGrid), "lblUnit", 120, 180, 1575, 315);
    txtUnit_ = place(new QLineEdit(frameGrid), "txtUnit", 1740, 180, 1215, 315);
    auto* lblGridPrice = place(new QLabel("Prix d'une grille", frameGrid), "lblGridPrice", 120, 540, 1575, 315);
    widenColumnOfTitles({lblUnit, lblGridPrice});
    txtPrice_ = place(new QLineEdit(frameGrid), "txtPrice", 1740, 540, 1215, 315);

    CMD_Cancel_ = place(new QPushButton("Annuler", this), "CMD_Cancel", 1260, 1020, 1095, 375);
    CMD_Cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    CMD_OK_ = place(new QPushButton("OK", this), "CMD_OK", 2400, 1020, 735, 375);
    CMD_OK_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CMD_OK_->setDefault(true);
    connect(CMD_OK_, &QPushButton::clicked, this, &frmGridParam::CMD_OK_Click);
    connect(CMD_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving the box shows the price that OK will store: the box's leading number in
    // single precision ("0,6" reads 0). A blank box stays blank for OK to refuse, and a
    // price too large stays as typed for OK to refuse with its reason.
    connect(txtPrice_, &QLineEdit::editingFinished, this, [this] {
        const std::string text = txtPrice_->text().toStdString();
        if (!blank(txtPrice_->text()) && gridConfig::priceFits(text))
            showTaken(txtPrice_, static_cast<float>(numtext::leadingNumber(text)));
    });
    setTabOrder(CMD_Cancel_, CMD_OK_);
    setTabOrder(CMD_OK_, txtUnit_);
    setTabOrder(txtUnit_, txtPrice_);

    const gridConfig& config = curGridConfig();
    txtUnit_->setText(qtext(config.monneyUnit()));
    showTaken(txtPrice_, config.price());
}

void frmGridParam::CMD_OK_Click() {
    if (blank(txtUnit_->text()) || blank(txtPrice_->text())) {
        frmShowError(601);
        return;
    }
    // A price too large for the settings stays in the box, as typed, for the user to
    // mend; the price taken is shown in the box at once.
    const auto price = gridConfig::priceFromText(txtPrice_->text().toStdString());
    if (!price) return;
    showTaken(txtPrice_, *price);
    gridConfig& config = curGridConfig();
    const gridConfig before = config;
    config.setMonneyUnit(std::string(trimBlanks(kit::typedText(txtUnit_->text()))));
    config.setPrice(*price);
    // A unit the settings file cannot hold is refused (the box names the character):
    // the settings keep their values and the dialog stays open for the user to mend it.
    if (!config.save() && files::lastWriteError() == EILSEQ) {
        config = before;
        txtUnit_->setFocus();
        return;
    }
    accept();
}

}  // namespace qv::ui
