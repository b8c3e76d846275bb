// The statistics tab, the graph window and the graph settings dialog driven through
// the real main window on the six-draw history: captions, the typed range, computing
// through the number selector, the result list, its rows added to the grid, the sort,
// the graph series and its typed limits, the export and the printout.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "core/platform/cp1252.h"
#include "core/platform/oledate.h"
#include "core/printing/modPrinter.h"
#include "games/workTables.h"
#include "graph/graphIds.h"
#include "numbergrid/GridIds.h"
#include "statistics/graphParam.h"
#include "statistics/modStats.h"
#include "statistics/statFixture.h"
#include "support/FakeServices.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/UpDown.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/DBTab.h"
#include "ui/tabs/StatTab.h"
#include "ui/windows/frmGraph.h"
#include "ui/windows/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace qv::ui {
namespace {

using host::Variant;

// The fixture builds a shown main window on the statistics tab over the history from draws(), with
// the real number selector and fake printers, messages and file dialogs. Tests drive the tab
// through its toolbar, its type menu and its boxes, then read the result list, the labels and
// modStats back.
class StatTabTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp.
    static void SetUpTestSuite() { test::initStatistics(); }
    void SetUp() override {
        // The program folder and the current folder point at the temporary folder first, so any
        // file the window or its settings write lands there. The graph parameters and the
        // remembered graph window rectangle are then reset, so one test's graph state does not
        // reach the next.
        setProgramFolder(folder.path());
        curFolder() = folder.path();
        modStats::initGraphParam();
        graphWindowRect() = {};
        // The installed services are copied and only the number selector is replaced. The scope
        // then installs them for the fixture's lifetime, and it must exist before the window is
        // built.
        Services s = installedServices();
        s.numbers = &numbers;  // the real number selector dialog
        scope.emplace(s);
        fakes.printers.installed = {"Laser"};
        fakes.printers.defaultName = "Laser";
        // The database is filled from the virtual draws(), so StatRangeTest can supply 20 draws.
        // It is pointed at tirages.dbl in the temporary folder before the window exists, so the
        // tab reads this history when it is created.
        test::fillDrawDB(draws());
        drawDB().dbFile().setPath(folder.path());
        drawDB().dbFile().setName("tirages.dbl");
        window.emplace();
        window->show();
        // Index 1 of the strip is the statistics tab. tab is taken only after the switch.
        window->tabStrip()->setCurrentIndex(1);
        tab = window->statTab();
    }
    void TearDown() override {
        // The window is destroyed first, while the services and the draw database still exist. The
        // database is then emptied so the next test starts with no draws.
        window.reset();
        modPrinter::releasePrinter();
        drawDB().clear();
    }
    virtual std::vector<test::DrawNumbers> draws() const { return test::kSixDraws; }

    // Toolbar positions are 1-based: 1 Type, 2 Graphique, 3 Compl., 4 Exporter, 5 Imprimer, 6
    // Effacer, as the captions test checks.
    void press(int position) { test::clickTool(tab->toolbar(), position); }
    // Types are 1-based too, so type 1 is the menu's first action.
    void chooseType(int type) { tab->typeMenu()->actions().at(type - 1)->trigger(); }
    // Answers the next number selector by clicking these numbers and OK (none: Annuler).
    static void pickNumbers(std::vector<int> picks) {
        // The handler is registered before the dialog opens, because the dialog blocks inside
        // press. It clicks, in the order given, each cell of the grid whose index property equals
        // a pick.
        test::whenShown("frmNbrSelector", [picks](QWidget* dialog) {
            for (int n : picks)
                for (auto* cell : dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
                    if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
            // An empty pick list answers with cmdCancel, which the cancel tests rely on.
            QTest::mouseClick(dialog->findChild<QToolButton*>(picks.empty() ? "cmdCancel" : "cmdOK"), Qt::LeftButton);
        });
    }
    // Chooses the type and computes it, answering the number choice it asks for.
    void compute(int type, std::vector<int> picks = {}) {
        chooseType(type);
        // The answer is armed only when there are picks. A type that opens the selector during
        // press(1) finds the handler waiting, while a type that needs no numbers is pressed with
        // nothing armed.
        if (!picks.empty()) pickNumbers(picks);
        press(1);
    }
    QTreeWidget* list() const { return tab->resultList(); }
    QStringList headers() const {
        QStringList h;
        // The header item holds one text per column, so the list comes back in column order.
        for (int c = 0; c < list()->columnCount(); ++c) h << list()->headerItem()->text(c);
        return h;
    }
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < list()->columnCount(); ++c) cells << list()->topLevelItem(r)->text(c);
        return cells;
    }
    QString text(const char* labelName) const { return window->findChild<QLabel*>(labelName)->text(); }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QAction* button(int position) const { return tab->toolbar()->actions().at(position - 1); }
    std::vector<int> selectedNumbers() const {
        auto* grid = tab->grdStatNbrSelector();
        std::vector<int> numbers;
        // The selector grid is read through its dispatch ids: ListCount gives the count, and List
        // takes a 1-based position, hence the loop from 1 to n.
        const int n = static_cast<int>(grid->call(dresmulet::dispid::ListCount).asNumber());
        for (int i = 1; i <= n; ++i)
            numbers.push_back(static_cast<int>(grid->call(dresmulet::dispid::List, {Variant::integer(i)}).asNumber()));
        return numbers;
    }
    void clickRow(int r, Qt::KeyboardModifiers modifiers = {}) {
        // A click at the centre of row r's rectangle in the viewport, as a user makes it. With
        // Ctrl it joins the current selection.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers,
                          list()->visualItemRect(list()->topLevelItem(r)).center());
    }
    // Types into a box and moves the focus on, as a user tabbing out does.
    void typeInto(QLineEdit* edit, const QString& typed) {
        // Focus only moves inside an active window, so the test waits for activation. The text is
        // selected so the typing replaces it. Moving the focus to the list makes the box give up
        // its value, and processEvents lets the tab read, clamp and apply it before the checks.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        list()->setFocus();
        QApplication::processEvents();
    }

    // Members are built in this order and destroyed in reverse: the folder outlives everything,
    // and the scope is built before the window. TearDown also resets the window early.
    test::TempFolder folder;
    test::FakeServices fakes;
    QtNumbers numbers;
    std::optional<ScopedServices> scope;
    // Being optional lets SetUp build the window once the services and the data are in place.
    std::optional<frmMain> window;
    StatTab* tab = nullptr;
};

TEST_F(StatTabTest, CaptionsSuffixesAndTheEnablingOfTheTypes) {
    QStringList captions;
    for (QAction* a : tab->toolbar()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Type", "Graphique", "Compl.", "Exporter", "Imprimer", "Effacer"}));
    EXPECT_EQ(button(6)->toolTip(), "Effacer la liste des numéros sélectionnés");
    ASSERT_EQ(tab->typeMenu()->actions().size(), 17);
    EXPECT_EQ(tab->typeMenu()->actions().at(16)->text(), "Nombre de tirages contenant n numéros pairs");
    EXPECT_EQ(text("lblStatType"), "Fréquence de sortie d'un numéro");
    for (const char* name : {"tbarStats", "lvwStatsResult", "lblStatDesc", "lblStatsStatus", "grdStatNbrSelector",
                             "frameStatsRange", "txtStatStart", "updStatStart", "lblStatEndDate"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;

    // The first press appends "(Avec complémentaire)" and sets withCompl to 1. The second press at
    // 627 switches to "(Sans complémentaire)"; choosing the current type in between changes
    // nothing.
    press(3);  // "Compl." down
    EXPECT_EQ(text("lblStatType"), "Fréquence de sortie d'un numéro (Avec complémentaire)");
    EXPECT_TRUE(text("lblStatDesc").endsWith(" (Ce calcul tient compte du numéro complémentaire)"));
    EXPECT_EQ(tab->withCompl(), 1);
    chooseType(1);  // the current type again: nothing changes
    EXPECT_EQ(text("lblStatType"), "Fréquence de sortie d'un numéro (Avec complémentaire)");
    press(3);
    EXPECT_EQ(text("lblStatType"), "Fréquence de sortie d'un numéro (Sans complémentaire)");

    // Which of the range frame and "Graphique" each type leaves usable.
    auto* range = window->findChild<QGroupBox*>("frameStatsRange");
    // Across all 17 types, the range frame is disabled only for types 7 and 8, and Graphique only
    // for 11, 12 and 17. The loop ends on type 17, which explains the label checked after it.
    for (int type = 1; type <= 17; ++type) {
        chooseType(type);
        const bool noRange = type == 7 || type == 8;
        const bool noGraph = type == 11 || type == 12 || type == 17;
        EXPECT_EQ(range->isEnabled(), !noRange) << type;
        EXPECT_EQ(button(2)->isEnabled(), !noGraph) << type;
    }
    EXPECT_EQ(text("lblStatType"), "Nombre de tirages contenant n numéros pairs (Sans complémentaire)");
}

// A history of 20 draws for the typing table ("500" and " 1 5" need room).
class StatRangeTest : public StatTabTest {
protected:
    // Twenty draws in which only the first and last numbers vary, so the range runs from 1 to 20.
    std::vector<test::DrawNumbers> draws() const override {
        std::vector<test::DrawNumbers> d;
        for (int i = 0; i < 20; ++i) d.push_back({1 + i, 21, 22, 23, 24, 25, 49 - i});
        return d;
    }
};

TEST_F(StatRangeTest, TypedPositionsAreReadClampedAndApplied) {
    struct Case {
        const char* boxName;
        const char* typed;
        int start, end;    // the range afterwards
        const char* text;  // the box afterwards
    };
    // The cases are cumulative: each value is typed over the range the previous case left. Traced
    // in order: "0" rises to 1; "500" falls to 20; " 1 5" reads 15; "2.5" reads 2; an end of 12 is
    // kept; a start of 18, past the end, becomes 12; an end of 3, before the start, becomes 12;
    // "abc" leaves the start at 1.
    const Case cases[] = {
        {"txtStatStart", "0", 1, 20, "1"},      {"txtStatEnd", "500", 1, 20, "20"},
        {"txtStatStart", " 1 5", 15, 20, "15"}, {"txtStatStart", "2.5", 2, 20, "2"},
        {"txtStatEnd", "12", 2, 12, "12"},     {"txtStatStart", "18", 12, 12, "12"},
        {"txtStatEnd", "3", 12, 12, "12"},     {"txtStatStart", "abc", 1, 12, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boxName) + " <- '" + c.typed + "'");
        typeInto(box(c.boxName), c.typed);
        EXPECT_EQ(tab->updStatStart()->Value(), c.start);
        EXPECT_EQ(tab->updStatEnd()->Value(), c.end);
        EXPECT_EQ(box(c.boxName)->text(), c.text);
    }
    EXPECT_EQ(text("lblStatStartDate"), "02/01/2008 (1)");

    // A value still being typed when "Type" is clicked (the toolbar takes no focus).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    box("txtStatStart")->setFocus();
    box("txtStatStart")->selectAll();
    QTest::keyClicks(box("txtStatStart"), "7");
    ASSERT_TRUE(box("txtStatStart")->hasFocus());
    press(1);
    ASSERT_TRUE(modStats::lastRun().has_value());
    EXPECT_EQ(modStats::lastRun()->start, 7);
    EXPECT_EQ(modStats::lastRun()->end, 12);
}

TEST_F(StatTabTest, RefillAfterDeletionsWritesDatesAndAnEmptyDatabaseComputesNothing) {
    // A type-1 computation comes first, so the results on screen can be checked after the
    // deletions.
    compute(1);
    ASSERT_EQ(list()->topLevelItemCount(), 49);
    // Delete the latest draw through the draw tab: the end's label moves to draw 5.
    ui::GridListView* draws = window->dbTab()->list();
    for (int remaining = 6; remaining > 0; --remaining) {
        // Each pass selects the last remaining row of the draw list and deletes it with toolbar
        // button 4. The statistics range end must follow the count down.
        QTest::mouseClick(draws->viewport(), Qt::LeftButton, {}, draws->rowRect(remaining - 1).center());
        QToolBar* dbBar = window->dbTab()->toolbar();
        test::clickTool(dbBar, 4);
        ASSERT_EQ(drawDB().Count(), remaining - 1);
        EXPECT_EQ(tab->updStatEnd()->Value(), remaining - 1);
        // Only after the first deletion: the end label shows the new last draw's date, and the
        // start label is unchanged.
        if (remaining == 6) {
            EXPECT_EQ(text("lblStatEndDate"), "30/01/2008 (1)");
            EXPECT_EQ(text("lblStatStartDate"), "02/01/2008 (1)");
        }
    }
    // Empty: the range is 1 to 0, the boxes say so, and "Type" does nothing.
    EXPECT_EQ(tab->updStatStart()->Value(), 1);
    EXPECT_EQ(tab->updStatEnd()->Value(), 0);
    EXPECT_EQ(box("txtStatEnd")->text(), "0");
    EXPECT_EQ(text("lblStatEndDate"), "");
    // Whatever is clicked or typed, the empty range stays 1 to 0.
    for (const char* typed : {"", "5", "0", "-3"}) {
        SCOPED_TRACE(typed);
        if (*typed) typeInto(box("txtStatStart"), typed);
        for (int click = 0; click < 3; ++click) press(1);
        EXPECT_EQ(tab->updStatStart()->Value(), 1);
        EXPECT_EQ(tab->updStatEnd()->Value(), 0);
        EXPECT_EQ(box("txtStatStart")->text(), "1");
        EXPECT_EQ(box("txtStatEnd")->text(), "0");
    }
    // On an empty database the type-6 computation changes nothing: the 49 rows and the summary
    // both stay from the type-1 computation at the start.
    compute(6);
    EXPECT_EQ(list()->topLevelItemCount(), 49);
    EXPECT_EQ(text("lblStatsStatus"), "Numéro le plus sorti: 02 (5 fois)");
}

// One row of the parameterized table: the type, whether Compl. is pressed first, the selector
// picks, the expected headers and first row, the row count and the summary label.
struct SummaryCase {
    const char* name;
    int type;
    bool compl_;
    std::vector<int> picks;
    QStringList headers;
    QStringList firstRow;
    int rows;
    const char* summary;
};

// Lets gtest name a failing parameter by its case name.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class StatSummaryTest : public StatTabTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(StatSummaryTest, ListAndSummaryOfTheType) {
    const SummaryCase& c = GetParam();
    // Compl. is pressed before the computation, so that computation includes the complementary
    // number.
    if (c.compl_) press(3);
    compute(c.type, c.picks);
    EXPECT_EQ(headers(), c.headers);
    ASSERT_EQ(list()->topLevelItemCount(), c.rows);
    if (c.rows > 0) {
        EXPECT_EQ(row(0), c.firstRow);
    }
    EXPECT_EQ(text("lblStatsStatus"), QString::fromUtf8(c.summary));
}

// Every case runs against kSixDraws, and the lambda names each instance after its name field. For
// example, sums gives six rows with 021 first, while sumsWithCompl gives the same count with 028
// first and 198 as the best sum.
INSTANTIATE_TEST_SUITE_P(
    Types, StatSummaryTest,
    ::testing::Values(
        SummaryCase{"frequency", 1, false, {}, {"N°", "Fréquence"}, {"01", "002"}, 49, "Numéro le plus sorti: 02 (5 fois)"},
        SummaryCase{"triplets", 3, false, {2, 5}, {"01", "02", "03", "Fréquence"}, {"02", "05", "01", "01"}, 11,
                    "Triplet le plus sorti: 02 - 05 - 09 (2 fois)"},
        SummaryCase{"quintuplets", 5, false, {2, 5, 9, 40}, {"01", "02", "03", "04", "05", "Fréquence"},
                    {"02", "05", "09", "40", "41", "01"}, 2, "Quadruplet le plus sorti: 02 - 05 - 09 - 40 - 42 (1 fois)"},
        SummaryCase{"sums", 6, false, {}, {"Somme", "Fréquence"}, {"021", "001"}, 6, "Somme la plus fréquente: 151 (1 fois)"},
        SummaryCase{"sumsWithCompl", 6, true, {}, {"Somme", "Fréquence"}, {"028", "001"}, 6,
                    "Somme la plus fréquente: 198 (1 fois)"},
        SummaryCase{"lastOut", 7, false, {}, {"N°", "Dernière Sortie"}, {"01", "05"}, 49,
                    "Numéro le plus en retard: 6 (6 tirages)"},
        SummaryCase{"repeated", 8, false, {}, {"N°", "Consécutifs"}, {"01", "00"}, 49,
                    "Numéro le plus en répété: 9 (3 tirages)"},
        SummaryCase{"periods", 13, false, {3}, {"Période", "Absences"}, {"01", "01"}, 2,
                    "Absence maxi pour le numéro 3: 3 tirages"},
        SummaryCase{"evenCounts", 17, false, {}, {"Nombre de numéros pairs", "Nombre de combinaisons"}, {"00", "00"}, 7,
                    "Meilleur compromis avec 3 numéros pairs"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST_F(StatTabTest, CancelledChoiceEmptiesTheListAndKeepsTheSummary) {
    // After a type-1 computation, type 2 is computed with the selector cancelled. The list is left
    // with neither rows nor columns, but the summary keeps the type-1 text.
    compute(1);
    pickNumbers({});
    compute(2);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(list()->columnCount(), 0);
    EXPECT_EQ(text("lblStatsStatus"), "Numéro le plus sorti: 02 (5 fois)");
}

TEST_F(StatTabTest, RowClicksAddTheirNumbersOnceAndOnlyLotteryNumbers) {
    // Row 4 is 02 05 09, and clicking it puts its three numbers in the selector grid. The
    // Ctrl-click on row 5 adds only 40, because 02 and 05 are already held and are not added
    // twice.
    compute(3, {2, 5});
    ASSERT_EQ(row(4), (QStringList{"02", "05", "09", "02"}));
    clickRow(4);
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(window->findChild<QLabel*>("StatusBarPanel2")->text(), "3 numéros sélectionés");
    clickRow(5, Qt::ControlModifier);  // 02 05 40 joins the selected rows
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{2, 5, 9, 40}));

    // Effacer empties the grid, and the status text turns singular for zero.
    press(6);  // "Effacer"
    EXPECT_TRUE(selectedNumbers().empty());
    EXPECT_EQ(window->findChild<QLabel*>("StatusBarPanel2")->text(), "0 numéro sélectioné");

    // Rows of sums and of even counts name no number, whatever the drop-down shows now.
    for (int type : {6, 17}) {
        // The type is switched back to 1 after computing, so the click must go by the computed
        // type rather than the drop-down. Rows of sums or of even counts then add nothing.
        compute(type);
        chooseType(1);
        clickRow(2);
        EXPECT_TRUE(selectedNumbers().empty()) << type;
    }
    // The triplet list: its three numbers.
    compute(11);
    clickRow(0);
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(window->findChild<QLabel*>("StatusBarPanel2")->text(), "3 numéros sélectionés");
}

TEST_F(StatTabTest, HeadingClicksSortAscendingEveryTimeUntilTheNextComputation) {
    compute(1);
    QHeaderView* header = list()->header();
    // Both clicks on the Fréquence heading sort ascending, so 000 comes first and 02 with 005
    // comes last. Pressing Type recomputes and restores the order by number, 01 to 49.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        EXPECT_EQ(row(0).at(1), "000");
        EXPECT_EQ(row(48), (QStringList{"02", "005"}));
    }
    press(1);
    EXPECT_EQ(row(0).at(0), "01");
    EXPECT_EQ(row(48).at(0), "49");
}

TEST_F(StatTabTest, PrintoutAndGraphFollowTheComputationNotTheDropDown) {
    // Sums are computed and then the drop-down moves to type 1 without computing. The graph still
    // spans the sums series, and the printout is scanned for the sums title rather than type 1's.
    compute(6);
    chooseType(1);
    button(2)->trigger();  // "Graphique" down
    frmGraph* graphWindow = tab->graphWindow();
    ASSERT_NE(graphWindow, nullptr);
    EXPECT_EQ(graphWindow->graph()->get(plavorin::dispid::RangeMaxX).asNumber(), 279);
    press(5);
    ASSERT_NE(fakes.printers.lastCanvas, nullptr);
    bool titled = false;
    for (const auto& op : fakes.printers.lastCanvas->all("text"))
        titled = titled || op.text.find("Fréquence de sortie par somme des numéros") != std::string::npos;
    EXPECT_TRUE(titled);
}

TEST_F(StatTabTest, PrintingWithNothingComputedSaysWhyAndPrintsNothing) {
    // Under CTest each test is a program of its own and nothing was computed yet; run
    // with the others, an earlier test may have: a cancelled number choice leaves
    // nothing computed either.
    if (modStats::lastRun()) {
        pickNumbers({});
        compute(2);
    }
    ASSERT_FALSE(modStats::lastRun());
    // With nothing computed, Imprimer shows one information box titled with the application name
    // and makes no canvas. After a computation, it prints and adds no box.
    press(5);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Aucune statistique à imprimer\u00A0: calculez d'abord la statistique choisie avec le bouton \"Type\".");
    EXPECT_EQ(fakes.messages.shown[0].title, curAppInfo().name);
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);

    compute(1);
    press(5);
    EXPECT_NE(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
}

// The bars of the graph: one a point of the series.
int bars(frmGraph* w) {
    // Each bar is drawn as one rectangle, so the count equals the points plotted.
    int n = 0;
    for (const auto& item : w->graph()->drawnItems()) n += item.kind == host::DrawnItem::Rectangle;
    return n;
}

TEST_F(StatTabTest, GraphWindowPlotsTheSeriesAndFollowsTheButtonAndTheType) {
    press(2);  // "Graphique" down: the window opens centred
    frmGraph* graphWindow = tab->graphWindow();
    ASSERT_NE(graphWindow, nullptr);
    EXPECT_TRUE(graphWindow->isVisible());
    EXPECT_EQ(graphWindow->windowTitle(), "Graphe des statistiques");
    EXPECT_EQ(graphWindow->findChild<QComboBox*>("cmbGraphType")->currentIndex(), 1);  // "barres" by default
    EXPECT_EQ(graphWindow->findChild<QLineEdit*>("txtYMax")->text(), "10");  // read back from the empty graph

    // Sums plot 279 bars, and 322 with Compl. Periods for number 3 give 2 bars, while a single
    // period gives one list row and no bars.
    compute(6);
    EXPECT_EQ(bars(graphWindow), 279);
    press(3);
    press(1);
    EXPECT_EQ(bars(graphWindow), 322);
    press(3);
    compute(13, {3});  // two periods
    EXPECT_EQ(bars(graphWindow), 2);
    compute(13, {2});  // one period: nothing plotted
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(bars(graphWindow), 0);

    // Type 11 closes the window and greys the button, which stays down; type 1 brings
    // the button back and the next computation shows the graph again.
    chooseType(11);
    EXPECT_EQ(tab->graphWindow(), nullptr);
    EXPECT_TRUE(button(2)->isChecked());
    EXPECT_FALSE(button(2)->isEnabled());
    chooseType(1);
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(button(2)->isChecked());
    press(1);
    ASSERT_NE(tab->graphWindow(), nullptr);
    EXPECT_EQ(bars(tab->graphWindow()), 49);

    // Raising the button keeps the window's place for the next opening.
    tab->graphWindow()->move(40, 30);
    const QPoint placed = tab->graphWindow()->pos();
    // Raising the button closes the window. Pressing it again reopens the window at the position
    // it had when it closed.
    press(2);
    EXPECT_EQ(tab->graphWindow(), nullptr);
    press(2);
    ASSERT_NE(tab->graphWindow(), nullptr);
    EXPECT_EQ(tab->graphWindow()->pos(), placed);
}

TEST_F(StatTabTest, TypedLimitsNeverHangTheGraph) {
    compute(6);
    press(2);
    frmGraph* w = tab->graphWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // The manual range radio enables the frame for the X limits.
    QTest::mouseClick(w->findChild<QRadioButton*>("optManualRange"), Qt::LeftButton);
    ASSERT_TRUE(w->findChild<QFrame*>("frameManualRange")->isEnabled());
    struct Case {
        const char* xMin;
        const char* xMax;
        double rangeMinX, rangeMaxX;  // the graph's limits afterwards
    };
    // The cases are cumulative. The empty box keeps the 12 that "12,5" left, and "abc" reads as 0.
    const Case cases[] = {
        {"5", "5", 5, 5},                     // equal
        {"200", "100", 200, 100},             // reversed
        {"1", "1e39", 1, 100},                // beyond the Single range: the limit stays
        {"16777216", "16777218", 16777216, 16777218},
        {"100", "100.5", 100, 100.5},         // a window of one point
        {"12,5", "abc", 12, 0},               // a comma ends the number; letters read 0
        {"", "150", 12, 150},                 // an empty box keeps its limit
    };
    // An empty entry clears the selected text with Delete instead of typing. Return commits the
    // value.
    auto typeLimit = [&](const char* name, const char* typed) {
        auto* edit = w->findChild<QLineEdit*>(name);
        edit->setFocus();
        edit->selectAll();
        if (*typed) QTest::keyClicks(edit, typed);
        else QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xMin) + " .. " + c.xMax);
        typeLimit("txtXMin", c.xMin);
        typeLimit("txtXMax", c.xMax);
        // Each limit pair is redrawn in all four styles; every redraw must return before the
        // limits are checked.
        for (int style = 0; style < 4; ++style) w->findChild<QComboBox*>("cmbGraphType")->setCurrentIndex(style);
        EXPECT_FLOAT_EQ(w->graph()->get(plavorin::dispid::RangeMinX).asNumber(), c.rangeMinX);
        EXPECT_FLOAT_EQ(w->graph()->get(plavorin::dispid::RangeMaxX).asNumber(), c.rangeMaxX);
    }
    // After the last case both boxes and the stored graphXMin show the limits kept.
    EXPECT_EQ(w->findChild<QLineEdit*>("txtXMax")->text(), "150");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtXMin")->text(), "12");  // the emptied box shows the limit kept
    EXPECT_FLOAT_EQ(modStats::graphParam().graphXMin, 12);
}

TEST_F(StatTabTest, SettingsDialogWritesItsKeysAndOnlyIt) {
    // The graph window's own changes reach no file.
    press(2);
    // A change in the graph window updates graphParam in memory only, so the ini has no graphique
    // section. Closing and reopening the window keeps type 3.
    tab->graphWindow()->findChild<QComboBox*>("cmbGraphType")->setCurrentIndex(3);
    EXPECT_EQ(modStats::graphParam().graphType, 3);
    EXPECT_FALSE(folder.read("quorvante.ini").find("graphique") != std::string::npos);
    press(2);
    press(2);  // opened again: the stored type survives the filling of the list
    EXPECT_EQ(tab->graphWindow()->findChild<QComboBox*>("cmbGraphType")->currentIndex(), 3);
    EXPECT_EQ(modStats::graphParam().graphType, 3);

    // Registered before the menu entry opens the dialog. Up moves from index 3 to "Points", and
    // the checkbox click turns the grid off; OK then writes the keys checked below.
    test::whenShown("frmGraphParam", [](QWidget* dialog) {
        auto* type = dialog->findChild<QComboBox*>("cmbGraphType");
        EXPECT_EQ(type->currentIndex(), 3);
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Up);  // "Points"
        QTest::mouseClick(dialog->findChild<QCheckBox*>("chkShowGrid"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("CMD_OK"), Qt::LeftButton);
    });
    QAction* entry = window->findChild<QAction*>("mnuGraphParam");
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    const ProfileFile ini = settingsFile();
    EXPECT_EQ(ini.getString("graphique", "type", ""), "Points");
    EXPECT_EQ(ini.getString("graphique", "visualisation_grille", ""), "off");
    EXPECT_EQ(ini.getString("graphique", "visualisation_axes", ""), "on");
    // The open window keeps what it shows.
    EXPECT_EQ(tab->graphWindow()->findChild<QComboBox*>("cmbGraphType")->currentIndex(), 3);
    EXPECT_TRUE(tab->graphWindow()->findChild<QCheckBox*>("chkShowGrid")->isChecked());
}

TEST_F(StatTabTest, ExportWritesTheComputationOfTheDropDownsType) {
    // The selector answer is armed only for the export. The save path is queued in the fake file
    // dialog before Exporter is pressed. The export computes the drop-down's type with pick 3 and
    // leaves the on-screen list empty.
    chooseType(13);
    pickNumbers({3});
    const std::string path = folder.file("stat.txt");
    fakes.fileDialogs.answers.push_back(path);
    press(4);
    EXPECT_EQ(folder.read("stat.txt"), test::periodsOfThreeExport());
    EXPECT_EQ(list()->topLevelItemCount(), 0);  // the list is not refreshed by an export
}

}  // namespace
}  // namespace qv::ui
