// A save waiting for another copy's save of the same file: the wait cursor at once,
// the window frmSaveWait past a second, and its "Annuler" pressed.
#include "../core/drawFixtures.h"
#include "app/startupSteps.h"
#include "core/modMain.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/TextFit.h"
#include "ui/services/QtServices.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace qv::test {
namespace {

// The tooltip of `widget` raised as the pointer resting on it raises it: its label, or
// nullptr when none shows.
QLabel* raisedToolTip(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<QLabel*>(w); tip && tip->objectName() == "qtooltip_label" && tip->isVisible())
            return tip;
    return nullptr;
}

// What the tooltip of `widget` shows, as the pointer resting on it raises it.
QString shownToolTip(QWidget* widget) {
    const QLabel* tip = raisedToolTip(widget);
    const QString shown = tip ? shownText(tip) : QString("(no tooltip)");
    QToolTip::hideText();
    return shown;
}

// A fresh lock of `path` held by a copy on the computer `host`, which this one cannot ask.
void lockedOnAnotherComputer(const std::string& path, const std::string& host) {
    std::ofstream out(path + ".savelock");
    out << host << " 4242 " << std::time(nullptr) << "\n";
}

// The wait window and the boxes shown as the program shows them, for one test.
struct ShownWaitsAndBoxes {
    Services withThem() {
        Services s = installedServices();
        s.saveWaits = &waits;
        s.messages = &messages;
        return s;
    }
    ui::QtSaveWaits waits;
    ui::QtMessages messages;
    ScopedServices scope{withThem()};
};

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
    // Each path on a line of its own, shortened at a "/" where the screen is too narrow
    // for it, its file's name whole: the file's, and its lock file's; the whole path in
    // its tooltip (on lines broken after a "/" where the screen is narrower).
    whenShown("frmSaveWait", [&](QWidget* w) {
        shownAfter = clock.elapsed();
        for (const auto& [name, whole] : {std::pair{"lblPath", path}, std::pair{"lblPath1", path + ".lock"}}) {
            auto* label = w->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            const QString shown = label->text();
            EXPECT_EQ(shownToolTip(label).remove('\n'), QString::fromStdString(whole)) << name;
            EXPECT_FALSE(label->wordWrap()) << name;
            const QString fileName = QString::fromStdString(whole.substr(whole.rfind('/')));
            EXPECT_TRUE(shown == QString::fromStdString(whole) ||
                        (shown.startsWith("/") && shown.contains(QString("/") + QChar(0x2026) + "/") &&
                         shown.endsWith(fileName)))
                << shown.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), w->width()) << name;
            EXPECT_LE(w->frameGeometry().width(), w->screen()->availableGeometry().width()) << name;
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
                                                          " n'a pas été enregistré : une autre copie du programme"));
}

// A program started without its draw database while another program holds the
// database's lock (a record lock on "tirages.dbl.lock", as a file server's client
// takes): the load, which creates the file under the lock, waits, and its window is
// seen, no window left above it (the splash, above every window, steps aside).
// Starts the program on `folder` (its steps and data files as main has them) while
// another program holds a record lock on "tirages.dbl.lock"; whether it started.
bool startWhileTheDatabaseIsLocked(const TempFolder& folder) {
    const pid_t other = holdingARecordLock(folder.file("tirages.dbl.lock"));
    if (other <= 0) {
        ADD_FAILURE() << "no record lock held";
        return false;
    }
    modMain::Startup startup;
    startup.programFolder = folder.path();
    startup.steps = app::startupSteps();
    startup.pointDataFiles = app::pointDataFiles;
    const bool started = modMain::Main(startup);
    ::kill(other, SIGKILL);
    waitChild(other);
    return started;
}

TEST(SaveWaitWindow, AtStartUpTheWaitIsSeenAboveEveryWindow) {
    TempFolder folder;
    FakeServices fakes;  // the start-up's boxes (the payout file is missing)
    ui::QtSplash qtSplash;
    ui::QtSaveWaits qtSaveWaits;
    Services s = installedServices();
    s.splash = &qtSplash;
    s.saveWaits = &qtSaveWaits;
    ScopedServices scope(s);
    bool shown = false;
    QStringList windowsBesideIt;
    std::string waitsFor, heldBy;
    whenShown("frmSaveWait", [&](QWidget* w) {
        shown = true;
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != w && other->isVisible()) windowsBesideIt << other->objectName();
        if (const auto* label = w->findChild<QLabel*>("lblWait")) waitsFor = shownText(label).toStdString();
        if (const auto* label = w->findChild<QLabel*>("lblWait3")) heldBy = shownText(label).toStdString();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(startWhileTheDatabaseIsLocked(folder));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(windowsBesideIt.isEmpty()) << windowsBesideIt.join(", ").toStdString();
    EXPECT_EQ(waitsFor, "Un autre programme ou une autre copie du programme enregistre le fichier");
    EXPECT_EQ(heldBy, "Il est tenu par un programme qui ne se nomme pas : un autre programme, ou une autre copie du "
                      "programme, sur cet ordinateur ou sur un autre.");
    EXPECT_EQ(folder.kindOf("tirages.dbl"), 0);  // the wait given up: no file made without the lock
    EXPECT_EQ(visibleWindow("frmSplash"), nullptr);  // closed at the end of the start-up
    drawDB().load();
}

// The same start-up, its wait given up with Escape: the program goes on without a draw
// database, and one box says what that means for the draws (no file made, the list
// empty until the next start) and what to do (start again once the other save has
// ended, or its program quit).
TEST(SaveWaitWindow, AStartUpWaitGivenUpSaysWhatItMeansForTheDraws) {
    TempFolder folder;
    FakeServices fakes;  // the start-up's boxes
    ui::QtSaveWaits qtSaveWaits;
    Services s = installedServices();
    s.saveWaits = &qtSaveWaits;
    ScopedServices scope(s);
    bool shown = false;
    whenShown("frmSaveWait", [&](QWidget* w) {
        shown = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(startWhileTheDatabaseIsLocked(folder));
    EXPECT_TRUE(shown);
    EXPECT_EQ(folder.kindOf("tirages.dbl"), 0);
    EXPECT_EQ(drawDB().Count(), 0);
    const std::string path = folder.file("tirages.dbl");
    const auto box = std::find_if(fakes.messages.shown.begin(), fakes.messages.shown.end(),
                                  [](const ShownMessage& m) { return m.text.find("tirages") != std::string::npos; });
    ASSERT_NE(box, fakes.messages.shown.end()) << "no box of the draws";
    EXPECT_EQ(box->icon, MsgIcon::Warning);
    EXPECT_EQ(box->text,
              "La base de données des tirages n'a pas été créée\u00A0: un autre programme ou une autre copie du "
              "programme est en train d'enregistrer le fichier " + path + ", et l'attente de la fin de son "
              "enregistrement a été annulée.\r\nSon verrou est le fichier " + path + ".lock. Il est tenu par un "
              "programme qui ne se nomme pas\u00A0: un autre programme, ou une autre copie du programme, sur cet ordinateur "
              "ou sur un autre.\r\nLe programme n'a créé aucun fichier, et la liste des tirages reste vide\u00A0: "
              "elle ne montrera les tirages du fichier qu'au prochain lancement du programme, même si l'autre "
              "enregistrement se termine avant.\r\nQuittez Quorvante "
              "et relancez-le une fois cet enregistrement terminé, ou après avoir quitté le programme qui tient son "
              "verrou.");
    drawDB().load();
}

// A folder named with markup and an ampersand, and a lock held by a copy on a computer
// whose name holds some too: the wait window's labels and their tooltips, and the box
// of the wait given up, show every name as it is.
TEST(SaveWaitWindow, NamesAreShownAsTheyAre) {
    initIdentity();
    TempFolder top;
    const std::string deep = top.file("a  <b>x & co");
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    const std::string path = deep + "/tirages.dbl";
    FakeServices fakes;
    dbCombs db;
    db.dbFile().setFullName(path);
    db.load();
    const std::string host = "h<i>te&co";
    const std::string lockFile = path + ".savelock";
    lockedOnAnotherComputer(path, host);
    const ShownWaitsAndBoxes shown;
    std::map<QString, std::string> labels, tips;
    whenShown("frmSaveWait", [&](QWidget* w) {
        for (QLabel* label : w->findChildren<QLabel*>()) {
            labels[label->objectName()] = shownText(label).toStdString();
            if (!label->toolTip().isEmpty()) tips[label->objectName()] = shownToolTip(label).toStdString();
        }
        QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        whenShown("msgBox", [&](QWidget* box) {
            labels["msgBox"] = shownText(box->findChild<QLabel*>("qt_msgbox_label")).toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
    });
    EXPECT_EQ(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);

    const std::string holder = "le processus 4242 de l'ordinateur « " + host + " »";
    EXPECT_EQ(labels["lblPath"], path);
    EXPECT_EQ(labels["lblPath1"], lockFile);
    EXPECT_EQ(tips["lblPath"], path);
    EXPECT_EQ(tips["lblPath1"], lockFile);
    EXPECT_TRUE(labels["lblWait3"].starts_with("Il est tenu par " + holder + ", depuis le ")) << labels["lblWait3"];
    const std::string box = labels["msgBox"];
    EXPECT_TRUE(box.starts_with("Le fichier " + path + " n'a pas été enregistré : une autre copie du programme est en "
                               "train de l'enregistrer, et l'attente de la fin de son enregistrement a été annulée.\n"
                               "Son verrou est le fichier " + lockFile + ". Il est tenu par " + holder))
        << box;
    // A lock this copy cannot ask holds for minutes: no "Réessayez dans un instant".
    EXPECT_NE(box.find("\nLa modification n'a pas été conservée. Réessayez plus tard : si " + holder +
                             " s'est arrêté, son verrou sera tenu pour abandonné à partir du "),
              std::string::npos)
        << box;
}

// The window shown again with a new holder shows it in place, the same window and
// labels, the other lines unchanged.
TEST(SaveWaitWindow, ANewHolderIsShownInPlace) {
    const auto text = [](const std::string& holder) {
        return std::vector<SaveWaitPiece>{{"Une autre copie du programme enregistre le fichier"},
                                          {"/srv/partage/tirages.dbl", true},
                                          {"Son verrou est le fichier"},
                                          {"/srv/partage/tirages.dbl.lock", true},
                                          {holder}};
    };
    const std::unique_ptr<SaveWaitDisplay> display = ui::QtSaveWaits().begin();
    display->showWindow(text("Il est tenu par le processus 11 de l'ordinateur « salon »."));
    QWidget* window = visibleWindow("frmSaveWait");
    ASSERT_NE(window, nullptr);
    const QLabel* holderLine = window->findChild<QLabel*>("lblWait2");
    ASSERT_NE(holderLine, nullptr);
    display->showWindow(text("Il est tenu par le processus 22 de l'ordinateur « bureau »."));
    EXPECT_EQ(visibleWindow("frmSaveWait"), window);
    EXPECT_EQ(window->findChild<QLabel*>("lblWait2"), holderLine);
    EXPECT_EQ(shownText(holderLine).toStdString(), "Il est tenu par le processus 22 de l'ordinateur « bureau ».");
    EXPECT_EQ(window->findChild<QLabel*>("lblPath1")->text().toStdString(), "/srv/partage/tirages.dbl.lock");
}

// The save is given up by "Annuler" or Escape, never by Return, wherever the focus is:
// a Return typed for another window as the wait shows up leaves the save waiting.
TEST(SaveWaitWindow, ReturnNeverGivesTheSaveUp) {
    const std::vector<SaveWaitPiece> text{{"Une autre copie du programme enregistre le fichier"},
                                          {"/srv/partage/tirages.dbl", true}};
    struct Case {
        const char* name;
        Qt::Key key;
        bool onButton;  // the key typed with the focus on "Annuler", else on the window
        bool givesUp;
    };
    for (const Case c : {Case{"Return", Qt::Key_Return, false, false}, Case{"Return on Annuler", Qt::Key_Return, true, false},
                         Case{"Enter", Qt::Key_Enter, true, false}, Case{"Escape", Qt::Key_Escape, false, true},
                         Case{"Space on Annuler", Qt::Key_Space, true, true}}) {
        const std::unique_ptr<SaveWaitDisplay> display = ui::QtSaveWaits().begin();
        display->showWindow(text);
        QWidget* window = visibleWindow("frmSaveWait");
        ASSERT_NE(window, nullptr) << c.name;
        auto* cancel = window->findChild<QPushButton*>("cmdCancel");
        QWidget* target = c.onButton ? static_cast<QWidget*>(cancel) : window;
        target->setFocus();
        QTest::keyClick(target, c.key);
        EXPECT_EQ(display->cancelled(), c.givesUp) << c.name;
    }
}

// The window shows up by itself while the player may be typing for another one: Space
// and Return typed on whatever has the focus as it appears leave the save waiting;
// Escape and a click on "Annuler" give it up, and so does Space once a Tab put the focus
// on "Annuler", its focus frame then drawn.
TEST(SaveWaitWindow, NoKeyTypedAsItShowsUpGivesTheSaveUp) {
    const std::vector<SaveWaitPiece> text{{"Une autre copie du programme enregistre le fichier"},
                                          {"/srv/partage/tirages.dbl", true}};
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;  // typed on whatever has the focus
        bool click;                 // then a click on "Annuler"
        bool givesUp;
    };
    const Case cases[] = {
        {"Space", {Qt::Key_Space}, false, false},
        {"Return", {Qt::Key_Return}, false, false},
        {"typing on", {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}, false, false},
        {"Escape", {Qt::Key_Escape}, false, true},
        {"Tab then Space", {Qt::Key_Tab, Qt::Key_Space}, false, true},
        {"a click", {}, true, true},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<SaveWaitDisplay> display = ui::QtSaveWaits().begin();
        display->showWindow(text);
        QWidget* window = visibleWindow("frmSaveWait");
        ASSERT_NE(window, nullptr) << c.name;
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << c.name;
        auto* cancel = window->findChild<QPushButton*>("cmdCancel");
        for (const Qt::Key key : c.keys) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : window, key);
            if (key != Qt::Key_Tab) continue;
            EXPECT_TRUE(cancel->hasFocus()) << c.name;
            // What makes the style draw the focus frame: the focus moved by the keyboard.
            EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << c.name;
        }
        if (c.click) QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(display->cancelled(), c.givesUp) << c.name;
    }
}

// A long path in a folder with hyphens and a lock held on a computer whose name has
// some: however wide the window (any font size, any screen ratio), no line of the wait
// window nor of the box of the wait given up starts with ":" or "»", no path is broken
// after its leading "/" nor at a hyphen, no host name at a hyphen; and a path's tooltip
// holds the path whole within the screen, on lines broken after a "/" only.
TEST(SaveWaitWindow, LinesBreakAsFrenchIsSetAndPathsStayWhole) {
    initIdentity();
    TempFolder top;
    // A path wider than the screen, of names with hyphens.
    std::string deep = top.path();
    for (int level = 1; level <= 12; ++level) {
        deep += "/dossier-partage-niveau-" + std::to_string(level) + "-de-la-famille";
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    }
    const std::string path = deep + "/tirages.dbl";
    FakeServices fakes;
    dbCombs db;
    db.dbFile().setFullName(path);
    db.load();
    lockedOnAnotherComputer(path, "serveur-du-salon");
    const ShownWaitsAndBoxes shown;
    std::map<std::string, QStringList> forbidden;
    QStringList tipLines;
    int tipWidth = -1, screenWidth = 0;
    whenShown("frmSaveWait", [&](QWidget* w) {
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->wordWrap()) forbidden[label->objectName().toStdString()] = forbiddenLineBreaks(label);
        if (const QLabel* tip = raisedToolTip(w->findChild<QLabel*>("lblPath"))) {
            tipLines = shownText(tip).split('\n');
            tipWidth = tip->width();
            screenWidth = tip->screen()->availableGeometry().width();
        }
        QToolTip::hideText();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        whenShown("msgBox", [&](QWidget* box) {
            forbidden["msgBox"] = forbiddenLineBreaks(box->findChild<QLabel*>("qt_msgbox_label"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
    });
    EXPECT_EQ(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    ASSERT_EQ(forbidden.count("msgBox"), 1u);
    EXPECT_GE(forbidden.size(), 4u);
    for (const auto& [label, breaks] : forbidden) EXPECT_TRUE(breaks.isEmpty()) << label << ":\n" << breaks.join("\n").toStdString();
    EXPECT_GT(tipWidth, 0);
    EXPECT_LE(tipWidth, screenWidth) << "the path's tooltip wider than the screen";
    EXPECT_EQ(tipLines.join("").toStdString(), path);
    for (int i = 0; i + 1 < tipLines.size(); ++i) EXPECT_TRUE(tipLines[i].endsWith('/')) << tipLines.join("|").toStdString();
}

}  // namespace
}  // namespace qv::test
