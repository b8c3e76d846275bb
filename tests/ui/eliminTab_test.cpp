// The eliminators tab driven by clicks and keys: its texts, reading the panel into
// the set ("Sauver"), showing the set ("Charger", also cancelled) and the number
// list edited through the real number selector dialog.
#include "core/appInfo.h"
#include "core/appState.h"
#include "games/eliminators.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/EliminTab.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace qv::ui {
namespace {

class EliminTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
        curEliminators() = eliminators{};
        curEliminators().init();
        Services s = installedServices();
        s.numbers = &numbers;  // the real number selector dialog
        scope.emplace(s);
        frame.resize(690, 495);
        tab = new EliminTab(&frame);
        frame.show();
    }
    void TearDown() override {
        curEliminators() = eliminators{};
        curEliminators().init();
    }

    QCheckBox* check(int row) const { return frame.findChild<QCheckBox*>(QString("chkEliminator%1").arg(row)); }
    QLineEdit* box(int row) const { return frame.findChild<QLineEdit*>(QString("txtEliminator%1").arg(row)); }
    QPushButton* listButton() const { return frame.findChild<QPushButton*>("btnSelectList"); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void type(int row, const QString& text) {
        box(row)->setFocus();
        box(row)->selectAll();
        QTest::keyClicks(box(row), text);
    }
    void press(int index) { test::clickTool(tab->toolbar(), index); }
    static eliminator& item(int k) { return curEliminators().Item(k); }
    // Picks numbers on the selector's grid (a click toggles), then OK or Cancel.
    static void answerSelector(std::vector<int> clicks, bool accept) {
        test::whenShown("frmNbrSelector", [clicks, accept](QWidget* dialog) {
            for (int n : clicks)
                for (auto* cell : dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
                    if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton*>(accept ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
        });
    }
    std::vector<int> listed() const {
        std::vector<int> numbers;
        for (std::int16_t n = 1; n <= 49; ++n)
            if (item(8).eliminNbr(n) != 0) numbers.push_back(n);
        return numbers;
    }

    test::TempFolder folder;
    test::FakeServices fakes;
    QtNumbers numbers;
    std::optional<ScopedServices> scope;
    QWidget frame;
    EliminTab* tab = nullptr;
};

TEST_F(EliminTabTest, TextsAndStartingState) {
    const QStringList captions = {
        "Eliminer les combinaisons contenant plus de N numéros de la même dizaine",
        "Eliminer les combinaisons contenant plus de N numéros de la même septaine",
        "Eliminer les combinaisons dont la somme des numéros est inférieure à",
        "Eliminer les combinaisons dont la somme des numéros est supérieure à",
        "Eliminer les combinaisons contenant au moins N numéros pairs",
        "Eliminer les combinaisons contenant au moins N numéros impairs",
        "Eliminer les combinaisons contenant au moins N numéros consécutifs",
        "Eliminer les combinaisons contenant au moins l'un des numéros de la liste",
    };
    for (int row = 0; row < 8; ++row) {
        ASSERT_NE(check(row), nullptr) << row;
        EXPECT_EQ(check(row)->text(), captions[row]);
        EXPECT_FALSE(check(row)->isChecked());
        if (row < 7) {
            EXPECT_EQ(box(row)->text(), "");
            EXPECT_FALSE(box(row)->isEnabled());
        }
    }
    EXPECT_EQ(box(7), nullptr);
    EXPECT_EQ(listButton()->text(), "Sél.");
    EXPECT_EQ(listButton()->toolTip(), "Sélectionner les numéros de la liste");
    EXPECT_FALSE(listButton()->isEnabled());
    const auto actions = tab->toolbar()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(tab->toolbar()->objectName(), "tBarEliminator");
    EXPECT_EQ(actions[0]->text(), "Charger");
    EXPECT_EQ(actions[0]->toolTip(), "Charger un jeu d'éliminateurs");
    EXPECT_EQ(actions[1]->text(), "Sauver");
    EXPECT_EQ(actions[1]->toolTip(), "Sauvegarder un jeu d'éliminateurs");
}

struct PanelCase {
    int row;
    bool ticked;
    const char* typed;  // nullptr: the box is left as it is
    int before;         // the eliminator's value before the panel is read
    int status, value;  // afterwards
};

// Ticked rows take their box (an empty box gives 0, the rest the leading number held
// to 16 bits); unticked rows switch off and keep their value, whatever the box holds.
const PanelCase kPanel[] = {
    {0, true, nullptr, 4, -1, 0},  {1, false, "4", 3, 0, 3},      {2, true, " 1 20", 0, -1, 120},
    {3, true, "abc", 9, -1, 0},    {4, true, "2.5", 0, -1, 2},    {5, true, "99999", 0, -1, 32767},
    {6, true, "   ", 7, -1, 0},    {7, true, nullptr, 5, -1, 0},
};

TEST_F(EliminTabTest, SauverReadsThePanelIntoTheSetAndSavesIt) {
    for (const PanelCase& c : kPanel) {
        item(c.row + 1).Value = static_cast<std::int16_t>(c.before);
        item(c.row + 1).status = -1;
        click(check(c.row));
        if (c.typed) type(c.row, c.typed);
        if (!c.ticked) click(check(c.row));
    }
    EXPECT_FALSE(box(1)->isEnabled());
    EXPECT_EQ(box(1)->text(), "4");
    EXPECT_TRUE(listButton()->isEnabled());

    const std::string path = folder.file("choix.elm");
    fakes.fileDialogs.answers.push_back(path);
    press(2);
    for (const PanelCase& c : kPanel) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(item(c.row + 1).status, c.status);
        EXPECT_EQ(item(c.row + 1).Value, c.value);
        // A value taken from a box is what the box shows now, "0" for a blank box.
        if (c.ticked && c.row < 7) {
            EXPECT_EQ(box(c.row)->text(), QString::number(c.value));
        }
    }
    eliminators reread;
    reread.init();
    ASSERT_TRUE(reread.loadFile(path));
    EXPECT_EQ(reread.Item(3).Value, 120);
    EXPECT_EQ(reread.Item(2).status, 0);
}

TEST_F(EliminTabTest, AnEmptiedBoxShowsTheZeroItGives) {
    click(check(2));
    type(2, "120");
    press(2);  // the save dialog is cancelled: the set still takes the panel
    EXPECT_EQ(item(3).Value, 120);
    box(2)->setFocus();
    QTest::keyClick(box(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(2), Qt::Key_Backspace);
    ASSERT_EQ(box(2)->text(), "");
    press(2);
    EXPECT_EQ(item(3).status, -1);
    EXPECT_EQ(item(3).Value, 0);
    EXPECT_EQ(box(2)->text(), "0");
}

TEST_F(EliminTabTest, ChargerShowsTheLoadedSetAndACancelShowsTheSetAgain) {
    // A file in which eliminator 3 is on with 120.
    const std::string path = folder.file("somme.elm");
    item(3).status = -1;
    item(3).Value = 120;
    ASSERT_TRUE(curEliminators().saveFile(path));
    item(3).status = 0;
    item(3).Value = 0;

    // Row 4 stays off in the file: its text must stay.
    click(check(4));
    type(4, "7");
    click(check(4));
    fakes.fileDialogs.answers.push_back(path);
    press(1);
    EXPECT_TRUE(check(2)->isChecked());
    EXPECT_EQ(box(2)->text(), "120");
    EXPECT_TRUE(box(2)->isEnabled());
    EXPECT_FALSE(check(4)->isChecked());
    EXPECT_FALSE(box(4)->isEnabled());
    EXPECT_EQ(box(4)->text(), "7");

    // Edits since the last read are replaced by the set, even when the dialog is cancelled.
    click(check(0));
    type(0, "3");
    click(check(2));
    press(1);  // no answer queued: the dialog is cancelled
    EXPECT_FALSE(check(0)->isChecked());
    EXPECT_FALSE(box(0)->isEnabled());
    EXPECT_EQ(box(0)->text(), "3");
    EXPECT_TRUE(check(2)->isChecked());
    EXPECT_TRUE(box(2)->isEnabled());
    EXPECT_EQ(item(1).status, 0);
}

TEST_F(EliminTabTest, TheListButtonReplacesTheListWithTheDialogsChoice) {
    item(8).setEliminNbr(5, -1);
    item(8).setEliminNbr(17, -1);
    click(check(7));
    ASSERT_TRUE(listButton()->isEnabled());

    // The dialog opens on 5 and 17: unpicking 17 and picking 3 and 40 leaves 3, 5, 40.
    answerSelector({17, 3, 40}, true);
    click(listButton());
    EXPECT_EQ(listed(), (std::vector<int>{3, 5, 40}));

    // Unticking keeps the list in the set; ticking again works on the same list.
    click(check(7));
    EXPECT_FALSE(listButton()->isEnabled());
    EXPECT_EQ(listed(), (std::vector<int>{3, 5, 40}));
    click(check(7));

    // A cancelled dialog empties the list, and the row stays ticked.
    answerSelector({}, false);
    click(listButton());
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(check(7)->isChecked());
}

}  // namespace
}  // namespace qv::ui
