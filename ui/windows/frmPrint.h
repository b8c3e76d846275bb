#pragma once
// The printer selection dialog: the printer, the print direction of the play slip
// and the slip offsets. OK leaves the tag "1", Annuler (or Escape, or closing the
// window) the tag "0"; the opener then reads the choice.
#include "core/services/prompts.h"

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::ui {

class frmPrint final : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(const PrinterSettingsView& current, QWidget* parent = nullptr);

    const QString& tag() const { return tag_; }
    // The values the dialog holds: on OK the offsets and direction stored then.
    PrinterChoice choice() const { return choice_; }

    void accept() override;
    void reject() override;

private:
    QComboBox* cmbPrinter_;
    QLineEdit* txtOffsetX_;
    QLineEdit* txtOffsetY_;
    std::array<QRadioButton*, 4> optPrintDir_{};
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QString tag_;
    PrinterChoice choice_;
};

}  // namespace qv::ui
