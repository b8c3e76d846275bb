// The draw-database tab driven through the real main window: import through the
// file dialog, the list rows, adding a draw with the number selector and the date
// dialog, deleting it, and the export's bytes.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/platform/files.h"
#include "core/platform/oledate.h"
#include "numbergrid/GridIds.h"
#include "support/FakeServices.h"
#include "support/Child.h"
#include "support/TempFolder.h"
#include "listKeys.h"
#include "uiDriver.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/DBTab.h"
#include "ui/windows/frmMain.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

namespace qv::ui {
namespace {

const std::string kResults =
    "NUMERO_DE_TIRAGE;1ER_OU_2EME_TIRAGE;DATE_DE_TIRAGE;BOULE1;BOULE2;BOULE3;BOULE4;BOULE5;BOULE6;"
    "BOULE_COMPLEMENTAIRE;RAPPORT_DU_RANG1;\n"
    "2008102;2;20081004;41;3;18;7;29;33;12;1234,50;\n"
    "2008101;1;20081004;5;9;22;31;40;48;1;0,0;\n"
    "2008100;1;20081001;3;14;21;30;39;45;27;12,5;\n";

class DBTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        curFolder() = folder.path();
        test::initIdentity();
        Services s = installedServices();
        s.messages = &messages;  // error boxes are recorded, every window is real
        scope.emplace(s);
        drawDB().clear();
        drawDB().dbFile().setPath(folder.path());
        drawDB().dbFile().setName("tirages.dbl");
        drawDB().load();
        window.emplace();
        window->show();
    }
    void TearDown() override { drawDB().clear(); }

    void press(int position) {
        auto* toolbar = window->findChild<QToolBar*>("tbarDB");
        QAction* action = toolbar->actions().at(position - 1);
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
    }
    // The numbers of the draw "Ajouter" adds in these tests, in the order clicked.
    static std::vector<int> newDrawNumbers() { return {8, 2, 44, 17, 30, 25, 6}; }
    // "Ajouter": 8 2 44 17 30 25 and 6 clicked on the selector's grid, then the date
    // dialog's button clicked on the day it proposes (today).
    void addDrawOfToday() {
        answerModify(newDrawNumbers());
        press(2);
    }
    // Types the path into the next file dialog and accepts it.
    static void answerFileDialog(const std::string& path) {
        test::whenShown("comDiag", [path](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
            // Set as a whole: typing would open the name completer, which takes the Return.
            edit->setText(QString::fromStdString(path));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    GridListView* list() const { return window->findChild<GridListView*>("lvwDBcomb"); }
    int rows() const { return list()->model()->rowCount(); }
    QStringList row(int index) const {
        QStringList texts;
        for (int c = 0; c < 9; ++c) texts << list()->model()->index(index, c).data().toString();
        return texts;
    }
    // Clicks row `index` (0-based), which must be on screen.
    void clickRow(int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, list()->rowRect(index).center());
    }
    QString status() const { return window->findChild<QLabel*>("StatusBarPanel1")->text(); }
    // Every row, one a line.
    std::string allRows() const {
        QStringList texts;
        for (int k = 0; k < rows(); ++k) texts << row(k).join(' ');
        return texts.join('\n').toStdString();
    }

    // `count` draws in the database, and the list refilled: two draws a day from
    // 1 January 1900; draw k holds k + 1, k + 8, ... (mod 49).
    void fillDraws(int count) {
        drawDB().clear();
        for (int k = 0; k < count; ++k) {
            lotoComb comb;
            for (int j = 1; j <= 6; ++j) comb.setNum(j, number(k, j));
            comb.compl_ = number(k, 7);
            comb.updateSums();
            drawDB().Add(oledate::fromCivil({1900, 1, 1}) + k / 2, static_cast<std::int16_t>(1 + k % 2), comb, false);
        }
        window->dbTab()->frmUpdateDBList();
    }
    static std::int16_t number(int k, int j) { return static_cast<std::int16_t>((k + 7 * (j - 1)) % 49 + 1); }
    // The texts row k of the list must show.
    static QStringList expectedRow(int k) {
        QStringList texts{QString::fromStdString(oledate::shortDate(oledate::fromCivil({1900, 1, 1}) + k / 2)),
                          QString::number(1 + k % 2)};
        for (int j = 1; j <= 7; ++j) texts << QString::number(number(k, j));
        return texts;
    }
    // The draws as (day, draw of the day), in the database's order.
    static std::vector<std::pair<double, int>> drawKeys() {
        std::vector<std::pair<double, int>> keys;
        for (const dbComb& draw : drawDB()) keys.emplace_back(draw.day, draw.id);
        return keys;
    }
    // The position (0-based) of the one draw of `before` no longer at its place; -1 when
    // none went.
    static int removedFrom(const std::vector<std::pair<double, int>>& before) {
        const auto now = drawKeys();
        if (now.size() == before.size()) return -1;
        std::size_t gone = 0;
        while (gone < now.size() && now[gone] == before[gone]) ++gone;
        return static_cast<int>(gone);
    }
    // Answers the next number selector: the numbers `clicks` clicked on its grid (each
    // clicked one taken away, each other one picked), then OK. `asked` runs first.
    static void answerNumbers(std::vector<int> clicks, std::function<void()> asked = {}) {
        test::whenShown("frmNbrSelector", [clicks, asked](QWidget* dialog) {
            if (asked) asked();
            const auto cells = dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr");
            for (int n : clicks)
                for (auto* cell : cells)
                    if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton*>("cmdOK"), Qt::LeftButton);
        });
    }
    // Answers the next "Modifier" (or "Ajouter"): the numbers as answerNumbers clicks
    // them, then OK in the date dialog. `opened` receives the draw the date dialog
    // opened on; `asked` runs while the selector is open.
    static void answerModify(std::vector<int> clicks, QString* opened = nullptr, std::function<void()> asked = {}) {
        answerNumbers(std::move(clicks), std::move(asked));
        test::whenShown("frmSelDate", [opened](QWidget* dialog) {
            const QDate day = dialog->findChild<QCalendarWidget*>("mvwDate")->selectedDate();
            if (opened)
                *opened = named(oledate::fromCivil({day.year(), day.month(), day.day()}),
                                dialog->findChild<QLabel*>("lblTirage")->text().toInt());
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
    }
    // A draw as the description names it.
    static QString named(double day, int drawOfDay) {
        return "Tirage n° " + QString::number(drawOfDay) + " du " + QString::fromStdString(oledate::shortDate(day));
    }

    test::TempFolder folder;
    QtServices qt;
    test::FakeMessages messages;
    std::optional<ScopedServices> scope;
    std::optional<frmMain> window;
};

TEST_F(DBTabTest, ToolbarHasTheSixCommandsInOrder) {
    auto* toolbar = window->findChild<QToolBar*>("tbarDB");
    ASSERT_NE(toolbar, nullptr);
    QStringList captions;
    for (QAction* a : toolbar->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Importer", "Ajouter", "Modifier", "Supprimer", "Imprimer", "Exporter"}));
    EXPECT_EQ(toolbar->actions().at(0)->toolTip(),
              "Importer des tirages depuis un fichier texte de la française des jeux");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(), "0 combinaisons dans la base de données");
}

TEST_F(DBTabTest, ImportAddDeleteAndExportThroughTheRealWindows) {
    // Import through the real file dialog and the progress dialog.
    answerFileDialog(folder.write("resultats.txt", kResults));
    press(1);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(0), (QStringList{"01/10/2008", "1", "3", "14", "21", "30", "39", "45", "27"}));
    EXPECT_EQ(row(2), (QStringList{"04/10/2008", "2", "41", "3", "18", "7", "29", "33", "12"}));
    EXPECT_EQ(status(), "3 combinaisons dans la base de données");
    EXPECT_EQ(window->findChild<QLabel*>("lblDBCombDesc")->text(), "Tirage n° 2 du 04/10/2008");
    EXPECT_TRUE(window->isEnabled());

    // Add a draw: seven numbers on the selector's grid, then the date dialog.
    addDrawOfToday();
    ASSERT_EQ(rows(), 4);
    const QString today = QString::fromStdString(oledate::shortDate(oledate::today()));
    EXPECT_EQ(row(3), (QStringList{today, "1", "8", "2", "44", "17", "30", "25", "6"}));
    EXPECT_EQ(status(), "4 combinaisons dans la base de données");

    // Delete needs a selected row: nothing happens before one is clicked.
    press(4);
    EXPECT_EQ(rows(), 4);
    clickRow(0);
    press(4);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(0).at(0), "04/10/2008");

    // Export through the save dialog: the file's exact bytes.
    const std::string exported = folder.file("export.txt");
    answerFileDialog(exported);
    press(6);
    EXPECT_EQ(folder.read("export.txt"),
              "Date;Tirage;N1;N2;N3;N4;N5;N6;Compl\xE9mentaire\r\n"
              "04/10/2008;1;5;9;22;31;40;48;1\r\n"
              "04/10/2008;2;41;3;18;7;29;33;12\r\n" +
                  today.toStdString() + ";1;8;2;44;17;30;25;6\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

// Every date the date dialog gives, typed (15/06/1800, 1/1/1753, 30/12/1899) or picked
// on a page of 1800, is one the next start reads back with its draw: the list, the
// draw's statistics and the export show it.
TEST_F(DBTabTest, ADrawOfAnyDateTheDialogGivesIsReadBackAtTheNextStart) {
    const auto typed = [](const char* text) {
        return [text](QWidget* dialog) {
            auto* view = dialog->findChild<QCalendarWidget*>("mvwDate")->findChild<QTableView*>();
            QTest::keyClicks(view, text);
            QTest::keyClick(view, Qt::Key_Return);
        };
    };
    QDate picked;
    // The year 1800 typed in the calendar's year box, then the 10th of the month on show clicked.
    const auto pickedIn1800 = [&picked](QWidget* dialog) {
        auto* calendar = dialog->findChild<QCalendarWidget*>("mvwDate");
        QTest::mouseClick(calendar->findChild<QToolButton*>("qt_calendar_yearbutton"), Qt::LeftButton);
        auto* year = calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
        year->selectAll();
        QTest::keyClicks(year, "1800");
        QTest::keyClick(year, Qt::Key_Return);
        auto* view = calendar->findChild<QTableView*>();
        for (int r = 1; r < view->model()->rowCount() && !picked.isValid(); ++r)
            for (int c = 0; c < view->model()->columnCount() && !picked.isValid(); ++c)
                if (const QModelIndex cell = view->model()->index(r, c); cell.data().toString() == "10") {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                    picked = calendar->selectedDate();
                }
    };
    const std::vector<std::function<void(QWidget*)>> dates = {typed("15/06/1800"), typed("1/1/1753"),
                                                              typed("30/12/1899"), pickedIn1800};
    for (const auto& date : dates) {
        answerNumbers(newDrawNumbers());
        test::whenShown("frmSelDate", [&date](QWidget* dialog) {
            date(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            if (dialog->isVisible()) dialog->close();  // no date: the test fails, but ends
        });
        press(2);
    }
    ASSERT_EQ(picked.year(), 1800);
    const QStringList shown = {"15/06/1800", "01/01/1753", "30/12/1899", picked.toString("dd/MM/yyyy")};
    ASSERT_EQ(rows(), 4);

    // The next start: the file read again, and the list, the statistics and the export.
    drawDB().load();
    for (const test::ShownMessage& box : messages.shown) ADD_FAILURE() << box.text;
    window->dbTab()->frmUpdateDBList();
    ASSERT_EQ(rows(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(row(k), (QStringList{shown[k], "1", "8", "2", "44", "17", "30", "25", "6"})) << k;

    auto* drawNumber = window->findChild<QLineEdit*>("txtTirNbr");
    auto* drawInfo = window->findChild<QLabel*>("lblTirInfo");
    auto* analyses = window->findChild<QListWidget*>("lstStatTirType");
    analyses->item(0)->setCheckState(Qt::Checked);
    for (int k = 0; k < 4; ++k) {
        drawNumber->selectAll();
        QTest::keyClicks(drawNumber, QString::number(k + 1));
        QTest::keyClick(drawNumber, Qt::Key_Return);
        EXPECT_EQ(drawInfo->text(), "Tirage N° 1 du " + shown[k]);
        EXPECT_GT(window->findChild<QTreeWidget*>("lvwTirStat")->topLevelItemCount(), 0);
    }

    answerFileDialog(folder.file("export.txt"));
    press(6);
    std::string exported = "Date;Tirage;N1;N2;N3;N4;N5;N6;Compl\xE9mentaire\r\n";
    for (const QString& date : shown) exported += date.toStdString() + ";1;8;2;44;17;30;25;6\r\n";
    EXPECT_EQ(folder.read("export.txt"), exported);
    EXPECT_TRUE(messages.shown.empty());
}

// Two installs share one database through symbolic links, and their users click the
// date dialog's button that adds a draw at the same moment (the other copy's save made
// to land while this one's new file is flushed, or just after its rename): both draws
// are in the file, or one save is refused with its box.
TEST_F(DBTabTest, TwoCopiesAddingADrawTogetherLoseNeither) {
    for (const files::WriteStep step : {files::WriteStep::Sync, files::WriteStep::SyncFolder}) {
        test::TempFolder shared, otherInstall;
        const std::string base = shared.file("base.dbl");
        {
            dbCombs creator;  // an empty database, as a first start writes it
            creator.dbFile().setFullName(base);
            creator.load();
        }
        ::unlink(folder.file("tirages.dbl").c_str());
        for (const test::TempFolder* program : {&folder, &otherInstall})
            ASSERT_EQ(::symlink(base.c_str(), program->file("tirages.dbl").c_str()), 0);
        drawDB().load();
        window->dbTab()->frmUpdateDBList();
        ASSERT_EQ(rows(), 0);
        messages.shown.clear();

        const double theirDay = oledate::fromCivil({2005, 5, 5});
        pid_t other = -1;
        std::optional<int> otherCode;
        files::setWriteHook([&](files::WriteStep at, const std::string&) {
            if (at != step || other >= 0) return 0;
            other = test::startOtherProgram([&] {
                files::setWriteHook(nullptr);
                test::FakeServices fakes;
                dbCombs theirs;
                theirs.dbFile().setFullName(otherInstall.file("tirages.dbl"));
                theirs.load();
                lotoComb comb;
                for (int i = 1; i <= 6; ++i) comb.setNum(i, static_cast<std::int16_t>(10 + i));
                comb.compl_ = 1;
                comb.updateSums();
                if (theirs.Add(theirDay, 1, comb, true)) return 0;
                const bool boxed = fakes.messages.shown.size() == 1 &&
                                   fakes.messages.shown[0].text.starts_with("La base de données n'a pas été enregistrée");
                return boxed ? 1 : 2;
            });
            otherCode = test::waitChildFor(other, std::chrono::milliseconds(300));
            return 0;
        });
        addDrawOfToday();
        files::setWriteHook(nullptr);
        ASSERT_GE(other, 0) << static_cast<int>(step);
        if (!otherCode) otherCode = test::waitChild(other);

        const bool oursSaved = rows() == 1;
        const bool theirsSaved = *otherCode == 0;
        EXPECT_TRUE(*otherCode == 0 || *otherCode == 1) << *otherCode;
        if (!oursSaved) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].text.starts_with("La base de données n'a pas été enregistrée"));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        EXPECT_TRUE(oursSaved || theirsSaved);
        dbCombs reader;
        reader.dbFile().setFullName(base);
        reader.load();
        std::vector<double> days;
        for (const dbComb& draw : reader) days.push_back(draw.day);
        EXPECT_EQ(days.size(), static_cast<std::size_t>(oursSaved) + static_cast<std::size_t>(theirsSaved))
            << static_cast<int>(step);
        if (oursSaved) EXPECT_NE(std::find(days.begin(), days.end(), std::floor(oledate::today())), days.end());
        if (theirsSaved) EXPECT_NE(std::find(days.begin(), days.end(), theirDay), days.end());
    }
}

// Moving through the list with the keyboard shows each draw as a click does.
TEST_F(DBTabTest, KeyboardMovesInTheListShowTheDraw) {
    answerFileDialog(folder.write("resultats.txt", kResults));
    press(1);
    ASSERT_EQ(rows(), 3);
    auto* description = window->findChild<QLabel*>("lblDBCombDesc");
    const auto firstOnGrid = [this] {
        std::int16_t n = 0;
        window->dbTab()->grid()->call(dresmulet::dispid::List, {host::Variant::integer(1)}).toInteger(n);
        return n;
    };
    clickRow(0);
    EXPECT_EQ(description->text(), "Tirage n° 1 du 01/10/2008");
    const struct {
        Qt::Key key;
        const char* description;
        std::int16_t firstNumber;
    } moves[] = {{Qt::Key_Down, "Tirage n° 1 du 04/10/2008", 5},
                 {Qt::Key_End, "Tirage n° 2 du 04/10/2008", 41},
                 {Qt::Key_Home, "Tirage n° 1 du 01/10/2008", 3},
                 {Qt::Key_PageDown, "Tirage n° 2 du 04/10/2008", 41}};
    for (const auto& move : moves) {
        QTest::keyClick(list(), move.key);
        EXPECT_EQ(description->text(), move.description) << move.key;
        EXPECT_EQ(firstOnGrid(), move.firstNumber) << move.key;
    }
}

// A Ctrl move leaves the focus on a row it does not select: that row is drawn apart
// from the others, the whole of it, and not as a selected one.
TEST_F(DBTabTest, TheFocusRowIsDrawnApartFromTheSelectedOne) {
    answerFileDialog(folder.write("resultats.txt", kResults));
    press(1);
    ASSERT_EQ(rows(), 3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    clickRow(0);
    ASSERT_TRUE(list()->viewport()->parentWidget()->hasFocus());
    const auto rowImage = [this] { return list()->viewport()->grab().toImage(); };
    QTest::keyClick(list(), Qt::Key_Down, Qt::ControlModifier);
    const QImage focused = rowImage();
    QTest::keyClick(list(), Qt::Key_Up, Qt::ControlModifier);
    const QImage plain = rowImage();
    clickRow(1);
    const QImage selected = rowImage();

    const QRect firstCell = list()->visualRect(list()->model()->index(1, 0));
    const QRect lastCell = list()->visualRect(list()->model()->index(1, 8));
    ASSERT_FALSE(firstCell.isEmpty());
    ASSERT_FALSE(lastCell.isEmpty());
    for (const QRect& cell : {firstCell, lastCell}) EXPECT_NE(focused.copy(cell), plain.copy(cell)) << cell.x();
    // Inside the cell, beside its centred number, the focus row keeps the plain
    // background where the selected row is filled.
    const QPoint inside(lastCell.left() + 3, lastCell.center().y());
    EXPECT_EQ(focused.pixel(inside), plain.pixel(inside));
    EXPECT_NE(focused.pixel(inside), selected.pixel(inside));
}

// Whatever key follows the clicks, the rows the list paints selected are those the
// commands take: "Supprimer" removes the first of them, and nothing when none is.
TEST_F(DBTabTest, TheRowsPaintedSelectedAreThoseDeleteTakes) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    const struct {
        const char* name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    } gestures[] = {
        {"oneRow", {{3, {}}}},
        {"threeRows", {{2, {}}, {4, Qt::ShiftModifier}}},
        // Row 5 added then taken away: the focus on it, row 3 alone selected.
        {"focusApart", {{3, {}}, {5, Qt::ControlModifier}, {5, Qt::ControlModifier}}},
    };
    for (const auto& gesture : gestures) {
        for (const test::ListKey& key : test::listKeys()) {
            SCOPED_TRACE(std::string(gesture.name) + " " + key.name);
            fillDraws(12);
            for (const auto& [row, modifiers] : gesture.clicks) clickRow(row, modifiers);
            test::pressOnList(list(), key);
            const std::set<int> painted = test::highlightedRows(list());
            const auto before = drawKeys();
            press(4);
            EXPECT_EQ(removedFrom(before), painted.empty() ? -1 : *painted.begin()) << test::describe(painted);
        }
    }
}

// "Supprimer" and "Modifier" made while another copy saves the same file: as long as
// the wait lasts, the list shows the file, the draw being deleted or changed as it is
// there; "Annuler" leaves the list so, its row still selected.
TEST_F(DBTabTest, WhileTheSaveWaitsTheListShowsTheFile) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    for (const int command : {3, 4}) {
        SCOPED_TRACE(command);
        fillDraws(6);
        clickRow(2);
        const std::string file = allRows();
        // "Modifier": the draw's numbers taken away and those of the next draw picked.
        if (command == 3) {
            std::vector<int> clicks;
            for (int j = 1; j <= 7; ++j) clicks.push_back(number(2, j));
            for (int j = 1; j <= 7; ++j) clicks.push_back(number(3, j));
            answerModify(clicks);
        }
        const pid_t other = test::holdingTheSaveLock(folder.file("tirages.dbl"));
        ASSERT_GT(other, 0);
        std::string shownWhileWaiting;
        test::whenShown("frmSaveWait", [&](QWidget* wait) {
            shownWhileWaiting = allRows();
            QTest::mouseClick(wait->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        });
        messages.shown.clear();
        press(command);
        ::kill(other, SIGKILL);
        test::waitChild(other);
        EXPECT_EQ(messages.shown.size(), 1u);  // the save given up is told
        EXPECT_EQ(shownWhileWaiting, file);
        EXPECT_EQ(allRows(), file);
        EXPECT_EQ(test::highlightedRows(list()), std::set<int>{2});
        EXPECT_EQ(list()->selectedRow(), 3);
    }
}

// "Ajouter" given up, in the number selector, in the date dialog or in the wait of its
// save for another copy's, leaves the list as it was: its rows, the row selected, the
// place the list is scrolled to and the draw described.
TEST_F(DBTabTest, AnAdditionGivenUpLeavesTheListAsItWas) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    const auto cancel = [](const char* dialogName, const char* button) {
        test::whenShown(dialogName, [button](QWidget* w) {
            QTest::mouseClick(w->findChild<QAbstractButton*>(button), Qt::LeftButton);
        });
    };
    const struct {
        const char* name;
        std::function<void()> giveUp;  // answers the windows of the addition
        bool waits;                    // another copy saves the file meanwhile
    } cases[] = {
        {"numberSelector", [&] { cancel("frmNbrSelector", "cmdCancel"); }, false},
        {"dateDialog",
         [] {
             answerNumbers(newDrawNumbers());
             test::whenShown("frmSelDate", [](QWidget* dialog) { dialog->close(); });
         },
         false},
        {"saveWait",
         [&] {
             answerModify(newDrawNumbers());
             cancel("frmSaveWait", "cmdCancel");
         },
         true},
    };
    constexpr int kDraws = 300, kTop = 120, kSelected = 125;
    auto* description = window->findChild<QLabel*>("lblDBCombDesc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillDraws(kDraws);
        list()->rowScrollBar()->setValue(kTop);
        clickRow(kSelected);
        ASSERT_EQ(list()->topRow(), kTop);
        const std::string file = allRows();
        const QString described = description->text();
        ASSERT_EQ(described, named(drawDB().Item(kSelected + 1).day, drawDB().Item(kSelected + 1).id));
        const pid_t other = c.waits ? test::holdingTheSaveLock(folder.file("tirages.dbl")) : 0;
        ASSERT_GE(other, 0);
        messages.shown.clear();
        c.giveUp();
        press(2);
        if (other > 0) {
            ::kill(other, SIGKILL);
            test::waitChild(other);
        }
        EXPECT_EQ(messages.shown.size(), c.waits ? 1u : 0u);  // only a save given up is told
        EXPECT_EQ(drawDB().Count(), kDraws);
        EXPECT_EQ(allRows(), file);
        EXPECT_EQ(test::highlightedRows(list()), std::set<int>{kSelected});
        EXPECT_EQ(list()->selectedRow(), kSelected + 1);
        EXPECT_EQ(list()->topRow(), kTop);
        EXPECT_EQ(description->text().toStdString(), described.toStdString());
    }
}

TEST_F(DBTabTest, DeletingTheOnlyDrawEmptiesTheListAndKeepsTheGrid) {
    answerFileDialog(folder.write("one.txt", kResults.substr(0, kResults.find("2008101"))));
    press(1);
    ASSERT_EQ(rows(), 1);
    auto* grid = window->dbTab()->grid();
    const auto before = grid->drawnItems().size();
    clickRow(0);
    press(4);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(), "0 combinaisons dans la base de données");
    EXPECT_EQ(grid->drawnItems().size(), before);  // the grid still shows the deleted draw
}

// With no row selected (after a refill, a "Supprimer", a Ctrl move or a Ctrl+click that
// takes the row away) "Modifier" and "Supprimer" are disabled, their tooltips as ever,
// and the draw shown stays the one last shown (the latest after a refill). A row
// clicked enables them and shows its draw.
TEST_F(DBTabTest, WithNoRowSelectedTheCommandsOnOneDrawAreDisabled) {
    const std::string results = folder.write("resultats.txt", kResults);
    auto* toolbar = window->findChild<QToolBar*>("tbarDB");
    auto* description = window->findChild<QLabel*>("lblDBCombDesc");
    const struct {
        const char* name;
        std::function<void()> gesture;
        QString shown;
    } cases[] = {
        {"refill", [] {}, "Tirage n° 2 du 04/10/2008"},
        {"supprimer",
         [&] {
             clickRow(0);
             press(4);
         },
         "Tirage n° 2 du 04/10/2008"},
        {"ctrlEndAfterSupprimer",
         [&] {
             clickRow(0);
             press(4);
             QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
         },
         "Tirage n° 2 du 04/10/2008"},
        {"ctrlEndAfterRefill", [&] { QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier); },
         "Tirage n° 2 du 04/10/2008"},
        {"ctrlClickTakesTheRowAway",
         [&] {
             clickRow(1);
             clickRow(1, Qt::ControlModifier);
         },
         "Tirage n° 1 du 04/10/2008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerFileDialog(results);
        press(1);  // the three draws again, the list refilled
        c.gesture();
        ASSERT_EQ(list()->selectedRow(), 0);
        EXPECT_EQ(description->text().toStdString(), c.shown.toStdString());
        for (const int command : {3, 4}) {
            QAction* action = toolbar->actions().at(command - 1);
            EXPECT_FALSE(action->isEnabled()) << command;
            EXPECT_FALSE(toolbar->widgetForAction(action)->isEnabled()) << command;
        }
        EXPECT_EQ(toolbar->actions().at(2)->toolTip(), "Modifier une combinaison de la base de données des tirages");
        EXPECT_EQ(toolbar->actions().at(3)->toolTip(), "Supprimer une combinaison de la base de données des tirages");
        const int count = rows();
        press(4);
        EXPECT_EQ(rows(), count);

        clickRow(0);
        const dbComb& first = drawDB().Item(1);
        EXPECT_EQ(description->text().toStdString(), named(first.day, first.id).toStdString());
        for (const int command : {3, 4}) EXPECT_TRUE(toolbar->actions().at(command - 1)->isEnabled()) << command;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DBTabTest, ACancelledImportLeavesListAndStatusUntouched) {
    test::whenShown("comDiag", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    press(1);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(), "0 combinaisons dans la base de données");
}

// A toolbar command that runs out of memory shows the error from the toolbar's own
// handler; the window goes on, its list as it was.
TEST_F(DBTabTest, AnImportOutOfMemoryShowsTheErrorAndChangesNothing) {
    const std::string results = folder.write("resultats.txt", kResults);
    files::setReadHook([results](const std::string& path) -> int {
        if (path == results) throw std::bad_alloc();
        return 0;
    });
    answerFileDialog(results);
    press(1);
    files::setReadHook(nullptr);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(drawDB().Count(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Quorvante Erreur système N° 7");
    EXPECT_EQ(messages.shown[0].text, "Mémoire insuffisante");
    EXPECT_TRUE(window->isEnabled());
}

// A history far longer than a screen: the list reads its rows from the database, and
// the commands act on the draw chosen among them.
class LargeDrawListTest : public DBTabTest {
protected:
    static constexpr int kDraws = 120'000;

    void SetUp() override {
        DBTabTest::SetUp();
        fillDraws(kDraws);
    }
    // Scrolls the list so that row `top` is the first shown.
    void scrollTo(int top) { list()->rowScrollBar()->setValue(top); }
    struct Step {
        int row;  // a click on this row (from the top shown); -1 for a key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Shows the list from row `top`, then clicks and presses as `steps` say.
    void gesture(int top, const std::vector<Step>& steps) {
        scrollTo(top);
        ASSERT_EQ(list()->topRow(), top);
        for (const Step& step : steps) {
            if (step.row >= 0) clickRow(top + step.row, step.modifiers);
            else QTest::keyClick(list(), step.key, step.modifiers);
        }
    }
    QString description() const { return window->findChild<QLabel*>("lblDBCombDesc")->text(); }
    bool shownWhole(int row) const {
        const QRect r = list()->rowRect(row);
        return !r.isEmpty() && r.top() >= 0 && r.bottom() < list()->viewport()->height();
    }
    // Answers the next "Modifier" with OK in the number selector and in the date
    // dialog, which leaves the draw as it was.
    static void acceptModify(QString* opened, std::function<void()> asked = {}) { answerModify({}, opened, asked); }
};

TEST_F(LargeDrawListTest, RowsReadTheirDrawsAndTheListKeepsNoItemPerRow) {
    ASSERT_EQ(rows(), kDraws);
    for (int k : {0, 1, kDraws / 2 + 1, kDraws - 1}) EXPECT_EQ(row(k), expectedRow(k)) << k;
    // The page under the scroll bar holds the rows on screen only.
    EXPECT_EQ(list()->rowScrollBar()->maximum(), kDraws - list()->wholeRowsShown());
    EXPECT_LT(list()->findChild<QAbstractItemView*>("page")->model()->rowCount(), 100);
    // The latest draw is shown after the refill; a click deep in the list shows its own.
    EXPECT_EQ(description(), "Tirage n° 2 du " + expectedRow(kDraws - 1).at(0));
    scrollTo(kDraws / 2);
    clickRow(kDraws / 2 + 3);
    EXPECT_EQ(description(), "Tirage n° 2 du " + expectedRow(kDraws / 2 + 3).at(0));
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(description(), "Tirage n° 1 du " + expectedRow(kDraws / 2 + 4).at(0));
}

// "Supprimer" removes the first selected row's draw, whichever way the rows were
// selected; with none selected it removes nothing.
TEST_F(LargeDrawListTest, DeleteRemovesTheFirstSelectedDraw) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        int removed;  // from the top row shown; -1 none; kDraws for the database's first
    } cases[] = {
        {"click", {{3, {}, {}}}, 3},
        {"ctrlClickAddsAnEarlierRow", {{3, {}, {}}, {1, {}, Qt::ControlModifier}}, 1},
        {"ctrlClickTakesTheRowAway", {{3, {}, {}}, {3, {}, Qt::ControlModifier}}, -1},
        {"shiftClickUpwards", {{4, {}, {}}, {2, {}, Qt::ShiftModifier}}, 2},
        {"shiftDownKeepsTheFirst", {{2, {}, {}}, {-1, Qt::Key_Down, Qt::ShiftModifier}, {-1, Qt::Key_Down, Qt::ShiftModifier}}, 2},
        {"ctrlDownMovesWithoutSelecting", {{2, {}, {}}, {-1, Qt::Key_Down, Qt::ControlModifier}}, 2},
        {"selectAll", {{5, {}, {}}, {-1, Qt::Key_A, Qt::ControlModifier}}, kDraws},
    };
    const int top = kDraws / 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gesture(top, c.steps);
        const int count = rows();
        const int removed = c.removed == kDraws ? 0 : top + c.removed;
        const QStringList next = c.removed < 0 ? QStringList() : row(removed + 1);
        press(4);
        if (c.removed < 0) {
            EXPECT_EQ(rows(), count);
            continue;
        }
        ASSERT_EQ(rows(), count - 1);
        EXPECT_EQ(drawDB().Count(), count - 1);
        EXPECT_EQ(row(removed), next);  // the following draw took its place
    }
}

// "Modifier" opens the number selector on the chosen draw's numbers and changes that
// draw only.
TEST_F(LargeDrawListTest, ModifyCorrectsTheChosenDraw) {
    const int k = kDraws - 5'000;
    scrollTo(k - 2);
    clickRow(k);
    // The draw's seven numbers are taken away, then seven others picked (those of the
    // next draw, none of them in this one), the last the complementary number.
    std::vector<int> clicks;
    for (int j = 1; j <= 7; ++j) clicks.push_back(number(k, j));
    for (int j = 1; j <= 7; ++j) clicks.push_back(number(k + 1, j));
    answerModify(clicks);
    press(3);
    ASSERT_EQ(rows(), kDraws);
    EXPECT_EQ(row(k - 1), expectedRow(k - 1));
    EXPECT_EQ(row(k + 1), expectedRow(k + 1));
    // Its day and draw of the day stay (the date dialog opened on them).
    EXPECT_EQ(row(k), expectedRow(k).mid(0, 2) + expectedRow(k + 1).mid(2));
}

// Whatever the gesture, the draw the description names is the one "Modifier" opens on
// and "Supprimer" removes: the first selected row; a Ctrl move selects nothing and
// leaves it shown. The parameter is the command's toolbar position.
class ShownDrawIsActedOnTest : public LargeDrawListTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShownDrawIsActedOnTest, WhateverTheGesture) {
    constexpr int kFirst = -1;  // the database's first draw
    const struct {
        const char* name;
        std::vector<Step> steps;
        int shown;  // from the top row shown, or kFirst
    } cases[] = {
        {"click", {{4, {}, {}}}, 4},
        {"ctrlEnd", {{4, {}, {}}, {-1, Qt::Key_End, Qt::ControlModifier}}, 4},
        {"ctrlHome", {{4, {}, {}}, {-1, Qt::Key_Home, Qt::ControlModifier}}, 4},
        {"ctrlDown", {{4, {}, {}}, {-1, Qt::Key_Down, Qt::ControlModifier}}, 4},
        {"ctrlClickAbove", {{4, {}, {}}, {2, {}, Qt::ControlModifier}}, 2},
        {"ctrlClickBelow", {{4, {}, {}}, {6, {}, Qt::ControlModifier}}, 4},
        {"ctrlClickTakesTheFirstAway", {{4, {}, {}}, {6, {}, Qt::ControlModifier}, {4, {}, Qt::ControlModifier}}, 6},
        {"shiftClickAbove", {{4, {}, {}}, {2, {}, Qt::ShiftModifier}}, 2},
        {"shiftClickBelow", {{4, {}, {}}, {6, {}, Qt::ShiftModifier}}, 4},
        {"ctrlA", {{4, {}, {}}, {-1, Qt::Key_A, Qt::ControlModifier}}, kFirst},
    };
    const int command = GetParam();
    const int top = kDraws / 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gesture(top, c.steps);
        const dbComb& expected = drawDB().Item(c.shown == kFirst ? 1 : top + c.shown + 1);
        const QString shown = description();
        EXPECT_EQ(shown.toStdString(), named(expected.day, expected.id).toStdString());

        QString actedOn;
        if (command == 3) {
            acceptModify(&actedOn);
            press(3);
        } else {
            const auto before = drawKeys();
            press(4);
            ASSERT_EQ(drawDB().Count(), static_cast<int>(before.size()) - 1);
            const int gone = removedFrom(before);
            actedOn = named(before[static_cast<std::size_t>(gone)].first, before[static_cast<std::size_t>(gone)].second);
        }
        EXPECT_EQ(actedOn.toStdString(), shown.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ShownDrawIsActedOnTest, ::testing::Values(3, 4),
                         [](const auto& info) { return info.param == 3 ? "Modifier" : "Supprimer"; });

// A command on a selected row scrolled out of view brings it into view before it
// acts: behind the number selector of "Modifier", before "Supprimer" writes the
// database. Its place is still in view after the refill.
TEST_F(LargeDrawListTest, ACommandOnARowOffScreenShowsItFirst) {
    const int k = kDraws / 2;
    for (const int command : {3, 4}) {
        SCOPED_TRACE(command);
        scrollTo(k - 2);
        clickRow(k);
        scrollTo(10);
        ASSERT_FALSE(shownWhole(k));
        std::optional<bool> seenBeforeActing;
        const auto look = [&] {
            if (!seenBeforeActing) seenBeforeActing = shownWhole(k);
        };
        if (command == 3) acceptModify(nullptr, look);
        files::setWriteHook([&](files::WriteStep, const std::string&) {
            look();
            return 0;
        });
        press(command);
        files::setWriteHook(nullptr);
        EXPECT_EQ(seenBeforeActing, std::optional<bool>(true));
        EXPECT_TRUE(shownWhole(k));
    }
}

}  // namespace
}  // namespace qv::ui
