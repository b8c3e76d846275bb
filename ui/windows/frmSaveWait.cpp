#include "ui/windows/frmSaveWait.h"

#include "core/appInfo.h"
#include "ui/windows/frmProgress.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

frmSaveWait::frmSaveWait(const std::vector<SaveWaitPiece>& text, QWidget* parent) : QDialog(parent) {
    setObjectName("frmSaveWait");
    setWindowTitle(QString::fromStdString(curAppInfo().name));
    // Modal to the whole program: no command can start while the save waits.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    // The text's width: about sixty characters, or the widest path when it is narrower.
    const int width = fontMetrics().averageCharWidth() * 60;
    int words = 0, paths = 0;
    for (const SaveWaitPiece& piece : text) {
        const QString full = QString::fromStdString(piece.text);
        auto* label = new QLabel;
        if (piece.path) {
            label->setObjectName(paths++ == 0 ? QString("lblPath") : QString("lblPath%1").arg(paths - 1));
            label->setText(label->fontMetrics().elidedText(full, Qt::ElideMiddle, width));
            label->setToolTip(full);
        } else {
            label->setObjectName(words++ == 0 ? QString("lblWait") : QString("lblWait%1").arg(words - 1));
            label->setText(full);
            label->setWordWrap(true);
            label->setMinimumWidth(width);
        }
        layout->addWidget(label);
    }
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

void QtSaveWaitDisplay::showWindow(const std::vector<SaveWaitPiece>& text) {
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
