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
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "controlhost/ControlHost.h"
#include "ui/services/QtServices.h"
#include "ui/tabs/DBTab.h"
#include "ui/windows/frmMain.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <new>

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
    // Types the path into the next file dialog and accepts it.
    static void answerFileDialog(const std::string& path) {
        test::whenShown("comDiag", [path](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
            // Set as a whole: typing would open the name completer, which takes the Return.
            edit->setText(QString::fromStdString(path));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    QTreeWidget* list() const { return window->findChild<QTreeWidget*>("lvwDBcomb"); }
    QStringList row(int index) const {
        QStringList texts;
        for (int c = 0; c < 9; ++c) texts << list()->topLevelItem(index)->text(c);
        return texts;
    }
    QString status() const { return window->findChild<QLabel*>("StatusBarPanel1")->text(); }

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
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(status(), "0 combinaisons dans la base de données");
}

TEST_F(DBTabTest, ImportAddDeleteAndExportThroughTheRealWindows) {
    // Import through the real file dialog and the progress dialog.
    answerFileDialog(folder.write("resultats.txt", kResults));
    press(1);
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_EQ(row(0), (QStringList{"01/10/2008", "1", "3", "14", "21", "30", "39", "45", "27"}));
    EXPECT_EQ(row(2), (QStringList{"04/10/2008", "2", "41", "3", "18", "7", "29", "33", "12"}));
    EXPECT_EQ(status(), "3 combinaisons dans la base de données");
    EXPECT_EQ(window->findChild<QLabel*>("lblDBCombDesc")->text(), "Tirage n° 2 du 04/10/2008");
    EXPECT_TRUE(window->isEnabled());

    // Add a draw: seven numbers on the selector's grid, then the date dialog.
    test::whenShown("frmNbrSelector", [](QWidget* dialog) {
        const int picks[] = {8, 2, 44, 17, 30, 25, 6};
        for (int n : picks)
            for (auto* cell : dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
                if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QToolButton*>("cmdOK"), Qt::LeftButton);
    });
    test::whenShown("frmSelDate", [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    press(2);
    ASSERT_EQ(list()->topLevelItemCount(), 4);
    const QString today = QString::fromStdString(oledate::shortDate(oledate::today()));
    EXPECT_EQ(row(3), (QStringList{today, "1", "8", "2", "44", "17", "30", "25", "6"}));
    EXPECT_EQ(status(), "4 combinaisons dans la base de données");

    // Delete needs a selected row: nothing happens before one is clicked.
    press(4);
    EXPECT_EQ(list()->topLevelItemCount(), 4);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->topLevelItem(0)).center());
    press(4);
    ASSERT_EQ(list()->topLevelItemCount(), 3);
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

// Moving through the list with the keyboard shows each draw as a click does.
TEST_F(DBTabTest, KeyboardMovesInTheListShowTheDraw) {
    answerFileDialog(folder.write("resultats.txt", kResults));
    press(1);
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    auto* description = window->findChild<QLabel*>("lblDBCombDesc");
    const auto firstOnGrid = [this] {
        std::int16_t n = 0;
        window->dbTab()->grid()->call(dresmulet::dispid::List, {host::Variant::integer(1)}).toInteger(n);
        return n;
    };
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->topLevelItem(0)).center());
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

TEST_F(DBTabTest, DeletingTheOnlyDrawEmptiesTheListAndKeepsTheGrid) {
    answerFileDialog(folder.write("one.txt", kResults.substr(0, kResults.find("2008101"))));
    press(1);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    auto* grid = window->dbTab()->grid();
    const auto before = grid->drawnItems().size();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->topLevelItem(0)).center());
    press(4);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(status(), "0 combinaisons dans la base de données");
    EXPECT_EQ(grid->drawnItems().size(), before);  // the grid still shows the deleted draw
}

TEST_F(DBTabTest, ACancelledImportLeavesListAndStatusUntouched) {
    test::whenShown("comDiag", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    press(1);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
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
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(drawDB().Count(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Quorvante Erreur système N° 7");
    EXPECT_EQ(messages.shown[0].text, "Mémoire insuffisante");
    EXPECT_TRUE(window->isEnabled());
}

}  // namespace
}  // namespace qv::ui
