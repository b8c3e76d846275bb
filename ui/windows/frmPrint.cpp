/*
 * Shows a modal dialog for picking the printer, the slip's print direction and its two offsets,
 * loaded from a PrinterSettingsView. The constructor places every widget at fixed twip positions
 * and seeds choice_ from the current settings. It selects the printer whose device name matches,
 * or the first one. With no printers, OK is disabled and an information box appears. accept()
 * copies the fields into choice_ and sets the tag "1"; reject() sets "0" and leaves choice_ as
 * loaded.
 */
#include "ui/windows/frmPrint.h"

#include "core/errors.h"
#include "core/platform/numtext.h"
#include "core/printing/modPrinter.h"
#include "ui/kit/TextRoom.h"
#include "ui/windows/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv::ui {
namespace {

// Both offset boxes use this format; accept() parses them back with modPrinter::readOffset.
QString offsetText(float value) { return QString::fromStdString(numtext::invariantShort(value, 7)); }

}  // namespace

frmPrint::frmPrint(const PrinterSettingsView& current, QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrint");
    setWindowTitle("Sélection de l'imprimante");
    setModal(true);
    setFixedSize(picture::twipsToPixels(4935), picture::twipsToPixels(3495));

    // The label is widened to fit its own text in the platform font.
    widenForText(place(new QLabel("Imprimante", this), "lblPrinter", 60, 60, 1035, 315), "Imprimante");
    cmbPrinter_ = place(new QComboBox(this), "cmbPrinter", 1140, 60, 3675, 315);
    // Not editable, so only a listed printer can be chosen and currentIndex maps back to
    // current.printers.
    cmbPrinter_->setEditable(false);
    cmbPrinter_->setToolTip("Sélectionnez votre imprimante ici");

    auto* frmPrintDirection =
        place(new QGroupBox("Direction de l'impression du bulletin", this), "frmPrintDirection", 60, 480, 4755, 1575);
    frmPrintDirection->setToolTip("Sélectionnez le sens d'impression du bulletin");
    // Index i is the stored direction value: 0 left, 1 right, 2 top, 3 bottom. The radio buttons
    // share one parent, so Qt keeps them exclusive.
    const char* directionNames[] = {"optPrintDir0", "optPrintDir1", "optPrintDir2", "optPrintDir3"};
    const char* directionTexts[] = {"Impression par la gauche", "Impression par la droite", "Impression par le haut",
                                    "Impression par le bas"};
    // The options take the frame's width: the platform's font is wider than the design's.
    for (int i = 0; i < 4; ++i)
        optPrintDir_[static_cast<std::size_t>(i)] = place(new QRadioButton(directionTexts[i], frmPrintDirection),
                                                          directionNames[i], 180, 300 + 300 * i, 4455, 315);

    auto* frameOffsets = place(new QGroupBox("Paramètres pour l'impression des grilles", this), "frameOffsets", 60,
                               2100, 4755, 855);
    place(new QLabel("Offset X", frameOffsets), "lblOffsetX", 60, 300, 1035, 315);
    txtOffsetX_ = place(new QLineEdit(frameOffsets), "txtOffsetX", 1080, 300, 1275, 315);
    place(new QLabel("Offset Y", frameOffsets), "lblOffsetY", 2400, 300, 1035, 315);
    txtOffsetY_ = place(new QLineEdit(frameOffsets), "txtOffsetY", 3420, 300, 1275, 315);

    cmdCancel_ = place(new QPushButton("Annuler", this), "cmdCancel", 2820, 3000, 1095, 375);
    cmdCancel_->setAutoDefault(false);
    cmdOK_ = place(new QPushButton("OK", this), "cmdOK", 3960, 3000, 855, 375);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmPrint::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmPrint::reject);

    // Loading: the current offsets, the printers, the direction and the current printer.
    choice_.offsetX = current.offsetX;
    // Seeding choice_ here means a cancelled dialog still reports the incoming offsets and
    // direction.
    choice_.offsetY = current.offsetY;
    choice_.direction = current.direction;
    txtOffsetX_->setText(offsetText(current.offsetX));
    txtOffsetY_->setText(offsetText(current.offsetY));
    for (const auto& name : current.printers) cmbPrinter_->addItem(QString::fromStdString(name));
    // An out-of-range direction leaves every option unchecked; accept() then keeps the loaded
    // value.
    if (current.direction >= 0 && current.direction <= 3)
        optPrintDir_[static_cast<std::size_t>(current.direction)]->setChecked(true);
    if (!current.printers.empty()) {
        // Falls back to the first printer when no device name matches.
        int selected = 0;
        for (std::size_t i = 0; i < current.printers.size(); ++i) {
            if (modPrinter::sameDeviceName(current.printers[i], current.currentPrinter)) {
                selected = static_cast<int>(i);
                break;
            }
        }
        cmbPrinter_->setCurrentIndex(selected);
    } else {
        cmdOK_->setEnabled(false);
        showErrorBox(901, "Aucune imprimante est installée sur votre ordinateur!!!", MsgIcon::Information);
    }
    // With no printers the combo is empty and this index is -1.
    choice_.printerIndex = cmbPrinter_->currentIndex();
}

void frmPrint::accept() {
    // Acceptance is refused whenever OK is disabled, that is when there is no printer, whatever
    // the caller.
    if (!cmdOK_->isEnabled()) return;
    tag_ = "1";
    choice_.offsetX = modPrinter::readOffset(txtOffsetX_->text().toStdString());
    choice_.offsetY = modPrinter::readOffset(txtOffsetY_->text().toStdString());
    // The first checked option wins; if none is checked, the previous direction stays.
    for (std::size_t i = 0; i < optPrintDir_.size(); ++i) {
        if (optPrintDir_[i]->isChecked()) {
            choice_.direction = static_cast<std::int16_t>(i);
            break;
        }
    }
    choice_.printerIndex = cmbPrinter_->currentIndex();
    QDialog::accept();
}

// Annuler, Escape and closing the window all cancel.
void frmPrint::reject() {
    tag_ = "0";
    QDialog::reject();
}

}  // namespace qv::ui
