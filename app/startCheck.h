#pragma once
// A start that checks itself: with the environment variable QV_START_CHECK set, the
// program starts as usual (start-up steps, main window, its tabs and their controls),
// writes each message box it would have shown to the standard error instead of
// waiting on it, and ends as soon as the main window is up: status 0 when no box
// came, 1 otherwise. Used to check a built or moved program folder without a screen.
#include <QObject>

namespace qv::app {

class StartCheck final : public QObject {
public:
    // Active only when QV_START_CHECK is set; then it watches the whole application.
    StartCheck();
    // Called once the main window is shown: ends the event loop with the status.
    void mainWindowShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = false;
    int boxes_ = 0;
};

}  // namespace qv::app
