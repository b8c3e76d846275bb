// The current game's list over every combination of 49 numbers (13,983,816 grids):
// the list shows a page at a time while its scroll bar, keys, clicks and wheel run
// over the whole game, and the selected grid is a grid of the whole game.
#include "gameTabFixture.h"
#include "ui/kit/GridListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace qv::test {
namespace {

constexpr int kEveryCombination = 13'983'816;

// The game of every combination, built once for the suite: each test swaps it in as
// the current game and back out (a test that cleared it has it built again).
game& spareGame() {
    static game spare;
    return spare;
}

game& everyCombination() {
    if (spareGame().Count() != kEveryCombination) {
        std::vector<std::int16_t> all;
        for (std::int16_t n = 1; n <= 49; ++n) all.push_back(n);
        spareGame().clear();
        spareGame().computeManual(all);
    }
    return spareGame();
}

class GameListPagingTest : public GameTabFixture {
protected:
    void SetUp() override {
        GameTabFixture::SetUp();
        // The games sub-tab: a refilled list is not checked against a draw at once.
        showSubTab(ui::GameTab::kJeux);
        currentGame().clear();
        std::swap(currentGame(), everyCombination());
        ASSERT_EQ(currentGame().Count(), kEveryCombination);
        list = tab->lvwGame();
        refillList();
        ASSERT_EQ(list->model()->rowCount(), kEveryCombination);
    }
    void TearDown() override {
        window.reset();
        if (currentGame().Count() == kEveryCombination) std::swap(currentGame(), spareGame());
        GameTabFixture::TearDown();
    }
    // "Mise à jour de la liste" unticked, then ticked again: the list is filled anew.
    void refillList() {
        for (int k = 0; k < 2; ++k) QTest::mouseClick(tab->chkUpdateList(), Qt::LeftButton);
    }
    // The texts of a row on screen, as the page paints them.
    QStringList shownRow(int row) const {
        const auto* page = list->findChild<QTableView*>();
        const int pageRow = row - list->topRow();
        QStringList texts;
        for (int c = 0; c < 7; ++c) texts << page->model()->index(pageRow, c).data().toString();
        return texts;
    }
    // The rows the page paints selected, as rows of the whole game (1-based).
    QList<int> paintedSelected() const {
        const auto* page = list->findChild<QTableView*>();
        QList<int> rows;
        for (const QModelIndex& i : page->selectionModel()->selectedRows()) rows << list->topRow() + i.row() + 1;
        return rows;
    }
    bool shownWhole(int row) const {
        const QRect r = list->rowRect(row);
        return !r.isEmpty() && r.top() >= 0 && r.bottom() < list->viewport()->height();
    }
    // Turns the wheel over the rows one notch at a time; down when `notches` < 0.
    void wheel(int notches) {
        const QPointF at = list->viewport()->rect().center();
        for (int k = 0; k < std::abs(notches); ++k) {
            QWheelEvent event(at, list->viewport()->mapToGlobal(at), {}, {0, notches < 0 ? -120 : 120},
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }

    ui::GridListView* list = nullptr;
};

TEST_F(GameListPagingTest, TheEndOfTheScrollBarShowsTheLastGrids) {
    EXPECT_EQ(list->objectName(), "lvwGame");
    EXPECT_EQ(shownRow(0), (QStringList{"1)", "1", "2", "3", "4", "5", "6"}));
    QScrollBar* bar = list->rowScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(list->topRow() + list->wholeRowsShown(), kEveryCombination);
    EXPECT_TRUE(shownWhole(kEveryCombination - 1));
    EXPECT_EQ(shownRow(kEveryCombination - 1), (QStringList{"13983816)", "44", "45", "46", "47", "48", "49"}));
    EXPECT_EQ(shownRow(kEveryCombination - 2), (QStringList{"13983815)", "43", "45", "46", "47", "48", "49"}));
    EXPECT_EQ(list->selectedRow(), 0);  // scrolling selects nothing
}

TEST_F(GameListPagingTest, KeysMoveOverTheWholeGame) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        std::function<int(int wholeRows)> selected;  // 1-based
    };
    const Case cases[] = {
        {"Down starts on the top row", {Qt::Key_Down}, [](int) { return 1; }},
        {"Down moves one row", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, [](int) { return 3; }},
        {"PageDown moves a page", {Qt::Key_Home, Qt::Key_PageDown}, [](int w) { return 1 + w; }},
        {"End goes to the last grid", {Qt::Key_End}, [](int) { return kEveryCombination; }},
        {"Down stops at the end", {Qt::Key_End, Qt::Key_Down}, [](int) { return kEveryCombination; }},
        {"Up from the end", {Qt::Key_End, Qt::Key_Up}, [](int) { return kEveryCombination - 1; }},
        {"PageUp from the end", {Qt::Key_End, Qt::Key_PageUp}, [](int w) { return kEveryCombination - w; }},
        {"Home from the end", {Qt::Key_End, Qt::Key_Home}, [](int) { return 1; }},
        {"Up stops at the top", {Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp}, [](int) { return 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refillList();
        list->setFocus();
        for (Qt::Key key : c.keys) QTest::keyClick(list->findChild<QTableView*>(), key);
        const int expected = c.selected(list->wholeRowsShown());
        EXPECT_EQ(list->selectedRow(), expected);
        EXPECT_TRUE(shownWhole(expected - 1));
        EXPECT_EQ(paintedSelected(), QList<int>{expected});
        EXPECT_EQ(shownRow(expected - 1).at(0), QString::number(expected) + ")");
    }
}

TEST_F(GameListPagingTest, AClickSelectsTheGridUnderItAndTheSelectionOutlivesScrolling) {
    list->rowScrollBar()->setValue(5'000'000);
    ASSERT_EQ(list->topRow(), 5'000'000);
    const int clicked = 5'000'000 + 2;  // the third row shown
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(clicked).center());
    EXPECT_EQ(list->selectedRow(), clicked + 1);
    EXPECT_EQ(paintedSelected(), QList<int>{clicked + 1});
    EXPECT_EQ(shownRow(clicked).at(0), "5000003)");

    wheel(-10);  // down, away from the selected row
    EXPECT_EQ(list->topRow(), 5'000'000 + 10 * QApplication::wheelScrollLines());
    EXPECT_EQ(list->selectedRow(), clicked + 1);
    EXPECT_TRUE(paintedSelected().isEmpty());
    wheel(10);
    EXPECT_EQ(list->topRow(), 5'000'000);
    EXPECT_EQ(paintedSelected(), QList<int>{clicked + 1});

    // The list far away: a key moves on from the selected row and brings it back.
    list->rowScrollBar()->setValue(0);
    QTest::keyClick(list->findChild<QTableView*>(), Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), clicked + 2);
    EXPECT_TRUE(shownWhole(clicked + 1));
    EXPECT_EQ(paintedSelected(), QList<int>{clicked + 2});
}

TEST_F(GameListPagingTest, TheCutLastRowClickedIsScrolledIntoView) {
    const int cut = list->topRow() + list->wholeRowsShown();
    const QRect r = list->rowRect(cut);
    ASSERT_FALSE(r.isEmpty()) << "the viewport should end inside a row";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.top() + 1));
    EXPECT_EQ(list->selectedRow(), cut + 1);
    EXPECT_TRUE(shownWhole(cut));
}

TEST_F(GameListPagingTest, ARefilledOrClearedGameShowsItsTopWithNothingSelected) {
    QTest::keyClick(list->findChild<QTableView*>(), Qt::Key_End);
    ASSERT_EQ(list->selectedRow(), kEveryCombination);
    refillList();
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(list->topRow(), 0);
    EXPECT_EQ(list->rowScrollBar()->value(), 0);
    EXPECT_TRUE(paintedSelected().isEmpty());
    EXPECT_EQ(shownRow(0).at(0), "1)");

    QTest::keyClick(list->findChild<QTableView*>(), Qt::Key_End);
    press("tbarGame", 2);  // clear the game, Yes
    EXPECT_EQ(currentGame().Count(), 0);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(list->topRow(), 0);
    EXPECT_FALSE(list->rowScrollBar()->isVisible());
    EXPECT_EQ(list->findChild<QTableView*>()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace qv::test
