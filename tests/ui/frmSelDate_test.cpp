// The draw date dialog, driven by clicks and keys, alone and behind a draw correction.
#include "../core/drawFixtures.h"
#include "support/FakeServices.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmSelDate.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace qv::test {
namespace {

template <typename T>
T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::optional<DrawDate> askDate(const DrawDate& initial, std::function<void(QWidget*)> user) {
    whenShown("frmSelDate", std::move(user));
    return ui::QtDates().selectDate(initial);
}

TEST(frmSelDate, AcceptingAtOnceGivesTheDateItOpenedOn) {
    const auto chosen = askDate({day(2004, 1, 3), 2}, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Sélection de la date");
        EXPECT_EQ(child<QLabel>(w, "lblTirage")->text(), "2");
        EXPECT_EQ(child<QPushButton>(w, "cmdOK")->toolTip(), "Utiliser la date définie");
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->date, day(2004, 1, 3));
    EXPECT_EQ(chosen->drawOfDay, 2);
}

TEST(frmSelDate, TheUpDownStaysWithinOneAndTwo) {
    const auto chosen = askDate({day(2004, 1, 3), 1}, [](QWidget* w) {
        auto* up = child<QToolButton>(w, "updTirageUp");
        auto* down = child<QToolButton>(w, "updTirageDown");
        auto* label = child<QLabel>(w, "lblTirage");
        QTest::mouseClick(down, Qt::LeftButton);
        EXPECT_EQ(label->text(), "1");
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        EXPECT_EQ(label->text(), "2");
        // The next day on the calendar by the keyboard, then accept.
        QTest::keyClick(child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>(), Qt::Key_Right);
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->date, day(2004, 1, 4));
    EXPECT_EQ(chosen->drawOfDay, 2);
}

TEST(frmSelDate, ClosingGivesNoDate) {
    EXPECT_FALSE(askDate({day(2004, 1, 3), 1}, [](QWidget* w) { w->close(); }));
}

// The dialog has no cancel: Escape and Enter leave it open, a date is always taken.
TEST(frmSelDate, EnterAndEscapeDoNothing) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        const auto chosen = askDate({day(2004, 1, 3), 2}, [key](QWidget* w) {
            QTest::keyClick(w, key);
            QTest::keyClick(child<QPushButton>(w, "cmdOK"), key);
            EXPECT_TRUE(w->isVisible()) << key;
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        ASSERT_TRUE(chosen) << key;
        EXPECT_EQ(chosen->date, day(2004, 1, 3));
    }
}

// A draw correction with the real date dialog: it opens on the draw's own date.
class CorrectionWithDateDialog : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
        folder.write("tirages.dbl", dblBytes({{2004, 1, 3, 2, {5, 12, 23, 34, 41, 45, 7}}}));
        db.load();
        Services s = installedServices();
        s.dates = &dates;
        scope.emplace(s);
        fakes.prompts.numberAnswers.push_back(std::vector<std::int16_t>{5, 12, 23, 34, 41, 44, 7});
    }
    TempFolder folder;
    FakeServices fakes;
    ui::QtDates dates;
    std::optional<ScopedServices> scope;
    dbCombs db;
};

TEST_F(CorrectionWithDateDialog, FixingANumberKeepsTheDate) {
    whenShown("frmSelDate", [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton); });
    db.modify(1);
    EXPECT_EQ(db.exportLines()[1], "03/01/2004;2;5;12;23;34;41;44;7");
}

TEST_F(CorrectionWithDateDialog, EscapeThenClosingTheDateDialogChangesNothing) {
    whenShown("frmSelDate", [](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    db.modify(1);
    EXPECT_EQ(db.exportLines()[1], "03/01/2004;2;5;12;23;34;41;45;7");
}

}  // namespace
}  // namespace qv::test
