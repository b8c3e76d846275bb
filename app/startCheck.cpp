#include "app/startCheck.h"

#include "core/screenText.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace qv::app {

StartCheck::StartCheck() : active_(!qEnvironmentVariableIsEmpty("QV_START_CHECK")) {
    if (active_) qApp->installEventFilter(this);
}

bool StartCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            ++boxes_;
            // The text as written, as the user copies it.
            std::fprintf(stderr, "%s\n%s\n", box->windowTitle().toLocal8Bit().constData(),
                         QString::fromStdString(writtenText(box->text().toStdString())).toLocal8Bit().constData());
            // Closed once its own event loop runs, as a click on its escape button would.
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Cancel); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartCheck::mainWindowShown() {
    if (!active_) return;
    QTimer::singleShot(0, qApp, [this] { QApplication::exit(boxes_ == 0 ? 0 : 1); });
}

}  // namespace qv::app
