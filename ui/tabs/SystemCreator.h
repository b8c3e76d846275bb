#pragma once
// The "Créer" design sub-tab's commands: computes a new reduced system (or a system
// with fixed numbers) from the three counters, lists its grids with their count and
// cost, adds it to the program's lists of systems and opens the created-games
// manager. It keeps the fixed count below the winning count as the counters change.
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace qv {
class gameDef;
}

namespace qv::ui {

class GridListModel;
class GridListView;
class UpDown;

class SystemCreator final : public QObject {
    Q_OBJECT
public:
    struct Controls {
        UpDown* updnNFixed = nullptr;    // buddy txtNFixedNbr
        UpDown* updnNWin = nullptr;      // buddy txtWinNbr
        UpDown* updnNChoosen = nullptr;  // buddy txtChoosenNbr
        GridListView* lvwGameDef = nullptr;
        QLabel* lblnGameDefComb = nullptr;
        QLabel* lblCost = nullptr;
    };
    explicit SystemCreator(const Controls& controls, QObject* parent = nullptr);
    ~SystemCreator() override;

    // "Calculer": false when the search failed or was cancelled (nothing changes then).
    bool compute();
    // "Ajouter": adds the last computed system to its list and saves it; nothing
    // before the first successful computation.
    void add();
    // "Liste": the created-games manager, modal over `parent`.
    void openList(QWidget* parent);
    // Shows the computed system's grids again in lvwGameDef (the "Créer" sub-tab shown).
    void showComputed();

    // The system last computed; nullptr before the first successful computation.
    const gameDef* createdGameDef() const { return createdGameDef_.get(); }
    GridListModel* model() const { return model_; }

    // Runs after a system was added, deleted or renamed: the owner lists the systems again.
    std::function<void()> onSystemsChanged;

    // "<n> combinaisons" and the cost of n grids: "<cost> <unit>", with an "s" when not 0.
    static QString combCountText(std::int32_t nComb);
    static QString costText(float price, std::int32_t nComb, const std::string& unit);

private:
    void fixedChanged();
    void winChanged();

    Controls c_;
    GridListModel* model_;
    std::unique_ptr<gameDef> createdGameDef_;
    // The counts of the last computation: "Ajouter" chooses the list from the fixed one.
    std::int16_t nWin_ = 0, nFixed_ = 0, nChoosen_ = 0;
};

}  // namespace qv::ui
