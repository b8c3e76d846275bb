// The commands of the current game and of the game in construction on their own
// controls: computing on a design sub-tab, error 701, accumulating random grids, the
// random-grid count check, the list refresh box, deleting a row and the selection
// preset from the never-drawn triplets.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/platform/oledate.h"
#include "core/selector.h"
#include "games/game.h"
#include "games/modGame.h"
#include "games/workTables.h"
#include "statistics/modStats.h"
#include "gamesWindowFixture.h"
#include "ui/kit/GridListView.h"
#include "ui/models/GridListModel.h"
#include "ui/tabs/GameCommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace qv::ui {
namespace {

// Tests GameCommands on its own controls inside the fixture's window, with no real dialogs. Each
// command call takes its replies from queues filled beforehand: fakes.prompts.numberAnswers for
// the number selector and fakes.messages.answers for questions. Every box shown is recorded in
// fakes.messages.shown, so a reply must be queued before the click that asks for it. The commands
// read designTab as the current design sub-tab, and afterGameListFilled counts how often the
// current game's list is filled. This helper returns the whole numbers from `from` to `to`, both
// included.
std::vector<std::int16_t> numbers(int from, int to) {
    std::vector<std::int16_t> v;
    for (int n = from; n <= to; ++n) v.push_back(static_cast<std::int16_t>(n));
    return v;
}

// Builds only the controls GameCommands uses, each parented to `window`; the commands are built
// last because they take the controls, the sources and `sel`.
class GameCommandsTest : public test::GamesWindowFixture {
protected:
    void SetUp() override {
        c.lvwGame = new GridListView(&window);
        c.chkUpdateList = new QCheckBox("Mise à jour de la liste", &window);
        // Ticked so that each time the current game is filled it also reaches lvwGame; the refresh
        // test unticks it.
        c.chkUpdateList->setChecked(true);
        c.lvwGameDef = new GridListView(&window);
        c.cmbGameType = new QComboBox(&window);
        // One entry per reduced system, in order, so index 0 is the first system, the one
        // computeWith uses while designTab is 0.
        for (std::int32_t i = 1; i <= modGame::nReducedGames(); ++i)
            c.cmbGameType->addItem(QString::fromStdString(modGame::reducedGames()(i).label()));
        c.txtNrandomGrid = new QLineEdit(&window);
        for (auto& box : c.chkSelect) box = new QCheckBox(&window);
        GameCommands::Sources s;
        // Read on every call, so a test can move the commands to another sub-tab by changing
        // designTab, without building them again.
        s.curGameDesignTab = [this] { return designTab; };
        s.afterGameListFilled = [this] { ++verificationRefreshes; };
        commands.emplace(c, s, sel);
    }
    // The draw database is shared, so the draw added by the triplet test is removed here.
    void TearDown() override { drawDB().clear(); }
    QStringList row(QAbstractItemModel* m, int r) const {
        QStringList texts;
        for (int col = 0; col < 7; ++col) texts << m->index(r, col).data().toString();
        return texts;
    }
    // Picks the numbers in the selector dialog, then computes.
    bool computeWith(const std::vector<std::int16_t>& picked) {
        // Queued before button 2, so the selector it opens takes these numbers;
        // computeComposedGame then reports whether the computation succeeded.
        fakes.prompts.numberAnswers.push_back(picked);
        commands->gameDefButtonClick(2);
        return commands->computeComposedGame();
    }
    std::size_t errorBoxes(const std::string& code) const {
        std::size_t n = 0;
        // Counts the boxes whose title ends in the code, such as "Erreur N° 701".
        for (const auto& m : fakes.messages.shown) n += m.title.ends_with("Erreur N° " + code);
        return n;
    }

    QWidget window;
    GameCommands::Controls c;
    selector sel;
    int designTab = 0;
    int verificationRefreshes = 0;
    // Optional so it can be built in SetUp, once the controls exist.
    std::optional<GameCommands> commands;
};

TEST_F(GameCommandsTest, AddIsRefusedWithError701UntilShownOnTheSubTabOfTheComputation) {
    commands->gameDefButtonClick(1);
    EXPECT_EQ(errorBoxes("701"), 1u);
    EXPECT_EQ(fakes.messages.shown.back().text, "Impossible d'ajouter le jeu: aucun jeu de ce type n'a été défini!!!");
    EXPECT_EQ(fakes.messages.shown.back().icon, MsgIcon::Information);
    EXPECT_EQ(currentGame().Count(), 0);

    // "5 numéros gagnants si 6 sur 10 en 18 grilles", on numbers 1 to 10.
    ASSERT_TRUE(computeWith(numbers(1, 10)));
    // The first system needs ten numbers, so the prompt asks for at least ten.
    EXPECT_EQ(fakes.prompts.numberRequests.back().minCount, 10);
    EXPECT_EQ(c.lvwGameDef->model()->rowCount(), 18);
    // Sub-tab 2 is not the tab of the computation (0), so adding is refused a second time.
    designTab = 2;
    commands->gameDefButtonClick(1);
    EXPECT_EQ(errorBoxes("701"), 2u);
    EXPECT_EQ(currentGame().Count(), 0);
    designTab = 0;
    commands->gameDefButtonClick(1);
    EXPECT_EQ(currentGame().Count(), 18);
    ASSERT_EQ(c.lvwGame->model()->rowCount(), 18);
    // The refused adds do not count; only the one successful add fills the list.
    EXPECT_EQ(verificationRefreshes, 1);
    // Plain numbers in the current game, two digits in the game in construction.
    const gameComb& first = currentGame().Item(1);
    QStringList plain = {"1)"}, padded = {"1)"};
    for (int j = 1; j <= 6; ++j) {
        plain << QString::number(first.num(j));
        // "%02d" pads, for example, 3 to "03".
        padded << QString::asprintf("%02d", first.num(j));
    }
    EXPECT_EQ(row(c.lvwGame->model(), 0), plain);
    EXPECT_EQ(row(c.lvwGameDef->model(), 0), padded);
}

TEST_F(GameCommandsTest, RandomComputationsAccumulateUntilCleared) {
    designTab = 3;
    c.txtNrandomGrid->setText("5");
    ASSERT_TRUE(computeWith(numbers(1, 12)));
    // A second computation on 20 to 31 adds 5 more grids to the first 5, giving the 10 below.
    fakes.prompts.numberAnswers.push_back(numbers(20, 31));
    commands->gameDefButtonClick(2);
    commands->gameDefButtonClick(4);
    EXPECT_EQ(composedGame().Count(), 10);
    EXPECT_EQ(c.lvwGameDef->model()->rowCount(), 10);
    EXPECT_EQ(c.lvwGameDef->model()->index(9, 0).data().toString(), "10)");
    EXPECT_EQ(modGame::composedGameTab(), 3);

    // The first clear is answered No and keeps all 10 grids; no answer is queued for the second
    // clear, and it goes ahead.
    fakes.messages.answers.push_back(MsgResult::No);
    commands->gameDefButtonClick(3);
    EXPECT_EQ(composedGame().Count(), 10);
    commands->gameDefButtonClick(3);
    EXPECT_EQ(fakes.messages.shown.back().title, "Effacement du jeu en construction");
    EXPECT_EQ(composedGame().Count(), 0);
    EXPECT_EQ(c.lvwGameDef->model()->rowCount(), 0);
    // Clearing empties the grids but leaves the recorded computation tab at 3.
    EXPECT_EQ(modGame::composedGameTab(), 3);
}

TEST_F(GameCommandsTest, RandomCountThatIsNotAWholeNumberComputesNothing) {
    designTab = 3;
    // Decimals, trailing letters, exponents and "99999" all get the same "not a whole number" box,
    // build no grid and leave the tab at 0.
    for (const char* text : {"abc", "5.5", "12x", "99999", "1e3"}) {
        SCOPED_TRACE(text);
        c.txtNrandomGrid->setText(text);
        const std::size_t shown = fakes.messages.shown.size();
        EXPECT_FALSE(computeWith(numbers(1, 12)));
        ASSERT_EQ(fakes.messages.shown.size(), shown + 1);
        EXPECT_NE(fakes.messages.shown.back().text.find("n'est pas un nombre entier"), std::string::npos);
        EXPECT_EQ(composedGame().Count(), 0);
        EXPECT_EQ(modGame::composedGameTab(), 0);
    }
    // Empty: the computation's own error 3102.
    c.txtNrandomGrid->setText("  ");
    EXPECT_FALSE(computeWith(numbers(1, 12)));
    EXPECT_EQ(errorBoxes("3102"), 1u);
}

TEST_F(GameCommandsTest, UncheckedRefreshBoxLeavesTheListEmptyUntilTickedAgain) {
    designTab = 3;
    c.txtNrandomGrid->setText("25");
    ASSERT_TRUE(computeWith(numbers(1, 12)));
    commands->gameDefButtonClick(1);
    EXPECT_EQ(c.lvwGame->model()->rowCount(), 25);
    c.chkUpdateList->setChecked(false);
    commands->updateListClicked();
    // Unticking only stops later refreshes; the next frmUpdateGameList empties the view while the
    // game keeps its 25 grids.
    EXPECT_EQ(c.lvwGame->model()->rowCount(), 25);  // unticking changes nothing at once
    commands->frmUpdateGameList();
    EXPECT_EQ(c.lvwGame->model()->rowCount(), 0);
    EXPECT_EQ(currentGame().Count(), 25);
    c.chkUpdateList->setChecked(true);
    commands->updateListClicked();
    EXPECT_EQ(c.lvwGame->model()->rowCount(), 25);
}

TEST_F(GameCommandsTest, DeleteRemovesTheSelectedGridOnlyAfterYes) {
    // Three grids that differ only in their sixth number: 6, 7 and 8.
    for (int k = 0; k < 3; ++k) currentGame().Add(gameComb::make({1, 2, 3, 4, 5, static_cast<std::int16_t>(6 + k)}, 21));
    commands->frmUpdateGameList();
    // With no row selected, a box about reduced-game grids is shown and no grid is removed.
    commands->gameButtonClick(3);  // nothing selected, Yes
    EXPECT_EQ(currentGame().Count(), 3);
    EXPECT_NE(fakes.messages.shown.back().text.find("font partie d'un jeu réduit"), std::string::npos);
    EXPECT_EQ(fakes.messages.shown.back().title, curAppInfo().fullName);
    // Rows are 0-based, so row 1 is the grid ending in 7; once it is deleted, item 2 is the grid
    // ending in 8.
    c.lvwGame->selectRow(1);
    fakes.messages.answers.push_back(MsgResult::No);
    commands->gameButtonClick(3);
    EXPECT_EQ(currentGame().Count(), 3);
    c.lvwGame->selectRow(1);
    commands->gameButtonClick(3);
    ASSERT_EQ(currentGame().Count(), 2);
    EXPECT_EQ(currentGame().Item(2).num(6), 8);
    EXPECT_EQ(c.lvwGame->model()->rowCount(), 2);
}

TEST_F(GameCommandsTest, PrintMenuOnAnEmptyGameDoesNothing) {
    // On an empty game, none of entries 1 to 3 shows a box or opens the slip preview.
    for (int entry = 1; entry <= 3; ++entry) commands->gameMenuClick(entry);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(fakes.slipPreview.shown, 0);
}

TEST_F(GameCommandsTest, TripletPresetKeepsTheStatisticsTripletResults) {
    modStats::initStatTypes();
    lotoComb draw;
    // A single draw holding 1 to 6, with complement 7; statistic 11 is computed over it, and its
    // triplet flags are saved for comparison.
    for (int k = 1; k <= 6; ++k) draw.setNum(k, static_cast<std::int16_t>(k));
    draw.compl_ = 7;
    draw.updateSums();
    drawDB().clear();
    drawDB().Add(oledate::fromCivil({2008, 1, 2}), 1, draw, false);
    selector statSel;
    ASSERT_TRUE(modStats::computeStat(11, 0, 1, 1, statSel));
    const auto flags = modGame::tripletList();

    c.chkSelect[1]->setChecked(true);
    // chkSelect[1] sets the preset; the nullopt reply cancels the selector, so only the request,
    // with its preset, is checked.
    fakes.prompts.numberAnswers.push_back(std::nullopt);
    commands->gameDefButtonClick(2);  // "Réduits", 10 numbers
    ASSERT_EQ(fakes.prompts.numberRequests.size(), 1u);
    // (1, 2, 8) is the first triplet the draw does not hold.
    EXPECT_EQ(fakes.prompts.numberRequests[0].preset, (std::vector<std::int16_t>{1, 2, 8, 9, 10, 11, 12, 13, 14, 15}));
    int differing = 0;
    // Building the preset must leave each triplet flag as the statistic set it.
    for (std::size_t t = 0; t < flags.size(); ++t) differing += flags[t].flag != modGame::tripletList()[t].flag;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qv::ui
