#pragma once
// The main window: menu bar, the tab strip with its six tab frames, the status bar,
// the loading sequence with its debug-log lines and the exit question.
#include "core/selector.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QTabBar;

namespace qv::ui {

class DBTab;
class PronoTab;
class StatTab;
class EliminTab;
class TirStatTab;
class GameCommands;
class GameTab;
class SystemCreator;

class frmMain final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kTabCount = 6;

    // Loads the window: caption, size, tabs, payouts and status bar.
    explicit frmMain(QWidget* parent = nullptr);

    int curTab() const { return curTab_; }
    QFrame* frameTab(int index) const { return frames_.at(static_cast<std::size_t>(index)); }
    QTabBar* tabStrip() const { return TabStrip_; }
    DBTab* dbTab() const { return dbTab_; }
    PronoTab* pronoTab() const { return pronoTab_; }
    StatTab* statTab() const { return statTab_; }
    EliminTab* eliminTab() const { return eliminTab_; }
    TirStatTab* tirStatTab() const { return tirStatTab_; }
    GameTab* gameTab() const { return gameTab_; }
    GameCommands* gameCommands() const { return gameCommands_; }
    SystemCreator* systemCreator() const { return systemCreator_; }
    // The main window's number selector, shared by the statistics and the games.
    selector& mainSelector() { return mainSelector_; }

    // Places the tab frames and runs the tab initialisers in their fixed order.
    void frmInitTab();
    // Refills the draw list and the draw spinners of the other tabs.
    void frmUpdateDBList();
    // Shows the payout table on the games tab.
    void frmShowRapport();
    // Panel 1: the number of draws in the database.
    void showDrawCount();
    // Panel 2: the count of numbers selected on the statistics tab's grid.
    void frmShowSelectedCount();
    // Copies the eliminators tab into the program-wide eliminator set.
    void frmGetEliminators();

    // Asks "Etes-vous sûr de vouloir quitter <name>?"; true when the user said Yes.
    static bool confirmExit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildTabs();
    void buildStatusBar();
    void switchTab(int index);
    // Runs one loading procedure; a failure shows the system-error box and ends it.
    void guarded(const std::function<void()>& procedure);

    void frmInitDBTab();
    void frmInitStatTab();
    void frmInitEliminTab();
    void frmInitGameTab();
    void frmInitTirStatTab();
    void frmInitPronoTab();
    // The draw spinners of the other tabs after the draw list was refilled with
    // `count` draws (0: the database is empty).
    void setDrawRanges(int count);
    // The game-building commands on the games tab's toolbars and lists.
    void wireGameCommands();

    QTabBar* TabStrip_ = nullptr;
    std::array<QFrame*, kTabCount> frames_{};
    DBTab* dbTab_ = nullptr;
    PronoTab* pronoTab_ = nullptr;
    StatTab* statTab_ = nullptr;
    EliminTab* eliminTab_ = nullptr;
    TirStatTab* tirStatTab_ = nullptr;
    GameTab* gameTab_ = nullptr;
    GameCommands* gameCommands_ = nullptr;
    SystemCreator* systemCreator_ = nullptr;
    selector mainSelector_;
    QLabel* statusPanel1_ = nullptr;
    QLabel* statusPanel2_ = nullptr;
    int curTab_ = 0;
};

}  // namespace qv::ui
