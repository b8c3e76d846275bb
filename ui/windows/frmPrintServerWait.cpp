#include "ui/windows/frmPrintServerWait.h"

#include "core/appInfo.h"
#include "ui/kit/BoxText.h"
#include "ui/windows/frmProgress.h"
#include "ui/windows/frmSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>
#include <utility>

namespace qv::ui {
namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks whether its question has ended.
constexpr std::chrono::milliseconds kLook{10};

// True on the thread of a window system's application: the only one that shows windows.
bool onWindowThread() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

frmPrintServerWait::frmPrintServerWait(const std::string& server, QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrintServerWait");
    setWindowTitle(QString::fromStdString(curAppInfo().name));
    // Modal to the whole program: no command starts while the question lasts.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel;
    label->setObjectName("lblWait");
    // The server's name as written, never read as markup; laid out as French is set.
    label->setTextFormat(Qt::PlainText);
    const int width = fontMetrics().averageCharWidth() * 50;
    label->setText(kit::boxText("Attente de la réponse du serveur d'impression « " + server + " »…", label->font(), width));
    kit::copiesAsWritten(label);
    label->setWordWrap(true);
    label->setMinimumWidth(width);
    layout->addWidget(label);
    auto* bar = new QProgressBar;
    bar->setObjectName("prgWait");
    bar->setRange(0, 0);  // a busy bar, which moves while the program works
    bar->setTextVisible(false);
    layout->addWidget(bar);
    adjustSize();
    if (QWidget* main = findMainWindow()) move(main->geometry().center() - rect().center());
}

void frmPrintServerWait::closeEvent(QCloseEvent* event) { event->ignore(); }

PrintServerWait::PrintServerWait(std::string server)
    : server_(std::move(server)), showAt_(Clock::now() + kMoment) {
    if (onWindowThread()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

PrintServerWait::~PrintServerWait() {
    delete window_;
    splashAside_.reset();
    if (onWindowThread()) QApplication::restoreOverrideCursor();
}

bool PrintServerWait::until(const std::function<bool()>& finished, Clock::time_point end) {
    if (!onWindowThread()) {
        while (!finished() && Clock::now() < end) std::this_thread::sleep_for(kLook);
        return finished();
    }
    // Wakes the loop below while no event comes.
    QTimer look;
    look.start(kLook);
    while (!finished()) {
        const Clock::time_point now = Clock::now();
        if (now >= end) return false;
        if (!window_ && now >= showAt_) {
            window_ = new frmPrintServerWait(server_, findMainWindow());
            // A wait at start-up is seen: the splash, above every window, steps aside.
            splashAside_ = std::make_unique<SplashSetAside>();
            window_->show();
        }
        // Input waits until the window shows; then the window, modal, keeps it from the others.
        QCoreApplication::processEvents((window_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
                                        QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace qv::ui
