// "Vérifications", "Performances" and "Rapports" driven by clicks and keys: the ranks
// of a known game against a known draw, the draw position's clamp, payouts committed
// by a sub-tab switch, the scan and its winning dates, the random run.
#include "core/platform/oledate.h"
#include "gameTabFixture.h"
#include "uiDriver.h"

#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace qv::test {
namespace {

using ui::GameTab;

const QString kEmpty;

QString day(double serial) { return QString::fromStdString(oledate::shortDate(serial)); }

// The counts or amounts of the eleven rows, from (rank, text) pairs; the rest "0".
QStringList rows(std::initializer_list<std::pair<int, const char*>> set) {
    QStringList texts(GameTab::kRanks, "0");
    for (const auto& [rank, text] : set) texts[rank - 1] = text;
    return texts;
}

// The rows of the winning dates list that the date button of `rank` opens.
std::vector<QStringList> winningDates(GameTab* tab, int rank) {
    std::vector<QStringList> listed;
    int columns = 0;
    whenShown("frmWinDate", [&](QWidget* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>("lvwWinDate");
        columns = list->columnCount();
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < list->columnCount(); ++c) texts << list->topLevelItem(r)->text(c);
            listed.push_back(texts);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    QTest::mouseClick(tab->cmdPerfDate(rank - 1), Qt::LeftButton);
    EXPECT_EQ(columns, 10);
    return listed;
}

class GameTabResultsTest : public GameTabFixture {};

TEST_F(GameTabResultsTest, RanksOfTheGameAgainstTheLatestDraw) {
    // The latest draw 1 2 3 4 5 6 + 7: the first grid wins rank 11, the second three
    // numbers with the complementary number (rank 6), the third nothing.
    EXPECT_EQ(tab->txtVerifComb()->text(), "4");
    EXPECT_EQ(tab->lblVerifComb()->text(), "Tirage n° 1 du " + day(39003));
    QStringList numbers;
    for (int i = 0; i < 6; ++i) numbers << tab->lblNumDB(i)->text();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(tab->lblCompDB()->text(), "7");
    EXPECT_EQ(rowCounts(), rows({{6, "1"}, {11, "1"}}));
    EXPECT_EQ(rowAmounts(), rows({{6, "60"}, {11, "110"}}));
    EXPECT_EQ(tab->lblVerWinTot()->text(), "170");

    // The third draw 1 2 10 40 41 42 + 3: two numbers with the complementary number
    // (rank 4) and four with it (rank 8).
    QTest::mouseClick(tab->updVerifComb()->downButton(), Qt::LeftButton);
    EXPECT_EQ(tab->txtVerifComb()->text(), "3");
    EXPECT_EQ(tab->lblVerifComb()->text(), "Tirage n° 2 du " + day(39002));
    EXPECT_EQ(rowCounts(), rows({{4, "1"}, {8, "1"}}));
    EXPECT_EQ(tab->lblVerWinTot()->text(), "120");
}

TEST_F(GameTabResultsTest, TypedDrawPositionsAreClamped) {
    struct Case {
        const char* typed;
        const char* box;
        int value;
    };
    const Case cases[] = {{"2", "2", 2},     {"0", "1", 1},  {"3", "3", 3},    {"-3", "1", 1},
                          {"9999", "4", 4}, {"abc", "4", 4}, {"2.5", "2", 2},   {"", "2", 2}};
    for (const Case& c : cases) {
        type(tab->txtVerifComb(), c.typed);
        EXPECT_EQ(tab->txtVerifComb()->text(), c.box) << c.typed;
        EXPECT_EQ(tab->updVerifComb()->Value(), c.value) << c.typed;
    }
    EXPECT_EQ(tab->lblVerifComb()->text(), "Tirage n° 1 du " + day(39001));
}

TEST_F(GameTabResultsTest, SwitchingSubTabsCommitsPayoutsBeforeTheVerification) {
    EXPECT_EQ(tab->txtRapPrice(10)->text(), "110");
    // Each box shows the payout taken, also where the payout stays.
    struct Case {
        int index;
        const char* typed;
        float payout;
        const char* shown;
    };
    const Case cases[] = {
        {10, "25.5", 25.5f, "25.5"},
        {3, "", 40.0f, "40"},     // emptied: the payout stays and shows again
        {5, "  ", 60.0f, "60"},   // blank: the same
        {0, "abc", 10.0f, "10"},  // not a number: the same
        {2, "12,5", 12.0f, "12"}, // read up to the comma
    };
    showSubTab(GameTab::kRapp);
    for (const Case& c : cases) type(tab->txtRapPrice(c.index), c.typed);
    for (const Case& c : cases) EXPECT_EQ(tab->txtRapPrice(c.index)->text(), c.typed) << c.index;  // not yet taken
    showSubTab(GameTab::kVerif);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(curRapport().Value(static_cast<std::int16_t>(c.index)), c.payout) << c.index;
        EXPECT_EQ(tab->txtRapPrice(c.index)->text(), c.shown) << c.index;
    }
    EXPECT_EQ(rowAmounts(), rows({{6, "60"}, {11, "25.5"}}));
    EXPECT_EQ(tab->lblVerWinTot()->text(), "85.5");

    // Clicking the sub-tab already shown commits nothing.
    tab->txtRapPrice(10)->setText("99");
    showSubTab(GameTab::kVerif);
    EXPECT_FLOAT_EQ(curRapport().Value(10), 25.5f);
    // "Jeux" commits too.
    showSubTab(GameTab::kJeux);
    EXPECT_FLOAT_EQ(curRapport().Value(10), 99.0f);
}

TEST_F(GameTabResultsTest, PerformancesBlanksTheRowsAndVerificationsRestoresThem) {
    showSubTab(GameTab::kPerfo);
    EXPECT_EQ(rowCounts(), QStringList(GameTab::kRanks, kEmpty));
    EXPECT_EQ(rowAmounts(), QStringList(GameTab::kRanks, kEmpty));
    showSubTab(GameTab::kVerif);
    EXPECT_EQ(rowCounts(), rows({{6, "1"}, {11, "1"}}));
    // A draw change on "Performances" blanks the rows of a run.
    showSubTab(GameTab::kPerfo);
    press("tbarPerfo", 1);
    EXPECT_EQ(rowCounts().at(4), "2");
    type(tab->txtVerifComb(), "2");
    EXPECT_EQ(rowCounts(), QStringList(GameTab::kRanks, kEmpty));
}

TEST_F(GameTabResultsTest, ScanThenEveryDateButtonListsItsWinningDraws) {
    showSubTab(GameTab::kPerfo);
    // Before any scan the buttons list nothing.
    EXPECT_TRUE(winningDates(tab, 5).empty());
    press("tbarPerfo", 1);
    EXPECT_EQ(rowCounts(), rows({{4, "1"}, {5, "2"}, {6, "1"}, {8, "1"}, {11, "1"}}));
    EXPECT_EQ(rowAmounts(), rows({{4, "40"}, {5, "100"}, {6, "60"}, {8, "80"}, {11, "110"}}));
    EXPECT_EQ(tab->pgrScanDB()->value(), 1);
    const QStringList d2 = {day(39001), "1", "1", "2", "3", "30", "31", "32", "33"};
    const QStringList d3 = {day(39002), "2", "1", "2", "10", "40", "41", "42", "3"};
    const QStringList d4 = {day(39003), "1", "1", "2", "3", "4", "5", "6", "7"};
    const std::map<int, std::vector<QStringList>> expected = {
        {4, {d3 + QStringList{"1"}}}, {5, {d2 + QStringList{"2"}}},  {6, {d4 + QStringList{"1"}}},
        {8, {d3 + QStringList{"1"}}}, {11, {d4 + QStringList{"1"}}},
    };
    for (int rank = 1; rank <= GameTab::kRanks; ++rank) {
        EXPECT_TRUE(tab->cmdPerfDate(rank - 1)->isEnabled());
        const auto it = expected.find(rank);
        EXPECT_EQ(winningDates(tab, rank), it == expected.end() ? std::vector<QStringList>{} : it->second)
            << "rank " << rank;
    }
}

TEST_F(GameTabResultsTest, AScanOfAnotherGameOrOtherDrawsListsNothing) {
    showSubTab(GameTab::kPerfo);
    press("tbarPerfo", 1);
    ASSERT_EQ(winningDates(tab, 5).size(), 1u);
    // The game changed without telling the tab: the scan no longer lists.
    currentGame().Remove(3);
    EXPECT_TRUE(winningDates(tab, 5).empty());
    currentGame().Add(gameComb::make({20, 21, 22, 23, 24, 25}, 135));
    EXPECT_TRUE(winningDates(tab, 5).empty());  // dropped for good

    press("tbarPerfo", 1);
    ASSERT_EQ(winningDates(tab, 11).size(), 1u);
    tab->currentGameChanged();
    EXPECT_TRUE(winningDates(tab, 11).empty());

    // The last draw removed: the draw list refill drops the scan.
    press("tbarPerfo", 1);
    drawDB().Remove(4);
    window->frmUpdateDBList();
    EXPECT_TRUE(winningDates(tab, 11).empty());
    EXPECT_EQ(tab->updVerifComb()->Max(), 3);
    EXPECT_EQ(tab->txtVerifComb()->text(), "3");
}

TEST_F(GameTabResultsTest, TheScanPumpsWindowEventsWithInputHeldBack) {
    // Forty more draws: the scan pumps at draws 16 and 32.
    for (int i = 0; i < 40; ++i) drawDB().Add(39100 + i, 1, draw({1, 2, 3, 10, 11, 12}, 13), false);
    window->frmUpdateDBList();
    struct Pump final : EventPump {
        void processEvents() override { ++plain; }
        void processEventsExcludingInput() override { ++inputHeldBack; }
        int plain = 0, inputHeldBack = 0;
    } pump;
    Services s = installedServices();
    s.events = &pump;
    ScopedServices scoped(s);
    showSubTab(GameTab::kPerfo);
    press("tbarPerfo", 1);
    EXPECT_EQ(pump.inputHeldBack, 2);
    EXPECT_EQ(pump.plain, 0);
    EXPECT_EQ(tab->pgrScanDB()->maximum(), 44);
}

TEST_F(GameTabResultsTest, RandomRunsAndACancelledGeneratorDisableTheDateButtons) {
    showSubTab(GameTab::kPerfo);
    press("tbarPerfo", 1);
    const QStringList scanned = rowCounts();
    // Cancelled from the title bar: the rows stay, the date buttons go grey.
    whenShown("frmRandomComb", [](QWidget* dialog) { dialog->close(); });
    press("tbarPerfo", 2);
    EXPECT_EQ(rowCounts(), scanned);
    for (int i = 0; i < GameTab::kRanks; ++i) EXPECT_FALSE(tab->cmdPerfDate(i)->isEnabled());

    // Five random draws accepted: each grid scores against each of them.
    whenShown("frmRandomComb", [](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>("txtnComb");
        box->setText("5");
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCompute"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("CMD_OK"), Qt::LeftButton);
    });
    press("tbarPerfo", 2);
    EXPECT_NE(rowCounts(), scanned);
    EXPECT_EQ(tab->pgrScanDB()->maximum(), 5);
    press("tbarPerfo", 1);
    for (int i = 0; i < GameTab::kRanks; ++i) EXPECT_TRUE(tab->cmdPerfDate(i)->isEnabled());
}

TEST_F(GameTabResultsTest, DefaultWritesDefrappInTheProgramFolder) {
    showSubTab(GameTab::kRapp);
    type(tab->txtRapPrice(2), "12.75");
    press("tbarRapp", 3);
    rapport reread;
    ASSERT_TRUE(reread.readFile(folder.file("defrapp.rap")));
    EXPECT_FLOAT_EQ(reread.Value(2), 12.75f);
    EXPECT_FLOAT_EQ(reread.Value(10), 110.0f);
    EXPECT_TRUE(messages.shown.empty());
    // "Charger" shows a loaded table in the same form.
    curRapport().setValue(2, 1.0f);
    fileDialogs.answers.push_back(folder.file("defrapp.rap"));
    press("tbarRapp", 1);
    EXPECT_EQ(tab->txtRapPrice(2)->text(), "12.75");
}

class GameTabEmptyDatabaseTest : public GameTabFixture {
protected:
    void fillDraws() override {}
};

TEST_F(GameTabEmptyDatabaseTest, HoldsTheRangeOneToZeroAndDoesNothing) {
    EXPECT_EQ(tab->updVerifComb()->Min(), 1);
    EXPECT_EQ(tab->updVerifComb()->Max(), 0);
    EXPECT_EQ(tab->updVerifComb()->Value(), 0);
    EXPECT_EQ(tab->txtVerifComb()->text(), "0");
    EXPECT_EQ(tab->lblVerifComb()->text(), "");
    for (const char* typed : {"5", "-1", "abc"}) type(tab->txtVerifComb(), typed);
    QTest::mouseClick(tab->updVerifComb()->upButton(), Qt::LeftButton);
    EXPECT_EQ(tab->lblVerifComb()->text(), "");
    showSubTab(GameTab::kPerfo);
    press("tbarPerfo", 1);
    EXPECT_EQ(rowCounts(), QStringList(GameTab::kRanks, kEmpty));
    EXPECT_TRUE(winningDates(tab, 1).empty());
}

}  // namespace
}  // namespace qv::test
