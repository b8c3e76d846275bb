// The prediction tester driven by clicks and keys: its opening state, the spin
// button's wrap, the typed base draw, the validation of its fields, the listed
// draws, an empty or shrunk draw database, and the guard against re-entry while the
// rules are being scored.
#include "pronoFixture.h"

#include "core/platform/oledate.h"
#include "ui/kit/UpDown.h"

#include <QLabel>
#include <QToolButton>

namespace qv::test {
namespace {

// Gives the four rules of curPronostics distinct powers of ten as points, so a number's total
// shows which rules it matched: 1 + 10 + 100 + 1000 = 1111 means all four, as the tests at the end
// expect for 30.
void setRules() {
    const std::int16_t n[] = {2, 1, 1, 1}, p[] = {1, 0, 0, 1};
    const std::int32_t points[] = {1, 10, 100, 1000};
    for (int i = 0; i < 4; ++i) {
        pronos& r = curPronostics().Item(i + 1);
        r.n = n[i];
        r.p = p[i];
        r.nPoint = points[i];
    }
}

// Formats draw k's day with oledate::shortDate, so expected texts carry the same date string as
// the tester's own labels and rows.
QString dayOf(int k) { return QString::fromStdString(oledate::shortDate(drawDB().Item(k).day)); }

class TesterTest : public PronoWindowTest {
protected:
    // The rules are set after the fixture's setup and before the tester opens.
    void SetUp() override {
        PronoWindowTest::SetUp();
        setRules();
        tester = openTester();
        ASSERT_NE(tester, nullptr);
        tester->activateWindow();
        // Focus changes only reach widgets of an active window, and the typed-base checks run when
        // the focus leaves txtNumTir.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tester));
    }
    QLineEdit* box(const char* name) const { return child(tester, name); }
    QString desc() const { return child<QLabel>(tester, "lblDescTir")->text(); }
    ui::UpDown* spin() const { return child<ui::UpDown>(tester, "spnTir"); }
    QTreeWidget* list() const { return child<QTreeWidget>(tester, "lvWResult"); }
    // Fills the fields, the base draw last so that no focus change checks it first.
    void run(const char* base, const char* before, const char* after, const char* count) {
        type(box("txtTirBefore"), before);
        type(box("txtTirAfter"), after);
        type(box("txtNbrCount"), count);
        type(box("txtNumTir"), base);
        click(tester, "toolBar_compute");
    }
    // Collects column c of every top-level row, top to bottom, so a whole listing can be compared
    // in one expectation.
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < list()->topLevelItemCount(); ++r) texts << list()->topLevelItem(r)->text(c);
        return texts;
    }

    ui::frmTestProno* tester = nullptr;
};

// The fixture's database holds six draws, so the base box opens on 6, while the description stays
// empty until a draw is chosen.
TEST_F(TesterTest, OpensOnTheLatestDrawWithItsTexts) {
    EXPECT_EQ(box("txtNumTir")->text(), "6");
    EXPECT_EQ(desc(), "");
    for (const char* empty : {"txtNbrCount", "txtTirBefore", "txtTirAfter"}) EXPECT_EQ(box(empty)->text(), "");
    const std::pair<const char*, const char*> labels[] = {
        {"lbl", "Etablir le pronostique sur la base du tirage"},
        {"Label3", "Considérer les "},
        {"Label5", "meilleurs numéros issus du pronostique"},
        {"Label1", "Tester le pronostique pour"},
        {"Label2", "tirages avant ce tirage"},
        {"Label4", "tirages après ce tirage"}};
    for (const auto& [name, text] : labels) EXPECT_EQ(child<QLabel>(tester, name)->text(), QString::fromUtf8(text));
    auto* bar = child<QToolBar>(tester, "toolBar");
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "Calculer");
    EXPECT_EQ(bar->actions()[0]->toolTip(), "Lancer le calcul");
    EXPECT_EQ(bar->actions()[1]->text(), "Quitter");
    EXPECT_EQ(bar->actions()[1]->toolTip(), "Quitter le testeur de pronostiques");
    EXPECT_EQ(list()->headerItem()->text(0), "Tirage");
    EXPECT_EQ(list()->headerItem()->text(1), "Nombre de numéros");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
}

TEST_F(TesterTest, SpinButtonWrapsAndTypedBaseIsCheckedOnLeavingTheBox) {
    // The arrows run backwards and wrap: down from 6 gives 1, up from 1 gives 6, and up again
    // gives 5.
    QTest::mouseClick(spin()->downButton(), Qt::LeftButton);  // down from the latest: draw 1
    EXPECT_EQ(box("txtNumTir")->text(), "1");
    EXPECT_EQ(desc(), "Tirage N° 1 du " + dayOf(1));
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);  // up from draw 1: the latest
    EXPECT_EQ(box("txtNumTir")->text(), "6");
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);
    EXPECT_EQ(box("txtNumTir")->text(), "5");
    EXPECT_EQ(desc(), "Tirage N° 1 du " + dayOf(5));

    // Each pair is the typed text and what the box shows once the focus leaves it: 0, 7, 70000 and
    // abc fall outside draws 1 to 6 or are not numbers, so the box goes back to the last valid
    // draw, 5; 3 is kept.
    const std::pair<const char*, const char*> typed[] = {{"0", "5"}, {"7", "5"}, {"70000", "5"}, {"abc", "5"}, {"3", "3"}};
    for (const auto& [text, shown] : typed) {
        SCOPED_TRACE(text);
        type(box("txtNumTir"), text);
        box("txtNbrCount")->setFocus();  // the focus leaves the box
        EXPECT_EQ(box("txtNumTir")->text(), shown);
    }
    EXPECT_EQ(desc(), "Tirage N° 1 du " + dayOf(3));
    // validTir reports the accepted typed draw, and the spin arrows then move on from it rather
    // than from the last spin value.
    EXPECT_EQ(tester->validTir(), 3);
    QTest::mouseClick(spin()->downButton(), Qt::LeftButton);  // the arrows go on from the typed draw
    EXPECT_EQ(box("txtNumTir")->text(), "4");
}

// refused means Calculer must show the fill-in message and leave the list as it was.
struct FieldsCase {
    const char *base, *before, *after, *count;
    bool refused;
};

// From these cases, the base must be a draw from 1 to 6, before and after must be at least 0, and
// the count must be 1 to 49. Empty, blank and negative fields are refused, and so is 99999999999,
// which does not fit an int32. abc in after and 2147483647 are accepted.
const FieldsCase kFields[] = {
    {"", "2", "0", "6", true},     {"  ", "2", "0", "6", true},  {"0", "2", "0", "6", true},
    {"7", "2", "0", "6", true},    {"-1", "2", "0", "6", true},  {"6", "", "0", "6", true},
    {"6", "2", " ", "6", true},    {"6", "2", "0", "", true},    {"6", "2", "0", "0", true},
    {"6", "2", "0", "50", true},   {"6", "-1", "0", "6", true},  {"6", "2", "-3", "6", true},
    {"6", "99999999999", "0", "6", true}, {"6", "2", "abc", "6", false}, {"6", "2", "0", "49", false},
    {"3", "5", "1", "1", false},   {"6", "0", "2147483647", "6", false},
};

TEST_F(TesterTest, FieldsOutOfRangeGiveTheMessageAndKeepTheList) {
    for (const FieldsCase& c : kFields) {
        SCOPED_TRACE(std::string(c.base) + "|" + c.before + "|" + c.after + "|" + c.count);
        // Base 4 with one draw before and one after covers draws 3, 4 and 5.
        run("4", "1", "1", "2");  // a first test fills the list with draws 3 to 5
        ASSERT_EQ(list()->topLevelItemCount(), 3);
        // Clearing here keeps only the messages of the run under test.
        messages.shown.clear();
        run(c.base, c.before, c.after, c.count);
        if (c.refused) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, "Veuillez remplir tous les champs correctement");
            EXPECT_EQ(messages.shown[0].title, "Quorvante");
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
            // A refused run must not clear or refill the earlier list, whose first row is still
            // draw 3, numbered on four digits.
            EXPECT_EQ(list()->topLevelItemCount(), 3);
            EXPECT_TRUE(list()->topLevelItem(0)->text(0).startsWith("Tirage N° 0003 du "));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

// "Calculer" takes each field's leading number and the field then shows it.
TEST_F(TesterTest, CalculerShowsTheValuesTakenInTheFields) {
    // Traced values: 4,5 stops at the comma and gives 4, 1.5 after a leading space is shown as 2,
    // 1abc gives 1 and 2e0 gives 2.
    run("4,5", " 1.5", "1abc", "2e0");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(box("txtNumTir")->text(), "4");
    EXPECT_EQ(box("txtTirBefore")->text(), "2");
    EXPECT_EQ(box("txtTirAfter")->text(), "1");
    EXPECT_EQ(box("txtNbrCount")->text(), "2");
    EXPECT_EQ(list()->topLevelItemCount(), 4);  // draws 2 to 5
}

TEST_F(TesterTest, ListsTheDrawsOfTheRangeWithTheirCounts) {
    // Base 10 lies beyond the sixth and last draw.
    run("10", "20", "5", "49");  // refused: base 10 of 6 draws
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    messages.shown.clear();
    // Twenty draws before draw 3 would start below draw 1, so the range is cut to draws 1 to 4.
    run("3", "20", "1", "49");  // from draw 1 (the range starts there) to draw 4; 49 numbers: all seven held
    EXPECT_EQ(column(0), (QStringList{"Tirage N° 0001 du " + dayOf(1) + " - 1", "Tirage N° 0002 du " + dayOf(2) + " - 1",
                                      "Tirage N° 0003 du " + dayOf(3) + " - 1", "Tirage N° 0004 du " + dayOf(4) + " - 1"}));
    EXPECT_EQ(column(1), (QStringList{"7", "7", "7", "7"}));
    // Base 6: 30 to 33 score most, 1111 each; among equals the higher numbers come
    // first, 33 and 32, which only draw 4 holds.
    run("6", "2", "5", "2");
    EXPECT_EQ(column(0).size(), 3);
    EXPECT_TRUE(column(0).last().startsWith("Tirage N° 0006 du "));
    EXPECT_EQ(column(1), (QStringList{"2", "0", "0"}));
    // Calculer stores the base draw in the first rule.
    EXPECT_EQ(curPronostics().Item(1).baseTir, 6);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TesterTest, EmptyDatabaseSpinDoesNothingAndCalculerIsRefused) {
    // Closing the tester only schedules its deletion.
    click(tester, "toolBar_exit");
    // Flushing the deferred deletes destroys it, so the tab's pointer can be checked as cleared
    // before a new tester opens on the emptied database.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab()->tester(), nullptr);
    drawDB().clear();
    window->frmUpdateDBList();
    tester = openTester();
    // With no draws the base box shows 0, and Calculer refuses even base 1.
    EXPECT_EQ(box("txtNumTir")->text(), "0");
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);
    QTest::mouseClick(spin()->downButton(), Qt::LeftButton);
    EXPECT_EQ(box("txtNumTir")->text(), "0");
    EXPECT_EQ(desc(), "");
    run("1", "0", "0", "6");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Veuillez remplir tous les champs correctement");
}

TEST_F(TesterTest, ShrunkDatabaseKeepsTheSpinInsideIt) {
    // Keeps the first four of the six draws.
    fillDrawDB({kSixDraws.begin(), kSixDraws.begin() + 4});
    window->frmUpdateDBList();  // the list's refill sets the tester's range to 1..4
    QTest::mouseClick(spin()->downButton(), Qt::LeftButton);
    EXPECT_EQ(box("txtNumTir")->text(), "1");
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);
    EXPECT_EQ(box("txtNumTir")->text(), "4");
    // Emptied: the refill sets no range, the arrows still reach no draw.
    drawDB().clear();
    window->frmUpdateDBList();
    // With no range set, the box keeps the last draw it showed, 4, whichever arrow is clicked.
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);
    QTest::mouseClick(spin()->downButton(), Qt::LeftButton);
    EXPECT_EQ(box("txtNumTir")->text(), "4");
}

// The pair rule lets events through while it scores: clicks then reach the tester and
// the tab, and none of their commands may run.
class BusyTest : public TesterTest {
protected:
    // Swaps the event pump, progress display and file dialogs for fakes, so the test can act while
    // events are processed and count what was opened.
    void adjustServices(Services& s) override {
        s.events = &events;
        s.progress = &progress;
        s.fileDialogs = &dialogs;
    }
    void clickEverythingOnce() {
        // The hook runs whenever events are processed during scoring, likely many times. clicked
        // limits the burst of clicks to the first call, so each command is tried exactly once
        // while busy.
        events.onEvents = [this] {
            if (clicked) return;
            clicked = true;
            click(tester, "toolBar_compute");
            click(tester, "toolBar_exit");
            for (const char* key : {"tBarPronos_compute", "tBarPronos_load", "tBarPronos_save", "tBarPronos_test"})
                click(tab(), key);
        };
    }
    FakeEvents events;
    FakeProgress progress;
    FakeFileDialogs dialogs;
    bool clicked = false;
};

TEST_F(BusyTest, CommandsDuringATestDoNothing) {
    clickEverythingOnce();
    run("6", "2", "0", "2");
    EXPECT_TRUE(clicked);
    // Only the one scoring opened progress, so neither Calculer click started a second one.
    EXPECT_EQ(progress.opened, 1);  // the pair rule was scored once
    // No folder dialog was asked for, so load and save did nothing, and Quitter left the tester
    // open.
    EXPECT_TRUE(dialogs.folders.empty());
    EXPECT_TRUE(tester->isVisible());
    // The listing is the same three rows as a run undisturbed by the clicks.
    EXPECT_EQ(column(1), (QStringList{"2", "0", "0"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BusyTest, CalculerOfTheTesterDuringTheTabsComputationDoesNothing) {
    type(box("txtTirBefore"), "2");
    type(box("txtTirAfter"), "0");
    type(box("txtNbrCount"), "2");
    // Each row holds n, p and points for one rule, the same values as setRules.
    const char* values[4][3] = {{"2", "1", "1"}, {"1", "", "10"}, {"1", "", "100"}, {"1", "1", "1000"}};
    for (int r = 0; r < 4; ++r) {
        type(child(tab(), QString("txtN%1").arg(r)), values[r][0]);
        // Rows 1 and 2, whose p is 0 in setRules, leave their p field empty.
        if (r == 0 || r == 3) type(child(tab(), QString("txtP%1").arg(r)), values[r][1]);
        type(child(tab(), QString("txtPoints%1").arg(r)), values[r][2]);
    }
    clickEverythingOnce();
    click(tab(), "tBarPronos_compute");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(progress.opened, 1);
    // The tester's Calculer, clicked during the tab's computation, listed nothing, while the tab
    // still scored 30 with all four rules.
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(tester->isVisible());
    EXPECT_EQ(tab()->results()->findItems("30", Qt::MatchExactly).front()->text(1), "1111");
}

}  // namespace
}  // namespace qv::test
