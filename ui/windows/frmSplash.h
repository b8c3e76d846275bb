#pragma once
// The splash window shown during start-up: six labels and nothing else.
#include "core/services/splash.h"

#include <QFrame>

class QLabel;

namespace qv::ui {

class frmSplash final : public QFrame {
    Q_OBJECT
public:
    explicit frmSplash(const SplashTexts& texts, QWidget* parent = nullptr);
};

}  // namespace qv::ui
