#pragma once
// The splash window shown during start-up: six labels and nothing else.
#include "core/services/splash.h"

#include <QFrame>
#include <QPointer>

#include <vector>

class QLabel;

namespace qv::ui {

class frmSplash final : public QFrame {
    Q_OBJECT
public:
    explicit frmSplash(const SplashTexts& texts, QWidget* parent = nullptr);
};

// The splash window stays above every other window: a window raised during start-up (a
// box, the wait of a save for another program's lock) would open behind it and the
// program would look frozen. While one of these lives, the splash is hidden; it shows
// again after.
class SplashSetAside {
public:
    SplashSetAside();
    ~SplashSetAside();
    SplashSetAside(const SplashSetAside&) = delete;
    SplashSetAside& operator=(const SplashSetAside&) = delete;

private:
    std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace qv::ui
