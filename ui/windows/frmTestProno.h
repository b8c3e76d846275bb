#pragma once
// The prediction tester: scores the prediction rules as they stood at a base draw,
// takes the best-scored numbers and lists, for each draw around the base draw, how
// many of them it holds. A modeless top-level window of its own, so that the
// progress dialog, which disables the main window, leaves it usable.
#include "ui/kit/BusyFlag.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeWidget;

namespace qv::ui {

class UpDown;

// Held while the prediction collection computes, from the tester or the predictions
// tab: their commands that touch the rules do nothing meanwhile.
BusyFlag& pronosticsBusy();

class frmTestProno final : public QWidget {
    Q_OBJECT
public:
    explicit frmTestProno(QWidget* parent = nullptr);

    // The draw database now holds `count` draws (after the draw list was refilled):
    // the spin button keeps to 1..count.
    void setDrawRange(int count);

    std::int32_t curTir() const { return curTir_; }
    std::int32_t validTir() const { return validTir_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClick(const QString& key);
    void runTest();
    void spinChanged();
    void validateNumTir();
    void showBase(std::int32_t k);
    // Shows the message for a field left empty or out of range.
    static void refuseFields();

    QToolBar* toolBar_ = nullptr;
    QLineEdit* txtNumTir_ = nullptr;
    UpDown* spnTir_ = nullptr;
    QLabel* lblDescTir_ = nullptr;
    QLineEdit* txtNbrCount_ = nullptr;
    QLineEdit* txtTirBefore_ = nullptr;
    QLineEdit* txtTirAfter_ = nullptr;
    QTreeWidget* lvWResult_ = nullptr;
    std::int32_t curTir_ = 0;
    std::int32_t validTir_ = 0;
};

}  // namespace qv::ui
