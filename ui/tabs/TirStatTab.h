#pragma once
// The per-draw analysis tab: one past draw at a time, chosen with an up-down, shown
// as its number of the day, its date and seven coloured balls, with the rows of the
// analyses the user ticks. A ball's colour tells whether its number is in the
// selection of the statistics tab's number grid; clicking the ball toggles it there.
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

class UpDown;

class TirStatTab final : public QWidget {
    Q_OBJECT
public:
    // Lays the tab out inside its frame and fills the list of analyses. The balls
    // read and change the selection of `statSelection` (a number grid, may be null:
    // the balls then show every number as unselected and clicks do nothing).
    TirStatTab(QWidget* frame, host::ControlHandle* statSelection);

    // The draw database holds `count` draws (at least one): the up-down runs from 1
    // to count and shows the latest draw.
    void setDrawRange(int count);
    void setStatSelection(host::ControlHandle* grid) { statSelection_ = grid; }

    // Shows the draw of the up-down and recomputes the rows. A position outside the
    // draw database leaves the tab as it is.
    void refresh();

    UpDown* upDown() const { return updnTirNbr_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ballClick(int index);
    // The numbers selected on the statistics grid (none without it).
    std::vector<std::int16_t> selectedNumbers() const;
    void paintBall(int index, bool selected);

    QLabel* lblTirTitle_ = nullptr;
    UpDown* updnTirNbr_ = nullptr;
    QLineEdit* txtTirNbr_ = nullptr;
    QLabel* lblTirInfo_ = nullptr;
    std::array<QLabel*, 7> lblNumTir_{};
    QTreeWidget* lvwTirStat_ = nullptr;
    QListWidget* lstStatTirType_ = nullptr;
    host::ControlHandle* statSelection_ = nullptr;
};

}  // namespace qv::ui
