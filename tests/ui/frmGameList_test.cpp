// The created-games manager and the game display dialog, driven by clicks: the rows
// of the user's systems, their counts, "Voir", "Renommer", "Supprimer", and leaving
// from the title bar as "Quitter" does.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "games/modGame.h"
#include "gamesWindowFixture.h"
#include "uiDriver.h"
#include "ui/kit/GridListView.h"
#include "ui/windows/frmGameList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace qv::ui {
namespace {

class FrmGameListTest : public test::GamesWindowFixture {
protected:
    void SetUp() override {
        addSystem("mon réduit", 0, {"01 / 02 / 03 / 04 / 05 / 06", "02 / 03 / 04 / 05 / 06 / 07"});
        addSystem("mon fixe", 1, {"01 / 02 / 03 / 04 / 05 / 07"});
    }
    void addSystem(const std::string& label, std::int16_t nFixed, const std::vector<std::string>& grids) {
        const gameDef def = makeDef("", nFixed, grids, 7, 3);  // the label comes from the input box
        test::addUsersSystem(nFixed == 0 ? modGame::reducedGames() : modGame::fixedGames(), def, fakes.messages, label);
    }
    static void press(QWidget* dialog, int index) { test::clickTool(dialog->findChild<QToolBar*>("tbar"), index); }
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
    EXPECT_EQ(list->topLevelItem(0)->text(1), "rgame-0.gam");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "fgame-0.gam");
    EXPECT_EQ(list->headerItem()->text(0), "Descriptif du jeu");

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
        for (int c = 0; c < 7; ++c) firstRow << grids->model()->index(1, c).data().toString();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    });
    press(&manager, 5);
    EXPECT_EQ(caption, "mon réduit");
    EXPECT_EQ(firstRow, (QStringList{"2)", "02", "03", "04", "05", "06", "07"}));

    fakes.messages.inputs.push_back(std::string("renommé"));
    press(&manager, 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "renommé");
    EXPECT_TRUE(manager.changed());

    clickRow(list, 0);
    press(&manager, 1);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "mon fixe");
    EXPECT_EQ(modGame::reducedGames().nUser(), 0);
    press(&manager, 1);  // nothing selected: nothing happens
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST_F(FrmGameListTest, ClosingFromTheTitleBarReportsTheChangedFlagAsQuitterDoes) {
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
        EXPECT_EQ(manager.tag(), deleteOne ? "True" : "False");
    }
    frmGameList manager;
    manager.show();
    press(&manager, 6);
    EXPECT_FALSE(manager.isVisible());
    EXPECT_EQ(manager.tag(), "False");
}

}  // namespace
}  // namespace qv::ui
