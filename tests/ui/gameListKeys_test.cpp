// The current game's list ("Jeux", one row selected at a time) under every key after a
// click: the grid painted selected is the one "Supprimer" deletes once the question is
// answered "Oui"; with none painted, none is deleted.
#include "gameTabFixture.h"
#include "listKeys.h"
#include "ui/kit/GridListView.h"

#include <QCheckBox>

namespace qv::test {
namespace {

class GameListKeysTest : public GameTabFixture {
protected:
    static constexpr int kGrids = 10;

    // The game of ten grids, its list filled anew ("Mise à jour de la liste" unticked,
    // then ticked again).
    void fillGame() {
        currentGame().clear();
        for (int k = 0; k < kGrids; ++k)
            currentGame().Add(gameComb::make({1, 2, 3, 4, 5, static_cast<std::int16_t>(6 + k)}, 21));
        for (int k = 0; k < 2; ++k) QTest::mouseClick(tab->chkUpdateList(), Qt::LeftButton);
        ASSERT_EQ(tab->lvwGame()->model()->rowCount(), kGrids);
    }
    // The last number of each grid, which tells them apart.
    static std::vector<int> grids() {
        std::vector<int> last;
        for (int k = 1; k <= currentGame().Count(); ++k) last.push_back(currentGame().Item(k).num(6));
        return last;
    }
};

TEST_F(GameListKeysTest, TheGridPaintedSelectedIsTheOneDeleteTakes) {
    showSubTab(ui::GameTab::kJeux);
    ui::GridListView* list = tab->lvwGame();
    for (const ListKey& key : listKeys()) {
        SCOPED_TRACE(key.name);
        fillGame();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(3).center());
        pressOnList(list, key);
        const std::set<int> painted = highlightedRows(list);
        ASSERT_LE(painted.size(), 1u);
        std::vector<int> expected = grids();
        if (!painted.empty()) expected.erase(expected.begin() + *painted.begin());
        press("tbarGame", 3);
        EXPECT_EQ(grids(), expected) << describe(painted);
    }
}

}  // namespace
}  // namespace qv::test
