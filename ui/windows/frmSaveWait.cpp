#include "ui/windows/frmSaveWait.h"

#include "core/appInfo.h"
#include "ui/windows/frmProgress.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

frmSaveWait::frmSaveWait(const std::string& text, QWidget* parent) : QDialog(parent) {
    setObjectName("frmSaveWait");
    setWindowTitle(QString::fromStdString(curAppInfo().name));
    // Modal to the whole program: no command can start while the save waits.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    lblWait_ = new QLabel(QString::fromStdString(text));
    lblWait_->setObjectName("lblWait");
    lblWait_->setWordWrap(true);
    layout->addWidget(lblWait_);
    cmdCancel_ = new QPushButton("Annuler");
    cmdCancel_->setObjectName("cmdCancel");
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSaveWait::reject);
    layout->addWidget(cmdCancel_, 0, Qt::AlignHCenter);
    if (QWidget* main = findMainWindow()) {
        adjustSize();
        move(main->geometry().center() - rect().center());
    }
}

void frmSaveWait::reject() {
    cancelled_ = true;
    hide();
}

QtSaveWaitDisplay::QtSaveWaitDisplay() { QApplication::setOverrideCursor(Qt::WaitCursor); }

QtSaveWaitDisplay::~QtSaveWaitDisplay() {
    delete window_;
    QApplication::restoreOverrideCursor();
}

void QtSaveWaitDisplay::showWindow(const std::string& text) {
    if (window_) return;
    window_ = new frmSaveWait(text, findMainWindow());
    // The pointer shows that the program works, yet may press "Annuler".
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    window_->show();
}

bool QtSaveWaitDisplay::cancelled() {
    // Before the window, repaints only: a click must not start a command in the middle
    // of a save. The window, modal, keeps the input to itself.
    QApplication::processEvents(window_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return window_ && window_->cancelled();
}

}  // namespace qv::ui
