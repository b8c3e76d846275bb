#pragma once
// The small window a save shows past about a second of waiting for another copy of
// the program to finish saving the same file: what it waits for, and "Annuler". The
// wait cursor stays on the program's windows the whole wait; this window takes the
// input while it is open, yet no key typed as it shows up gives the save up: only
// Escape, a click on "Annuler", or Space once a Tab put the focus on it. Its words wrap;
// each path is a line of its own, whole where the screen holds it, else shortened at a
// "/" with its file's name whole (the whole path in its tooltip). Every text is shown
// as written (plain text). While it is open the splash is hidden.
#include "core/services/saveWait.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qv::ui {

class SplashSetAside;

class frmSaveWait final : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveWait(const std::vector<SaveWaitPiece>& text, QWidget* parent = nullptr);
    bool cancelled() const { return cancelled_; }
    // Shows this text in place of the one shown (the holder named anew).
    void showText(const std::vector<SaveWaitPiece>& text);

protected:
    void reject() override;  // the window's close button and Esc cancel as "Annuler" does

private:
    QVBoxLayout* layout_;
    std::vector<QLabel*> labels_;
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
    std::unique_ptr<SplashSetAside> splashAside_;
};

}  // namespace qv::ui
