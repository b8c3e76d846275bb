// A save waiting for another copy's save of the same file: the wait cursor at once,
// the window frmSaveWait past a second, and its "Annuler" pressed.
#include "../core/drawFixtures.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "ui/services/QtServices.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace qv::test {
namespace {

TEST(SaveWaitWindow, ShowsTheWaitAndItsCancelTakesTheDrawBack) {
    initIdentity();
    TempFolder folder;
    FakeServices fakes;
    dbCombs db;
    pointAt(db, folder);
    db.load();
    const std::string before = folder.read("tirages.dbl");
    // Another copy in the middle of a long save of the file.
    const pid_t other = holdingTheSaveLock(folder.file("tirages.dbl"));
    ASSERT_GT(other, 0);

    ui::QtSaveWaits qtSaveWaits;
    Services s = installedServices();
    s.saveWaits = &qtSaveWaits;
    ScopedServices scope(s);
    QWidget mainWindow;
    mainWindow.setObjectName("frmMain");
    mainWindow.show();

    // Half a second in: the wait cursor, no window yet.
    QElapsedTimer clock;
    Qt::CursorShape early = Qt::ArrowCursor;
    bool windowEarly = true;
    QTimer::singleShot(500, [&] {
        early = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        windowEarly = visibleWindow("frmSaveWait") != nullptr;
    });
    qint64 shownAfter = 0;
    whenShown("frmSaveWait", [&](QWidget* w) {
        shownAfter = clock.elapsed();
        EXPECT_TRUE(w->findChild<QLabel*>("lblWait")->text().contains(QString::fromStdString(folder.file("tirages.dbl"))));
        auto* cancel = w->findChild<QPushButton*>("cmdCancel");
        EXPECT_EQ(cancel->text(), "Annuler");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    clock.start();
    EXPECT_EQ(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    ::kill(other, SIGKILL);
    waitChild(other);

    EXPECT_EQ(early, Qt::WaitCursor);
    EXPECT_FALSE(windowEarly);
    EXPECT_GE(shownAfter, 900);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(visibleWindow("frmSaveWait"), nullptr);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(folder.read("tirages.dbl"), before);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.starts_with("Le fichier " + folder.file("tirages.dbl") +
                                                          " n'a pas été enregistré: une autre copie du programme"));
}

}  // namespace
}  // namespace qv::test
