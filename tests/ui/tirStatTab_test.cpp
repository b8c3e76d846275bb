// The per-draw analysis tab driven by clicks and keys on a six-draw history: its
// texts, the rows of each analysis, the up-down, the balls against a number grid
// standing for the statistics tab's selection, and an empty or shrunk database.
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "numbergrid/GridIds.h"
#include "support/FakeServices.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/gridSelection.h"
#include "ui/tabs/TirStatTab.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <array>

namespace qv::ui {
namespace {

namespace dispid = dresmulet::dispid;
using host::Variant;

// Six numbers in their stored order, the complementary number, the draw of the day.
struct Draw {
    // Index 6 is read into compl_, so ball 0 shows it: the last draw's 47 comes before 09, 02 and
    // 05.
    std::array<int, 7> numbers;
    // Passed to Add as the draw's number of the day; the last draw's 2 reads back as "Tirage N°
    // 2".
    int id;
};

// One draw a week from Wednesday 2 January 2008.
const Draw kDraws[] = {
    {{1, 2, 3, 4, 5, 6, 7}, 1},     {{1, 2, 10, 11, 12, 13, 3}, 1},  {{2, 3, 20, 21, 22, 23, 1}, 1},
    {{5, 9, 30, 31, 32, 33, 2}, 1}, {{2, 5, 9, 40, 41, 42, 49}, 1},  {{9, 2, 5, 44, 45, 46, 47}, 2},
};

// Ball 0 takes the green pair for the complementary number and the others the yellow pair, the
// lighter colour of each pair when the grid holds the number.
const QColor kComplUnselected(0, 128, 0), kComplSelected(128, 255, 128);
const QColor kNumberUnselected(192, 192, 0), kNumberSelected(255, 255, 192);

// Draw i is dated 2 January 2008 plus 7·i days, so the sixth draw falls 35 days on, on 06/02/2008,
// and the fifth on 30/01/2008.
void fillDraws() {
    drawDB().clear();
    const double first = oledate::fromCivil({2008, 1, 2});
    for (std::size_t i = 0; i < std::size(kDraws); ++i) {
        lotoComb c;
        for (int k = 1; k <= 6; ++k) c.setNum(k, static_cast<std::int16_t>(kDraws[i].numbers[k - 1]));
        c.compl_ = static_cast<std::int16_t>(kDraws[i].numbers[6]);
        // The sums go into the comb before Add: the last draw's 9+2+5+44+45+46 gives the 151 of
        // the sum analysis, and 198 with its complementary 47.
        c.updateSums();
        drawDB().Add(first + 7.0 * static_cast<double>(i), static_cast<std::int16_t>(kDraws[i].id), c, false);
    }
}

// Each test fills the database and builds a hidden grid before it makes the tab, so a selection
// made first already colours the balls of the new tab.
class TirStatTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::initIdentity();
        fillDraws();
        frame.resize(690, 445);
        grid = host::ControlHandle::create(dresmulet::kGridProgId, &frame);
        // A limit of 49 lets the grid take every number; one test lowers it to make the grid full.
        grid->put(dispid::MaxSelected, Variant::integer(49));
        // Counts the grid's Click events; each ball click that the grid accepts adds one.
        grid->onEvent(dispid::Click, [this](auto) { ++gridClicks; });
        grid->widget()->hide();
    }
    // Empties the database that drawDB() returns, so no test starts with another test's draws.
    void TearDown() override { drawDB().clear(); }

    // A count of 0 skips setDrawRange and leaves the up-down with the range the tab was built
    // with.
    void makeTab(int drawCount) {
        tab = new TirStatTab(&frame, grid.get());
        if (drawCount > 0) tab->setDrawRange(drawCount);
        frame.show();
    }
    QLabel* label(const char* name) const { return frame.findChild<QLabel*>(name); }
    QLabel* ball(int i) const { return label(QString("lblNumTir%1").arg(i).toUtf8().constData()); }
    QColor colour(int i) const { return ball(i)->palette().color(QPalette::Window); }
    QListWidget* types() const { return frame.findChild<QListWidget*>("lstStatTirType"); }
    QTreeWidget* rows() const { return frame.findChild<QTreeWidget*>("lvwTirStat"); }
    QLineEdit* box() const { return frame.findChild<QLineEdit*>("txtTirNbr"); }
    // Ticks or unticks analysis row k with the space bar.
    void toggle(int k) {
        types()->setFocus();
        types()->setCurrentRow(k);
        QTest::keyClick(types(), Qt::Key_Space);
    }
    QStringList ballTexts() const {
        QStringList texts;
        for (int i = 0; i < 7; ++i) texts << ball(i)->text();
        return texts;
    }
    std::vector<int> selection() const {
        // Converted from 16-bit numbers to int so the results compare with the vectors of int in
        // the tests.
        const std::vector<std::int16_t> numbers = gridSelection(*grid);
        return {numbers.begin(), numbers.end()};
    }
    void select(int n) { grid->call(dispid::SelectNumber, {Variant::integer(static_cast<std::int16_t>(n))}); }

    // Members are destroyed in reverse order, so the tab and grid go before frame, and fakes
    // outlives them all.
    test::FakeServices fakes;
    QWidget frame;
    std::unique_ptr<host::ControlHandle> grid;
    TirStatTab* tab = nullptr;
    int gridClicks = 0;
};

TEST_F(TirStatTabTest, TextsOfTheLatestDraw) {
    makeTab(6);
    EXPECT_EQ(label("lblTirTitle")->text(), "Tirage");
    EXPECT_TRUE(label("lblTirTitle")->font().bold());
    // The box shows the top of the range, 6, the count of draws in the database.
    EXPECT_EQ(box()->text(), "6");
    EXPECT_EQ(label("lblTirInfo")->text(), "Tirage N° 2 du 06/02/2008");
    EXPECT_EQ(ballTexts(), (QStringList{"47", "09", "02", "05", "44", "45", "46"}));
    EXPECT_EQ(rows()->headerItem()->text(0), "Type de recherche");
    EXPECT_EQ(rows()->headerItem()->text(1), "Résultat");
    // Rows appear only once an analysis is ticked, and every analysis starts unticked.
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    QStringList names;
    for (int k = 0; k < types()->count(); ++k) {
        names << types()->item(k)->text();
        EXPECT_EQ(types()->item(k)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(names, (QStringList{"Somme des numéros sans compl.", "Somme des numéros avec compl.",
                                  "Numéros pairs et impairs.", "Dernière apparition des numéros",
                                  "Dernière apparition des couples", "Dernière apparition des triplés",
                                  "Nbr max de num. de la même septaine", "Nbr max de num. de la même dizaine"}));
    // The lists stand inside their frame.
    EXPECT_LE(rows()->geometry().bottom(), frame.height());
    EXPECT_LE(types()->geometry().bottom(), frame.height());
    EXPECT_LE(types()->geometry().right(), frame.width());
}

struct AnalysisCase {
    const char* name;
    std::vector<int> ticks;  // list rows ticked, in this order
    int rowCount;
    std::vector<std::pair<int, std::pair<const char*, const char*>>> expected;  // row -> label, value
};

// Counts follow from the seven values of the last draw: 7 numbers, C(7,2)=21 couples, C(7,3)=35
// triplets. Even and odd counts include the complementary number: 2, 44 and 46 are even; 9, 5, 45
// and 47 are odd. The triplet (45,46,47) appears in none of the earlier draws and reads 05, the
// count of draws before it.
const AnalysisCase kAnalyses[] = {
    {"SumWithout", {0}, 1, {{0, {"Somme des numéros de la combinaison sans complémentaire", "151"}}}},
    {"EvenOdd", {2}, 2, {{0, {"Nombre de  numéros pairs", "03"}}, {1, {"Nombre de  numéros impairs", "04"}}}},
    {"Numbers", {3}, 7, {{0, {"Nombre de tirages écoulés pour le numéro 02", "01"}}}},
    {"Couples", {4}, 21, {{0, {"Nombre de tirages écoulés pour le couple (02,05)", "01"}}}},
    {"Triplets", {5}, 35, {{34, {"Nombre de tirages écoulés pour le triplé (45,46,47)", "05"}}}},
    // Ticked couples first, then the sum: the rows still come in list order.
    {"Grouped",
     {4, 1},
     22,
     {{0, {"Somme des numéros de la combinaison avec complémentaire", "198"}},
      {1, {"Nombre de tirages écoulés pour le couple (02,05)", "01"}}}},
    {"Groups", {6, 7}, 4, {{1, {"Septaine la plus représentée", "05"}}, {2, {"Nombre maxi de numéros de la même dizaine", "04"}}}},
};

TEST_F(TirStatTabTest, EachAnalysisListsItsRowsGroupedInListOrder) {
    makeTab(6);
    // Every case reuses the same tab, so each one unticks its own analyses before the next case
    // starts from zero rows.
    for (const AnalysisCase& c : kAnalyses) {
        SCOPED_TRACE(c.name);
        for (int k : c.ticks) toggle(k);
        ASSERT_EQ(rows()->topLevelItemCount(), c.rowCount);
        for (const auto& [row, texts] : c.expected) {
            EXPECT_EQ(rows()->topLevelItem(row)->text(0), QString::fromUtf8(texts.first));
            EXPECT_EQ(rows()->topLevelItem(row)->text(1), QString::fromUtf8(texts.second));
        }
        for (int k : c.ticks) toggle(k);
        EXPECT_EQ(rows()->topLevelItemCount(), 0);
    }
}

TEST_F(TirStatTabTest, TheUpDownChoosesTheDrawAndHoldsToTheDatabase) {
    makeTab(6);
    toggle(0);
    // Down goes from 6 to 5, the earlier draw, whose sum without complementary is 2+5+9+40+41+42 =
    // 139.
    QTest::mouseClick(tab->upDown()->downButton(), Qt::LeftButton);
    EXPECT_EQ(box()->text(), "5");
    EXPECT_EQ(label("lblTirInfo")->text(), "Tirage N° 1 du 30/01/2008");
    EXPECT_EQ(ballTexts(), (QStringList{"49", "02", "05", "09", "40", "41", "42"}));
    EXPECT_EQ(rows()->topLevelItem(0)->text(1), "139");

    box()->setFocus();
    box()->selectAll();
    // The 99 that was typed is clamped to the range top 6 when Return commits it, which brings
    // back the latest draw.
    QTest::keyClicks(box(), "99");
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(box()->text(), "6");
    EXPECT_EQ(label("lblTirInfo")->text(), "Tirage N° 2 du 06/02/2008");

    // The database emptied (its last draw deleted) leaves a stale range: nothing reaches it.
    drawDB().clear();
    QTest::mouseClick(tab->upDown()->downButton(), Qt::LeftButton);
    QTest::keyClick(box(), Qt::Key_Up);
    toggle(3);
    EXPECT_EQ(label("lblTirInfo")->text(), "Tirage N° 2 du 06/02/2008");
    EXPECT_EQ(rows()->topLevelItemCount(), 1);
}

TEST_F(TirStatTabTest, BallsShowAndToggleTheStatisticsSelection) {
    // 47 is the last draw's complementary number and 5 one of its numbers; both are selected
    // before the tab exists.
    select(47);
    select(5);
    makeTab(6);
    EXPECT_EQ(colour(0), kComplSelected);
    EXPECT_EQ(colour(3), kNumberSelected);  // 05
    EXPECT_EQ(colour(1), kNumberUnselected);
    EXPECT_EQ(colour(6), kNumberUnselected);

    // Ball 3 shows 05, ball 0 the complementary 47, ball 1 shows 09.
    struct Toggle {
        int ball;
        std::vector<int> selection;
        QColor colour;
    };
    const Toggle toggles[] = {
        {3, {47}, kNumberUnselected},
        {3, {47, 5}, kNumberSelected},
        {0, {5}, kComplUnselected},
        {1, {5, 9}, kNumberSelected},
    };
    const int clicksBefore = gridClicks;
    for (const Toggle& t : toggles) {
        QTest::mouseClick(ball(t.ball), Qt::LeftButton);
        EXPECT_EQ(selection(), t.selection);
        EXPECT_EQ(colour(t.ball), t.colour);
    }
    // Each of the four accepted clicks went through the grid, so the counter rises by exactly 4.
    EXPECT_EQ(gridClicks, clicksBefore + 4);  // each toggle raised the grid's Click

    // A full grid refuses the number: the ball keeps its unselected colour.
    grid->put(dispid::MaxSelected, Variant::integer(2));
    QTest::mouseClick(ball(4), Qt::LeftButton);
    EXPECT_EQ(selection(), (std::vector<int>{5, 9}));
    EXPECT_EQ(colour(4), kNumberUnselected);
}

TEST_F(TirStatTabTest, AnEmptyDatabaseLeavesTheTabAsBuilt) {
    drawDB().clear();
    // With no range set, the arrows, a tick and seven ball clicks find no draw; the value stays 0,
    // the texts stay empty, the grid raises no Click, and the balls keep their colours as built.
    makeTab(0);
    QTest::mouseClick(tab->upDown()->upButton(), Qt::LeftButton);
    QTest::mouseClick(tab->upDown()->downButton(), Qt::LeftButton);
    toggle(4);
    for (int i = 0; i < 7; ++i) QTest::mouseClick(ball(i), Qt::LeftButton);
    EXPECT_EQ(tab->upDown()->Value(), 0);
    EXPECT_EQ(label("lblTirInfo")->text(), "");
    EXPECT_EQ(ballTexts(), (QStringList{"", "", "", "", "", "", ""}));
    EXPECT_EQ(rows()->topLevelItemCount(), 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(gridClicks, 0);
    EXPECT_EQ(colour(0), kComplSelected);
    EXPECT_EQ(colour(1), kNumberUnselected);
    EXPECT_EQ(colour(2), kNumberSelected);
}

}  // namespace
}  // namespace qv::ui
