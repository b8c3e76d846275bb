#include "ui/windows/frmSaveWait.h"

#include "core/appInfo.h"
#include "core/pathLayout.h"
#include "ui/kit/BoxText.h"
#include "ui/windows/frmProgress.h"
#include "ui/windows/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::ui {
namespace {

// The room a line of the window or of its tooltip has on the screen of `window`.
int screenRoom(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return (screen ? screen->availableGeometry().width() : 1024) * 9 / 10;
}

// A path's tooltip: the path whole, within the screen: on one line where it fits, else
// on lines broken after a "/" (never inside a name that fits). Shown as written (markup
// in a name, runs of spaces): markup that keeps every character and space, and whose
// lines are ours alone.
QString pathToolTip(const std::string& path, const QWidget* window) {
    QStringList lines;
    for (const std::string& line : pathLines(path, screenRoom(window), kit::widthIn(QFontMetrics(QToolTip::font()))))
        lines << QString::fromStdString(line).toHtmlEscaped();
    return "<p style='white-space:pre'>" + lines.join("<br>") + "</p>";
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
    // The window shows up by itself, while the player may be typing for another one: no
    // key typed then gives the save up. So "Annuler" is never the default button (no
    // Return) and takes no focus as the window shows (no Space): the window keeps it,
    // and only Escape gives up. A Tab puts the focus on "Annuler", with its frame seen.
    cmdCancel_->setAutoDefault(false);
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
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
    // The text's width: about sixty characters; a path takes the screen's width where it
    // needs it, and is shortened at a "/" past that.
    const int width = fontMetrics().averageCharWidth() * 60;
    const int pathRoom = std::max(width, screenRoom(this) - 4 * fontMetrics().averageCharWidth());
    int words = 0, paths = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const SaveWaitPiece& piece = text[i];
        QLabel* label = samePieces ? labels_[i] : new QLabel;
        // Paths and host names as they are named, never read as markup; selected with the
        // mouse and copied as written (a path shortened: whole, when all of it is selected).
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (piece.path) {
            label->setObjectName(paths++ == 0 ? QString("lblPath") : QString("lblPath%1").arg(paths - 1));
            label->setText(QString::fromStdString(shortenedPath(piece.text, pathRoom, kit::widthIn(label->fontMetrics()))));
            label->setToolTip(pathToolTip(piece.text, this));
            kit::copiesAsWritten(label, QString::fromStdString(piece.text));
        } else {
            label->setObjectName(words++ == 0 ? QString("lblWait") : QString("lblWait%1").arg(words - 1));
            // Laid out as French is set: no line starts with ":", no host name broken.
            label->setText(kit::boxText(piece.text, label->font(), width));
            kit::copiesAsWritten(label);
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
