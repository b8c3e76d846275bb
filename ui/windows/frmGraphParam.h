#pragma once
// The graph settings dialog "Paramètres graphiques": the default graph type, grid and
// axes. OK stores them and writes them to the settings file; Annuler changes nothing.
// An open graph window keeps its own settings until it is loaded again.
#include <QDialog>

class QCheckBox;
class QComboBox;

namespace qv::ui {

class frmGraphParam final : public QDialog {
    Q_OBJECT
public:
    explicit frmGraphParam(QWidget* parent = nullptr);

    void accept() override;

private:
    QComboBox* cmbGraphType_;
    QCheckBox* chkShowGrid_;
    QCheckBox* chkShowAxes_;
};

}  // namespace qv::ui
