#pragma once
// The commands of the current game (toolbar tbarGame, chkUpdateList) and of the game
// in construction (toolbar tbarGameDef): choosing the numbers, computing grids into
// the game in construction, adding them to the current game, loading, saving,
// eliminating, deleting and printing. The lists are views on the two games
// themselves, so refreshing them costs the same for ten grids as for millions.
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv {
class selector;
}

namespace qv::ui {

class GridListModel;
class GridListView;

class GameCommands final : public QObject {
    Q_OBJECT
public:
    struct Controls {
        GridListView* lvwGame = nullptr;
        QCheckBox* chkUpdateList = nullptr;
        GridListView* lvwGameDef = nullptr;
        QComboBox* cmbGameType = nullptr;
        QLineEdit* txtNrandomGrid = nullptr;
        std::array<QCheckBox*, 3> chkSelect{};
    };
    // What the commands read of other tabs, given by the main window.
    struct Sources {
        // The design sub-tab shown (0 "Réduits" .. 5 "Créer").
        std::function<int()> curGameDesignTab;
        // The numbers of the statistics tab's selection grid, in its order.
        std::function<std::vector<std::int16_t>()> statSelection;
        // The numbers of the ticked rows of the predictions list, in list order.
        std::function<std::vector<std::int16_t>()> pronoSelection;
        // Copies the eliminators tab into the eliminator set.
        std::function<void()> getEliminators;
        // The current game may have changed (the list is about to be refilled).
        std::function<void()> gameChanged;
        // Refreshes the verification display after the list was refilled.
        std::function<void()> afterGameListFilled;
    };
    GameCommands(const Controls& controls, Sources sources, selector& mainSelector, QObject* parent = nullptr);

    // tbarGame buttons 1 to 5 and the entries 1 to 3 of button 6's menu.
    void gameButtonClick(int index);
    void gameMenuClick(int entry);
    // tbarGameDef buttons 1 to 4.
    void gameDefButtonClick(int index);
    // chkUpdateList clicked.
    void updateListClicked();
    // The design sub-tab `tab` was just shown: lvwGameDef lists the game in
    // construction there when it was computed on that sub-tab, nothing otherwise.
    void designTabShown(int tab);

    void frmAddComposedGame();
    void frmClearCurrentGame();
    void frmClearComposedGame();
    void frmUpdateGameList();
    void frmDeleteGameComb();
    void frmUpdateSelector();
    // "Sélection" and "Calculer" of tbarGameDef.
    void selectNumbers();
    bool computeComposedGame();
    // The main window's error box (701).
    static void frmShowError(int code);

    GridListModel* gameModel() const { return gameModel_; }
    GridListModel* composedModel() const { return composedModel_; }

private:
    // The random-grid count of txtNrandomGrid: -1 when empty; false after a message
    // when the text is not a whole number of 16 bits.
    bool randomGridCount(std::int32_t& count) const;

    Controls c_;
    Sources s_;
    selector& mainSelector_;
    GridListModel* gameModel_;
    GridListModel* composedModel_;
};

}  // namespace qv::ui
