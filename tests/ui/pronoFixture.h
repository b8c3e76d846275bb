#pragma once
// The main window on the six draws of the statistics tests, with the four prediction
// rules; error boxes are recorded, every other window is real.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "games/workTables.h"
#include "statistics/pronostics.h"
#include "statistics/statFixture.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/PronoTab.h"
#include "ui/windows/frmMain.h"
#include "ui/windows/frmTestProno.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <optional>

namespace qv::test {

class PronoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::initIdentity();
        modMaths::initCnk();
        modGame::buildWorkTables();
    }
    void SetUp() override {
        setProgramFolder(folder.path());
        curFolder() = folder.path();
        messages.shown.clear();
        Services s = installedServices();
        s.messages = &messages;
        adjustServices(s);
        scope.emplace(s);
        fillDrawDB(kSixDraws);
        modMain::initPronos();
        window.emplace();
        window->show();
        // The user goes to the predictions tab.
        QTabBar* strip = window->tabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(5).center());
    }
    void TearDown() override {
        window.reset();
        drawDB().clear();
    }
    // A test may swap more services for fakes before the window opens.
    virtual void adjustServices(Services&) {}

    ui::PronoTab* tab() const { return window->pronoTab(); }
    template <typename W = QLineEdit>
    W* child(QWidget* parent, const QString& name) const {
        W* w = parent->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Clicks a toolbar button of a window by its action's object name.
    static void click(QWidget* parent, const QString& action) {
        for (QToolBar* bar : parent->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->objectName() == action) {
                    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
                    return;
                }
        ADD_FAILURE() << "no button " << action.toStdString();
    }
    // Replaces a box's text by typing, as the user does.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    ui::frmTestProno* openTester() {
        click(tab(), "tBarPronos_test");
        return tab()->tester();
    }

    TempFolder folder;
    ui::QtServices qt;
    FakeMessages messages;
    std::optional<ScopedServices> scope;
    std::optional<ui::frmMain> window;
};

}  // namespace qv::test
