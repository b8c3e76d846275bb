#pragma once
// The main window: caption, closing question and (as they land) its six tabs.
#include <QMainWindow>

namespace qv::ui {

class frmMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // Asks "Etes-vous sûr de vouloir quitter <name>?"; true when the user said Yes.
    static bool confirmExit();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace qv::ui
