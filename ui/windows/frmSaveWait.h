#pragma once
// The small window a save shows past about a second of waiting for another copy of
// the program to finish saving the same file: what it waits for, and "Annuler". The
// wait cursor stays on the program's windows the whole wait; this window takes the
// input while it is open. Its words wrap; each path is a line of its own, elided in
// its middle where it is wider than the window (the whole path in its tooltip).
#include "core/services/saveWait.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace qv::ui {

class frmSaveWait final : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveWait(const std::vector<SaveWaitPiece>& text, QWidget* parent = nullptr);
    bool cancelled() const { return cancelled_; }

protected:
    void reject() override;  // the window's close button and Esc cancel as "Annuler" does

private:
    QPushButton* cmdCancel_;
    bool cancelled_ = false;
};

// The Qt form of a save's wait: the wait cursor at once, the window when asked.
class QtSaveWaitDisplay final : public SaveWaitDisplay {
public:
    QtSaveWaitDisplay();
    ~QtSaveWaitDisplay() override;
    void showWindow(const std::vector<SaveWaitPiece>& text) override;
    bool cancelled() override;

private:
    frmSaveWait* window_ = nullptr;
};

}  // namespace qv::ui
