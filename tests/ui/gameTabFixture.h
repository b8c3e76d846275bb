#pragma once
// The main window on its games tab over a small known history: four draws, a game of
// three grids and a payout table of round values. Every window is real; message
// boxes and file dialogs are recorded fakes.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/drawFixtures.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/payout/rapport.h"
#include "games/game.h"
#include "games/gameFixtures.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "ui/kit/UpDown.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/GameTab.h"
#include "ui/windows/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <optional>

namespace qv::test {

// The set-up a window test shares: a program folder of its own with the draw database
// in it, the identity, and the Qt services with recording message boxes and file dialogs.
struct WindowTestScene {
    static Services useFolder(const TempFolder& folder, FakeMessages& messages, FakeFileDialogs& fileDialogs) {
        setProgramFolder(folder.path());
        curFolder() = folder.path();
        initIdentity();
        Services s = installedServices();
        s.messages = &messages;
        s.fileDialogs = &fileDialogs;
        return s;
    }
    // The draws, the games and the payout table a test leaves, cleared.
    static void clearDrawsAndGames() {
        drawDB().clear();
        currentGame().clear();
        composedGame().clear();
        for (int i = 0; i < rapport::kRanks; ++i) curRapport().setValue(static_cast<std::int16_t>(i), 0.0f);
    }
};

class GameTabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        modMaths::initCnk();
        modGame::initGames();
        scope.emplace(WindowTestScene::useFolder(folder, messages, fileDialogs));
        drawDB().clear();
        pointAt(drawDB(), folder);
        fillDraws();
        currentGame().clear();
        // Against the latest draw (1 2 3 4 5 6, complementary 7) the grids win rank 11,
        // rank 6 (three numbers and the complementary number) and nothing.
        currentGame().Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
        currentGame().Add(gameComb::make({1, 2, 3, 7, 40, 41}, 94));
        currentGame().Add(gameComb::make({20, 21, 22, 23, 24, 25}, 135));
        for (int i = 0; i < rapport::kRanks; ++i) curRapport().setValue(static_cast<std::int16_t>(i), 10.0f * (i + 1));
        window.emplace();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));  // focus moves need an active window
        window->tabStrip()->setCurrentIndex(4);
        tab = window->gameTab();
    }
    void TearDown() override {
        window.reset();
        WindowTestScene::clearDrawsAndGames();
        setProgramFolder(".");
    }
    virtual void fillDraws() {
        drawDB().Add(39000, 1, draw({10, 11, 12, 13, 14, 15}, 16), false);
        drawDB().Add(39001, 1, draw({1, 2, 3, 30, 31, 32}, 33), false);
        drawDB().Add(39002, 2, draw({1, 2, 10, 40, 41, 42}, 3), false);
        drawDB().Add(39003, 1, draw({1, 2, 3, 4, 5, 6}, 7), false);
    }

    // Clicks toolbar button `position` (1-based) of the named toolbar.
    void press(const char* toolbar, int position) { clickTool(window->findChild<QToolBar*>(toolbar), position); }
    // Clicks a tab of a tab strip as the user does.
    static void clickTab(QTabBar* strip, int index) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
    }
    void showSubTab(int index) { clickTab(tab->TabGame(), index); }
    // Types a text into a box over what it held and leaves it with Tab.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QStringList rowCounts() const {
        QStringList texts;
        for (int i = 0; i < ui::GameTab::kRanks; ++i) texts << tab->lblVerComb(i)->text();
        return texts;
    }
    QStringList rowAmounts() const {
        QStringList texts;
        for (int i = 0; i < ui::GameTab::kRanks; ++i) texts << tab->lblVerPrice(i)->text();
        return texts;
    }

    TempFolder folder;
    ui::QtServices qt;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    std::optional<ScopedServices> scope;
    std::optional<ui::frmMain> window;
    ui::GameTab* tab = nullptr;
};

}  // namespace qv::test
