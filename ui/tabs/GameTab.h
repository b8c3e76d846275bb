#pragma once
// The games tab: the current game's list under its toolbar on the left; on the right
// the sub-tab strip "Vérifications", "Performances", "Rapports" and "Jeux", the last
// holding the six game-design sub-tabs.
//
// The layout and the two sub-tab switches are in GameTabLayout.cpp and
// GameTabDesign.cpp; the verification, the performance runs and the payouts in
// GameTabResults.cpp. The commands of the current-game toolbar, of the design toolbar
// and of the "Créer" toolbar belong to the game-building code, which the window wires
// to the hooks below; their buttons are placed and named here.
#include "games/gameResult.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabBar;
class QToolBar;

namespace qv {
class lotoComb;
}
namespace qv::host {
class ControlHandle;
}

namespace qv::ui {

class GridListView;
class UpDown;

class GameTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRanks = gameResult::kRanks;
    static constexpr int kGameTabs = 4;
    static constexpr int kDesignTabs = 6;
    enum GameSubTab { kVerif = 0, kPerfo = 1, kRapp = 2, kJeux = 3 };
    enum DesignSubTab { kReduced = 0, kFixed = 1, kManual = 2, kRandom = 3, kSelectors = 4, kCreate = 5 };

    // Lays the tab out inside its frame (the games tab's frame of the main window).
    explicit GameTab(QWidget* frame);
    ~GameTab() override;

    // The draw list was refilled: the verification up-down takes 1..count with the
    // latest draw (1..0 and 0 for an empty database), the shown draw is refreshed and
    // the last whole-history scan is dropped (its positions may name other draws).
    void setDrawRange(int count);
    // The current game changed: the last whole-history scan is dropped.
    void currentGameChanged();

    // ---- Hooks for the game-building commands (positions are 1-based) ----
    std::function<void(int)> onGameButton;        // tbarGame ButtonClick
    std::function<void(int)> onGamePrintMenu;     // tbarGame button 6, menu entry 1..3
    std::function<void()> onUpdateListClick;      // chkUpdateList Click
    std::function<void(int)> onGameDefButton;     // tbarGameDef ButtonClick
    std::function<void(int)> onCreateGameButton;  // tbarCreateGame ButtonClick
    // The design sub-tab shown by a switch (lvwGameDef is listed again for it).
    std::function<void(int)> onDesignTabShown;

    // ---- Sub-tabs ----
    int curGameTab() const { return curGameTab_; }
    int curGameDesignTab() const { return curGameDesignTab_; }
    // The Click handlers of the two strips (also run by selecting a tab).
    void TabGame_Click();
    void tabGameDesign_Click();
    // Fills cmbGameType with the labels of the reduced (fixed-number) systems, without
    // emptying it first, and selects the first entry.
    void frmListReducedGames();
    void frmListFixedGames();

    // ---- Verification, performance, payouts ----
    // Shows the draw of the up-down and refreshes the results of the visible sub-tab.
    void updVerifComb_Change();
    // Verifies the current game against one combination and fills the rows and total.
    void frmVerifyGame(const lotoComb& comb);
    // Writes the payout table into the eleven boxes.
    void frmShowRapport();
    // Copies the payout boxes into the payout table; a box that is blank or does not
    // begin with a number keeps its rank's payout and shows it again.
    void commitPayoutBoxes();
    // The amounts' text form, one for every amount and payout of the tab.
    static QString amountText(float value);
    // The longest text amountText gives, which the amount boxes and labels are wide enough for.
    static QString widestAmountText();
    // The longest count of winning grids a scan gives, which the count labels are wide
    // enough for.
    static QString widestCountText();

    // ---- Controls, by their names ----
    QToolBar* tbarGame() const { return tbarGame_; }
    QMenu* tbarGamePrintMenu() const { return printMenu_; }
    GridListView* lvwGame() const { return lvwGame_; }
    QCheckBox* chkUpdateList() const { return chkUpdateList_; }
    QTabBar* TabGame() const { return TabGame_; }
    QFrame* frameGameTab(int i) const { return frameGameTab_.at(static_cast<std::size_t>(i)); }

    QLabel* lblVerifCombTitle() const { return lblVerifCombTitle_; }
    QLineEdit* txtVerifComb() const { return txtVerifComb_; }
    UpDown* updVerifComb() const { return updVerifComb_; }
    QLabel* lblVerifComb() const { return lblVerifComb_; }
    QLabel* lblNumDB(int i) const { return lblNumDB_.at(static_cast<std::size_t>(i)); }
    QLabel* lblCompDB() const { return lblCompDB_; }
    QLabel* lblVerWinTot() const { return lblVerWinTot_; }
    QLabel* lblVerWinTitle(int i) const { return lblVerWinTitle_.at(static_cast<std::size_t>(i)); }
    QLabel* lblVerComb(int i) const { return lblVerComb_.at(static_cast<std::size_t>(i)); }
    QLabel* lblVerPrice(int i) const { return lblVerPrice_.at(static_cast<std::size_t>(i)); }
    QToolBar* tbarPerfo() const { return tbarPerfo_; }
    QPushButton* cmdPerfDate(int i) const { return cmdPerfDate_.at(static_cast<std::size_t>(i)); }
    QProgressBar* pgrScanDB() const { return pgrScanDB_; }
    QToolBar* tbarRapp() const { return tbarRapp_; }
    QLineEdit* txtRapPrice(int i) const { return txtRapPrice_.at(static_cast<std::size_t>(i)); }

    QTabBar* tabGameDesign() const { return tabGameDesign_; }
    QFrame* frameGameDef(int i) const { return frameGameDef_.at(static_cast<std::size_t>(i)); }
    QToolBar* tbarGameDef() const { return tbarGameDef_; }
    QComboBox* cmbGameType() const { return cmbGameType_; }
    GridListView* lvwGameDef() const { return lvwGameDef_; }
    host::ControlHandle* grdGameDef() const { return grdGameDef_.get(); }
    QLabel* lblNrandomGrid() const { return lblNrandomGrid_; }
    QLineEdit* txtNrandomGrid() const { return txtNrandomGrid_; }
    QLabel* lblSelect() const { return lblSelect_; }
    QCheckBox* chkSelect(int i) const { return chkSelect_.at(static_cast<std::size_t>(i)); }
    QToolBar* tbarCreateGame() const { return tbarCreateGame_; }
    QLabel* lblNFixedNbr() const { return lblNFixedNbr_; }
    QLabel* lblChoosenNbr() const { return lblChoosenNbr_; }
    QLabel* lblWinNbr() const { return lblWinNbr_; }
    QLineEdit* txtNFixedNbr() const { return txtNFixedNbr_; }
    QLineEdit* txtChoosenNbr() const { return txtChoosenNbr_; }
    QLineEdit* txtWinNbr() const { return txtWinNbr_; }
    UpDown* updnNFixed() const { return updnNFixed_; }
    UpDown* updnNChoosen() const { return updnNChoosen_; }
    UpDown* updnNWin() const { return updnNWin_; }
    QLabel* lblnGameDefComb() const { return lblnGameDefComb_; }
    QLabel* lblCost() const { return lblCost_; }

private:
    struct ScanResults;

    // GameTabLayout.cpp
    void createGameControls();
    void layoutGameTab();
    // GameTabDesign.cpp
    void createDesignControls();
    void layoutDesignTabs();
    void placeDesignControls(int tab);
    // GameTabResults.cpp
    void connectResults();
    void clearResultRows();
    void showResult(const gameResult& r);
    void tbarPerfo_ButtonClick(int position);
    void tbarRapp_ButtonClick(int position);
    void frmScanDBPerf();
    void frmRandomPerf(const std::vector<lotoComb>& combs);
    void cmdPerfDate_Click(int index);
    void setDateButtonsEnabled(bool enabled);
    void dropScanResults();

    int curGameTab_ = 0;
    int curGameDesignTab_ = 0;
    int w3_ = 0, w4_ = 0;  // text widths of " 000 " and " 0000 "

    QToolBar* tbarGame_ = nullptr;
    QMenu* printMenu_ = nullptr;
    GridListView* lvwGame_ = nullptr;
    QCheckBox* chkUpdateList_ = nullptr;
    QTabBar* TabGame_ = nullptr;
    QFrame* TabGameBody_ = nullptr;
    std::array<QFrame*, kGameTabs> frameGameTab_{};

    QLabel* lblVerifCombTitle_ = nullptr;
    QLineEdit* txtVerifComb_ = nullptr;
    UpDown* updVerifComb_ = nullptr;
    QLabel* lblVerifComb_ = nullptr;
    std::array<QLabel*, 6> lblNumDB_{};
    QLabel* lblCompDB_ = nullptr;
    QLabel* lblVerWinTot_ = nullptr;
    std::array<QLabel*, kRanks> lblVerWinTitle_{};
    std::array<QLabel*, kRanks> lblVerComb_{};
    std::array<QLabel*, kRanks> lblVerPrice_{};
    QToolBar* tbarPerfo_ = nullptr;
    std::array<QPushButton*, kRanks> cmdPerfDate_{};
    QProgressBar* pgrScanDB_ = nullptr;
    QToolBar* tbarRapp_ = nullptr;
    std::array<QLineEdit*, kRanks> txtRapPrice_{};

    QTabBar* tabGameDesign_ = nullptr;
    QFrame* tabGameDesignBody_ = nullptr;
    std::array<QFrame*, kDesignTabs> frameGameDef_{};
    QToolBar* tbarGameDef_ = nullptr;
    QComboBox* cmbGameType_ = nullptr;
    GridListView* lvwGameDef_ = nullptr;
    std::unique_ptr<host::ControlHandle> grdGameDef_;
    QLabel* lblNrandomGrid_ = nullptr;
    QLineEdit* txtNrandomGrid_ = nullptr;
    QLabel* lblSelect_ = nullptr;
    std::array<QCheckBox*, 3> chkSelect_{};
    QToolBar* tbarCreateGame_ = nullptr;
    QLabel* lblNFixedNbr_ = nullptr;
    QLabel* lblChoosenNbr_ = nullptr;
    QLabel* lblWinNbr_ = nullptr;
    QLineEdit* txtNFixedNbr_ = nullptr;
    QLineEdit* txtChoosenNbr_ = nullptr;
    QLineEdit* txtWinNbr_ = nullptr;
    UpDown* updnNFixed_ = nullptr;
    UpDown* updnNChoosen_ = nullptr;
    UpDown* updnNWin_ = nullptr;
    QLabel* lblnGameDefComb_ = nullptr;
    QLabel* lblCost_ = nullptr;

    std::unique_ptr<ScanResults> scan_;
};

}  // namespace qv::ui
