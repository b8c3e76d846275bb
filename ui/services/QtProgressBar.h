#pragma once
// A window's progress bar handed to the games' long operations (the scan bar of the
// verification sub-tab): their single-precision values go to the bar as whole numbers.
#include "games/progressBar.h"

#include <QProgressBar>

#include <cmath>

namespace qv::ui {

class QtProgressBar final : public ProgressBar {
public:
    explicit QtProgressBar(QProgressBar& bar) : bar_(bar) {}
    void setMin(float value) override { bar_.setMinimum(whole(value)); }
    void setMax(float value) override { bar_.setMaximum(whole(value)); }
    void setValue(float value) override { bar_.setValue(whole(value)); }

private:
    static int whole(float value) { return static_cast<int>(std::lround(value)); }
    QProgressBar& bar_;
};

}  // namespace qv::ui
