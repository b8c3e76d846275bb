#pragma once
// The progress dialog of long operations. Modeless; while it exists the main window
// is disabled. The Cancel button's mark is the text the operation polls.
#include "core/services/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv::ui {

class frmProgress final : public QDialog, public ProgressDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);
    ~frmProgress() override;

    void setCaption(const std::string& caption) override;
    void setInfo(const std::string& text) override;
    void setBarVisible(ProgressBarId bar, bool visible) override;
    void setBarRange(ProgressBarId bar, double minimum, double maximum) override;
    void setBarValue(ProgressBarId bar, double value) override;
    void setCancelVisible(bool visible) override;
    std::string cancelMark() const override;
    void setCancelMark(const std::string& mark) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QProgressBar* barFor(ProgressBarId bar) const;
    QProgressBar* ProgressBar2_;
    QProgressBar* ProgressBar_;
    QLabel* lblInfo_;
    QPushButton* cmdCancel_;
    QWidget* disabledMainWindow_ = nullptr;
};

// The program's main window, found by its object name "frmMain"; null when none.
QWidget* findMainWindow();

}  // namespace qv::ui
