// The created-games manager and the game display dialog, driven by clicks: the rows
// of the user's systems, their counts, "Voir", "Renommer", "Supprimer", and leaving
// from the title bar as "Quitter" does.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "core/platform/profile.h"
#include "games/modGame.h"
#include "gamesWindowFixture.h"
#include "uiDriver.h"
#include "ui/kit/GridListView.h"
#include "ui/windows/frmGameList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <sys/stat.h>

namespace qv::ui {
namespace {

// Before each test, the fixture adds one reduced system with two grids and one fixed system with
// one grid; some tests add more.
class FrmGameListTest : public test::GamesWindowFixture {
protected:
    void SetUp() override {
        addSystem("mon réduit", 0, {"01 / 02 / 03 / 04 / 05 / 06", "02 / 03 / 04 / 05 / 06 / 07"});
        addSystem("mon fixe", 1, {"01 / 02 / 03 / 04 / 05 / 07"});
    }
    void addSystem(const std::string& label, std::int16_t nFixed, const std::vector<std::string>& grids) {
        // The 7 and 3 come back in the manager as the selected and winning counts. A system with
        // nFixed 0 goes to the reduced games, any other to the fixed games.
        const gameDef def = makeDef("", nFixed, grids, 7, 3);  // the label comes from the input box
        test::addUsersSystem(nFixed == 0 ? modGame::reducedGames() : modGame::fixedGames(), def, fakes.messages, label);
    }
    // Toolbar indexes as these tests use them: 1 deletes, 2 renames, 5 opens the display dialog, 6
    // leaves as "Quitter" does.
    static void press(QWidget* dialog, int index) { test::clickTool(dialog->findChild<QToolBar*>("tbar"), index); }
    // A real mouse click at the row's centre, so the selection goes through the view's own
    // handling.
    static void clickRow(QTreeWidget* list, int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

};

TEST_F(FrmGameListTest, ListsShowsRenamesAndDeletesTheUsersSystems) {
    frmGameList manager;
    manager.show();
    auto* list = manager.findChild<QTreeWidget*>("lvwGame");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "mon réduit");
    // Reduced systems come before fixed ones, each numbered from 0 in its own file names.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "rgame-0.gam");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "fgame-0.gam");
    EXPECT_EQ(list->headerItem()->text(0), "Descriptif du jeu");

    // Row 1 is the fixed system: one grid and one fixed number, besides the 7 and 3 given by
    // addSystem.
    clickRow(list, 1);
    EXPECT_EQ(manager.findChild<QLabel*>("lblnGrid")->text(), "1");
    EXPECT_EQ(manager.findChild<QLabel*>("lblnFixed")->text(), "1");
    EXPECT_EQ(manager.findChild<QLabel*>("lblnSelected")->text(), "7");
    EXPECT_EQ(manager.findChild<QLabel*>("lblnWin")->text(), "3");

    clickRow(list, 0);
    QString caption;
    QStringList firstRow;
    test::whenShown("frmDisplayGame", [&](QWidget* w) {
        caption = w->windowTitle();
        auto* grids = w->findChild<GridListView*>("lvwGame");
        // Model row 1 is the second grid: numbered "2)" from 1, with its numbers in two digits.
        for (int c = 0; c < 7; ++c) firstRow << grids->model()->index(1, c).data().toString();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    press(&manager, 5);
    EXPECT_EQ(caption, "mon réduit");
    EXPECT_EQ(firstRow, (QStringList{"2)", "02", "03", "04", "05", "06", "07"}));

    // Queues the answer the fake input box gives to the rename prompt.
    fakes.messages.inputs.push_back(std::string("renommé"));
    press(&manager, 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "renommé");
    EXPECT_TRUE(manager.changed());

    clickRow(list, 0);
    press(&manager, 1);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "mon fixe");
    EXPECT_EQ(modGame::reducedGames().nUser(), 0);
    // The deleted row left no selection, so this press must change nothing.
    press(&manager, 1);  // nothing selected: nothing happens
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

// "Supprimer" with keys a hand-edited settings file lists out of file order: refused
// while the settings file is read-only (one box, nothing changed), then made without
// writing a system over another's file.
TEST_F(FrmGameListTest, RemovingWithKeysOutOfFileOrderKeepsEverySystem) {
    addSystem("deux", 0, {"01 / 02 / 03 / 04 / 06 / 07"});
    addSystem("trois", 0, {"01 / 02 / 03 / 05 / 06 / 07"});
    const ProfileFile settings = settingsFile();
    // Points jeu0 at the last file and jeu2 at the first, reversing file order; the reload below
    // then lists "trois" (rgame-2.gam) first.
    for (const auto& [key, file] : {std::pair{"jeu0", "rgame-2.gam"}, {"jeu1", "rgame-1.gam"}, {"jeu2", "rgame-0.gam"}})
        ASSERT_TRUE(settings.writeString("jeux reduits", key, file));
    modGame::initGames();
    modGame::loadGameDefs();
    frmGameList manager;
    manager.show();
    auto* list = manager.findChild<QTreeWidget*>("lvwGame");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    ASSERT_EQ(list->topLevelItem(0)->text(0), "trois");

    const std::string ini = settings.path();
    // A read-only settings file makes the deletion's write fail. Write access is given back right
    // after the press, before any ASSERT can return early and leave the file read-only.
    ASSERT_EQ(::chmod(ini.c_str(), 0444), 0);
    // Earlier boxes are cleared so that only the refusal is counted.
    fakes.messages.shown.clear();
    clickRow(list, 0);
    press(&manager, 1);
    ::chmod(ini.c_str(), 0644);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Permission refusée\r\n" + ini +
                                                "\r\nCe fichier est en lecture seule. Donnez-vous le droit d'écrire "
                                                "dans ce fichier (dans ses propriétés), puis réessayez.");
    // The refusal removes no row and leaves the changed flag unset.
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_FALSE(manager.changed());

    clickRow(list, 0);
    press(&manager, 1);
    EXPECT_TRUE(manager.changed());
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList rows;
    for (int r = 0; r < 2; ++r) rows << list->topLevelItem(r)->text(0) + " " + list->topLevelItem(r)->text(1);
    // Only the two reduced rows are read: after "trois" is removed, the systems left are
    // renumbered from rgame-0.gam, each keeping its own label.
    EXPECT_EQ(rows, (QStringList{"deux rgame-0.gam", "mon réduit rgame-1.gam"}));
    // Reloading from disk shows that the keys and files agree: the two user systems read at
    // indexes 10 and 11 have the expected labels.
    modGame::initGames();
    modGame::loadGameDefs();
    ASSERT_EQ(modGame::reducedGames().nUser(), 2);
    EXPECT_EQ(modGame::reducedGames()(10).label(), "deux");
    EXPECT_EQ(modGame::reducedGames()(11).label(), "mon réduit");
}

// The description is that of the row the buttons act on, however the row was reached:
// a click, the arrows, Home and End, a typed first letter; empty once no row is selected.
TEST_F(FrmGameListTest, TheDescriptionFollowsTheSelectedRowWhateverTheKey) {
    addSystem("trois grilles", 0,
              {"01 / 02 / 03 / 04 / 05 / 07", "01 / 02 / 03 / 04 / 06 / 07", "01 / 02 / 03 / 05 / 06 / 07"});
    addSystem("quatre", 1,
              {"01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 03 / 04 / 05 / 07", "01 / 02 / 03 / 04 / 06 / 07",
               "01 / 02 / 03 / 05 / 06 / 07"});
    frmGameList manager;
    manager.show();
    auto* list = manager.findChild<QTreeWidget*>("lvwGame");
    // Each row's "grilles, gagnants, fixes, sélectionnés"; the grid counts tell the rows apart.
    const std::vector<std::string> described{"2 3 0 7", "3 3 0 7", "1 3 1 7", "4 3 1 7"};
    ASSERT_EQ(list->topLevelItemCount(), std::ssize(described));
    // With no row selected, the four empty labels join to three spaces, which the steps below
    // expect for -1.
    const auto description = [&] {
        QStringList values;
        for (const char* name : {"lblnGrid", "lblnWin", "lblnFixed", "lblnSelected"})
            values << manager.findChild<QLabel*>(name)->text();
        return values.join(' ').toStdString();
    };
    const auto selectedRows = [&] {
        QList<int> rows;
        for (QTreeWidgetItem* item : list->selectedItems()) rows << list->indexOfTopLevelItem(item);
        return rows;
    };

    clickRow(list, 0);
    EXPECT_EQ(description(), described[0]);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;  // the row then highlighted, selected and described; -1: none
    };
    // Q reaches "quatre" by its first letter. Ctrl+Space drops the current row from the selection,
    // and a plain Space selects it again.
    for (const Step& step : {Step{Qt::Key_Down, {}, 1}, {Qt::Key_Down, {}, 2}, {Qt::Key_Up, {}, 1},
                             {Qt::Key_End, {}, 3}, {Qt::Key_Home, {}, 0}, {Qt::Key_Q, {}, 3},
                             {Qt::Key_PageUp, {}, 0}, {Qt::Key_Down, Qt::ControlModifier, 1},
                             {Qt::Key_Space, Qt::ControlModifier, -1}, {Qt::Key_Space, {}, 1}}) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(list, step.key, step.modifiers);
        EXPECT_EQ(selectedRows(), step.row < 0 ? QList<int>{} : QList<int>{step.row});
        EXPECT_EQ(description(), step.row < 0 ? "   " : described[step.row]);
    }

    // "Voir" and "Supprimer" take the row described: "trois grilles".
    QString shown;
    test::whenShown("frmDisplayGame", [&](QWidget* w) {
        shown = w->windowTitle();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    // The steps ended on row 1, "trois grilles", so both buttons act on it.
    press(&manager, 5);
    EXPECT_EQ(shown, "trois grilles");
    press(&manager, 1);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "mon fixe");
    // After the deletion, "mon fixe" moves up to row 1 and nothing remains selected or described.
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(description(), "   ");

    // A Ctrl click on the selected row leaves none selected: nothing described, nothing done.
    clickRow(list, 2);
    // Row 2 is now "quatre".
    EXPECT_EQ(description(), "4 3 1 7");
    const QRect r = list->visualItemRect(list->topLevelItem(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(description(), "   ");
    // With no row selected, "Supprimer" removes nothing.
    press(&manager, 1);
    EXPECT_EQ(list->topLevelItemCount(), 3);
}

TEST_F(FrmGameListTest, ClosingFromTheTitleBarReportsTheChangedFlagAsQuitterDoes) {
    // Each pass builds a fresh manager. The deletion in the second pass removes the last row, a
    // fixed system.
    for (const bool deleteOne : {false, true}) {
        SCOPED_TRACE(deleteOne);
        frmGameList manager;
        manager.show();
        if (deleteOne) {
            auto* list = manager.findChild<QTreeWidget*>("lvwGame");
            clickRow(list, list->topLevelItemCount() - 1);
            press(&manager, 1);
        }
        manager.close();
        EXPECT_FALSE(manager.isVisible());
        // Closing through close() sets the tag to "True" or "False" according to whether a system
        // was deleted.
        EXPECT_EQ(manager.tag(), deleteOne ? "True" : "False");
    }
    frmGameList manager;
    manager.show();
    // "Quitter" on an unchanged manager hides it with the tag "False".
    press(&manager, 6);
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(manager.tag(), "False");
}

}  // namespace
}  // namespace qv::ui
