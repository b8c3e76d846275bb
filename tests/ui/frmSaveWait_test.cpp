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
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace qv::test {
namespace {

TEST(SaveWaitWindow, ShowsTheWaitAndItsCancelTakesTheDrawBack) {
    initIdentity();
    TempFolder top;
    // A path far wider than the window.
    const std::string deep = top.file("dossier-partage-de-la-famille-sur-le-serveur-du-salon-" + std::string(60, 'x'));
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    const std::string path = deep + "/tirages.dbl";
    FakeServices fakes;
    dbCombs db;
    db.dbFile().setPath(deep);
    db.dbFile().setName("tirages.dbl");
    db.load();
    const auto before = files::readAll(path);
    ASSERT_TRUE(before.has_value());
    // Another copy in the middle of a long save of the file.
    const pid_t other = holdingTheSaveLock(path);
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
    // Each path whole on a line of its own, its middle elided where the window is too
    // narrow for it: the file's, and its lock file's.
    whenShown("frmSaveWait", [&](QWidget* w) {
        shownAfter = clock.elapsed();
        for (const auto& [name, whole] : {std::pair{"lblPath", path}, std::pair{"lblPath1", path + ".lock"}}) {
            const auto* label = w->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            const QString shown = label->text();
            EXPECT_EQ(label->toolTip(), QString::fromStdString(whole)) << name;
            EXPECT_FALSE(label->wordWrap()) << name;
            EXPECT_TRUE(shown.startsWith("/") && shown.endsWith(QString::fromStdString(whole.substr(whole.rfind('/')))) &&
                        shown.contains(QChar(0x2026)))
                << shown.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), w->width()) << name;
        }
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
    EXPECT_EQ(files::readAll(path), before);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.starts_with("Le fichier " + path +
                                                          " n'a pas été enregistré: une autre copie du programme"));
}

}  // namespace
}  // namespace qv::test
