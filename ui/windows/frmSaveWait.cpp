#include "ui/windows/frmSaveWait.h"

#include "core/appInfo.h"
#include "core/screenText.h"
#include "ui/windows/frmProgress.h"
#include "ui/windows/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::ui {
namespace {

// A path's tooltip: on one line however long (a plain tooltip wider than the screen is
// wrapped at every "/"), shown as written (markup in a name, runs of spaces), as
// markup that keeps every character and space and never wraps.
QString pathToolTip(const QString& text) {
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

}  // namespace

frmSaveWait::frmSaveWait(const std::vector<SaveWaitPiece>& text, QWidget* parent) : QDialog(parent) {
    setObjectName("frmSaveWait");
    setWindowTitle(QString::fromStdString(curAppInfo().name));
    // Modal to the whole program: no command can start while the save waits.
    setWindowModality(Qt::ApplicationModal);
    layout_ = new QVBoxLayout(this);
    cmdCancel_ = new QPushButton("Annuler");
    cmdCancel_->setObjectName("cmdCancel");
    // Given up by a click or Escape only: a Return typed for another window (the wait
    // shows up while the player types) must not give the save up.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSaveWait::reject);
    layout_->addWidget(cmdCancel_, 0, Qt::AlignHCenter);
    showText(text);
    if (QWidget* main = findMainWindow()) move(main->geometry().center() - rect().center());
}

void frmSaveWait::showText(const std::vector<SaveWaitPiece>& text) {
    // The same pieces (a holder named anew) keep their labels, so that the window does
    // not flicker; other pieces are laid out anew.
    const bool samePieces = std::equal(text.begin(), text.end(), labels_.begin(), labels_.end(),
                                       [](const SaveWaitPiece& piece, const QLabel* label) {
                                           return label->objectName().startsWith("lblPath") == piece.path;
                                       });
    if (!samePieces) {
        for (QLabel* label : labels_) delete label;
        labels_.clear();
    }
    // The text's width: about sixty characters, or the widest path when it is narrower.
    const int width = fontMetrics().averageCharWidth() * 60;
    int words = 0, paths = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const SaveWaitPiece& piece = text[i];
        const QString full = QString::fromStdString(piece.text);
        QLabel* label = samePieces ? labels_[i] : new QLabel;
        // Paths and host names as they are named, never read as markup.
        label->setTextFormat(Qt::PlainText);
        if (piece.path) {
            label->setObjectName(paths++ == 0 ? QString("lblPath") : QString("lblPath%1").arg(paths - 1));
            label->setText(label->fontMetrics().elidedText(full, Qt::ElideMiddle, width));
            label->setToolTip(pathToolTip(full));
        } else {
            label->setObjectName(words++ == 0 ? QString("lblWait") : QString("lblWait%1").arg(words - 1));
            // Laid out as French is set: no line starts with ":", no host name broken.
            label->setText(QString::fromStdString(screenText(piece.text)));
            label->setWordWrap(true);
            label->setMinimumWidth(width);
        }
        if (!samePieces) {
            layout_->insertWidget(static_cast<int>(labels_.size()), label);
            labels_.push_back(label);
        }
    }
    adjustSize();
}

void frmSaveWait::reject() {
    cancelled_ = true;
    hide();
}

QtSaveWaitDisplay::QtSaveWaitDisplay() { QApplication::setOverrideCursor(Qt::WaitCursor); }

QtSaveWaitDisplay::~QtSaveWaitDisplay() {
    delete window_;
    splashAside_.reset();
    QApplication::restoreOverrideCursor();
}

void QtSaveWaitDisplay::showWindow(const std::vector<SaveWaitPiece>& text) {
    if (window_) {
        window_->showText(text);
        return;
    }
    window_ = new frmSaveWait(text, findMainWindow());
    // The pointer shows that the program works, yet may press "Annuler".
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    // A wait at start-up (the draw database created while another program holds its
    // lock) is seen: the splash, which stays above every window, steps aside for it.
    splashAside_ = std::make_unique<SplashSetAside>();
    window_->show();
}

bool QtSaveWaitDisplay::cancelled() {
    // Before the window, repaints only: a click must not start a command in the middle
    // of a save. The window, modal, keeps the input to itself.
    QApplication::processEvents(window_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return window_ && window_->cancelled();
}

}  // namespace qv::ui
