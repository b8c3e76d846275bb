#pragma once
// The draw-database tab: the toolbar of its six commands, the list of every draw (a
// view on the database that keeps nothing per row) and a read-only number grid
// showing a draw: the latest after a refill, then the first selected one, which
// "Modifier" and "Supprimer" act on. With no row selected (after a refill, or once the
// user takes the selection away) these two commands are disabled.
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

class DrawListModel;
class GridListView;

class DBTab final : public QWidget {
    Q_OBJECT
public:
    // Lays the tab out inside its frame; stripWidth is the tab strip's width.
    DBTab(QWidget* frame, int stripWidth);
    ~DBTab() override;

    // Refills the list, no row selected, and shows the latest draw. Runs `onDrawRange` (the other tabs'
    // draw spinners) once the rows are in.
    void frmUpdateDBList();
    // Position (1-based) of the first selected row; 0 when none is selected.
    int frmGetSelectedDBComb() const;
    // Shows draw k (1-based) on the grid and in the description.
    void showDraw(int k);

    // Called after each toolbar command that may change the count (status panel 1).
    std::function<void()> onStatusChanged;
    // Sets the draw spinners of the other tabs to 1..n after a refill; n is 0 when
    // the database is empty (each tab decides what an empty range means to it).
    std::function<void(int)> onDrawRange;

    QToolBar* toolbar() const { return tbarDB_; }
    GridListView* list() const { return lvwDBcomb_; }
    host::ControlHandle* grid() const { return grdDB_.get(); }

private:
    void frmInitDBList();
    void buttonClick(int position);
    // Shows the first selected draw and enables the commands on it; with none, disables
    // them and leaves the draw shown as it is.
    void followSelection();
    // "Modifier" and "Supprimer".
    std::array<QAction*, 2> oneDrawCommands() const;

    QToolBar* tbarDB_ = nullptr;
    DrawListModel* draws_ = nullptr;
    GridListView* lvwDBcomb_ = nullptr;
    QLabel* lblDBCombDesc_ = nullptr;
    std::unique_ptr<host::ControlHandle> grdDB_;
};

}  // namespace qv::ui
