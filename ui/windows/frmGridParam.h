#pragma once
// The grid price dialog: the currency unit and the price of one grid. OK stores both
// in the program-wide grid price settings and the settings file; a blank unit or
// price is refused with error 601 and the dialog stays open. Annuler, Escape and the
// close box store nothing.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv::ui {

class frmGridParam final : public QDialog {
    Q_OBJECT
public:
    explicit frmGridParam(QWidget* parent = nullptr);

    void CMD_OK_Click();

private:
    QLineEdit* txtUnit_ = nullptr;
    QLineEdit* txtPrice_ = nullptr;
    QPushButton* CMD_Cancel_ = nullptr;
    QPushButton* CMD_OK_ = nullptr;
};

}  // namespace qv::ui
