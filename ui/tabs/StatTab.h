#pragma once
// The statistics tab: the toolbar with its drop-down of the 17 statistic types, the
// study range, the result list with its summary, the type's caption and description,
// and the 49-number grid whose selection the other tabs share.
#include "core/selector.h"
#include "statistics/modStats.h"
#include "ui/windows/frmGraph.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

class UpDown;

class StatTab final : public QWidget {
    Q_OBJECT
public:
    // Sets the tab up inside its frame (the empty draw range until setDrawRange).
    // mainSelector is the main window's number selector, shared with the games tab.
    StatTab(QWidget* frame, selector& mainSelector);
    ~StatTab() override;

    // The study range after the draw list was refilled: 1 to count (1 to 0 when the
    // database is empty), and the date labels of both ends.
    void setDrawRange(int count);

    // The shared selection grid; its Click runs onSelectionChanged, whoever changed it.
    host::ControlHandle* grdStatNbrSelector() const { return grdStatNbrSelector_.get(); }
    // "N numéros sélectionés" / "N numéro sélectioné" for the grid's selection.
    QString selectedCountText() const;
    // Panel 2 of the status bar: frmMain writes selectedCountText() there.
    std::function<void()> onSelectionChanged;

    // The number choice handed to the statistics engine (also the game design's).
    selector& mainSelector() { return mainSelector_; }

    int curStatType() const { return curStatType_; }
    int withCompl() const { return withCompl_; }
    QToolBar* toolbar() const { return tbarStats_; }
    QMenu* typeMenu() const { return typeMenu_; }
    UpDown* updStatStart() const { return updStatStart_; }
    UpDown* updStatEnd() const { return updStatEnd_; }
    QTreeWidget* resultList() const { return lvwStatsResult_; }
    // The graph window while it is loaded, else null.
    frmGraph* graphWindow() const { return graphWindow_; }

    // The toolbar's commands by position 1..6, and the drop-down's entry 1..17.
    void tbarStats_ButtonClick(int position);
    void tbarStats_ButtonMenuClick(int index);

private:
    void buildToolbar();
    void buildRange();
    void layOut(int W, int H);
    void showCaptions(const QString& label);
    void writeDateLabels();
    void updStatStart_Change();
    void updStatEnd_Change();
    void lvwStatsResult_Click();
    void frmShowSelectedCount();
    void frmShowStatGraph();
    void openGraphWindow();
    void closeGraphWindow(bool keepRect);
    QAction* button(int position) const;

    QToolBar* tbarStats_ = nullptr;
    QMenu* typeMenu_ = nullptr;
    QLabel* lblStatType_ = nullptr;
    QTreeWidget* lvwStatsResult_ = nullptr;
    QLabel* lblStatDesc_ = nullptr;
    QLabel* lblStatsStatus_ = nullptr;
    std::unique_ptr<host::ControlHandle> grdStatNbrSelector_;
    QGroupBox* frameStatsRange_ = nullptr;
    QLineEdit* txtStatStart_ = nullptr;
    QLineEdit* txtStatEnd_ = nullptr;
    UpDown* updStatStart_ = nullptr;
    UpDown* updStatEnd_ = nullptr;
    QLabel* lblStatStartDate_ = nullptr;
    QLabel* lblStatEndDate_ = nullptr;
    QPointer<frmGraph> graphWindow_;

    int curStatType_ = 1;
    int withCompl_ = 0;
    selector& mainSelector_;
    // The computation the result list shows: its rows are read by its own type.
    std::optional<modStats::StatRun> shownRun_;
};

}  // namespace qv::ui
