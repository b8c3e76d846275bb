#pragma once
// The winning dates of one rank: the draws of the last whole-history scan in which the
// current game won that rank, oldest first, with the number of winning grids in each.
#include "games/gameResult.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace qv::ui {

class frmWinDate final : public QDialog {
    Q_OBJECT
public:
    // winRank 1..11; wins: that rank's winning draws from the scan.
    frmWinDate(int winRank, const std::vector<gameWin>& wins, QWidget* parent = nullptr);

    QTreeWidget* list() const { return lvwWinDate_; }

private:
    QTreeWidget* lvwWinDate_;
    QPushButton* cmdExit_;
};

}  // namespace qv::ui
