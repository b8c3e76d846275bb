// Building games from the main window, end to end, by clicks and keys on the real
// windows (message boxes recorded): a reduced system computed on "Réduits", error 701
// on another sub-tab, two random computations accumulated and added, the eliminators,
// a row deleted, the game saved, cleared and loaded back, the list and the slips
// printed on the PDF printer queue, and a system created, found in the manager,
// renamed and removed. QV_SHOTS=<folder> keeps a picture of the window at each step.
#include "core/gridConfig.h"
#include "core/printing/modPrinter.h"
#include "gameTabFixture.h"
#include "games/eliminators.h"
#include "pdfTools.h"
#include "uiDriver.h"
#include "ui/kit/GridListView.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/SystemCreator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrinterInfo>
#include <QToolButton>
#include <QTreeWidget>


namespace qv::test {
namespace {

const QString kQueue = "quorvante-pdf";

class GameBuildEndToEndTest : public GameTabFixture {
protected:
    void SetUp() override {
        GameTabFixture::SetUp();
        // The real file dialogs this time.
        Services s = qt.services();
        s.messages = &messages;
        scope.reset();
        scope.emplace(s);
        list = tab->lvwGame();
        listDef = tab->lvwGameDef();
    }
    void shot(const char* name) {
        const QByteArray folderName = qgetenv("QV_SHOTS");
        if (folderName.isEmpty()) return;
        QApplication::processEvents();
        window->grab().save(QString::fromLocal8Bit(folderName) + "/" + name + ".png");
    }
    void design(int index) { clickTab(tab->tabGameDesign(), index); }
    // Picks numbers on the number selector's grid and accepts.
    static void pickNumbers(std::vector<int> picks) {
        whenShown("frmNbrSelector", [picks](QWidget* dialog) {
            for (int n : picks)
                for (auto* cell : dialog->findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
                    if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton*>("cmdOK"), Qt::LeftButton);
        });
    }
    static void answerFileDialog(const std::string& path) {
        whenShown("comDiag", [path](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(QString::fromStdString(path));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    void printMenu(int entry) {
        QMenu* menu = tab->tbarGamePrintMenu();
        menu->actions().at(entry - 1)->trigger();
    }
    std::size_t errorBoxes(const std::string& code) const {
        std::size_t n = 0;
        for (const auto& m : messages.shown) n += m.title.ends_with("Erreur N° " + code);
        return n;
    }
    static QStringList row(QAbstractItemModel* m, int r) {
        QStringList texts;
        for (int c = 0; c < 7; ++c) texts << m->index(r, c).data().toString();
        return texts;
    }

    ui::GridListView* list = nullptr;
    ui::GridListView* listDef = nullptr;
};

TEST_F(GameBuildEndToEndTest, BuildsSavesLoadsPrintsAndCreatesFromTheMainWindow) {
    const PdfQueueLock queue;
    showSubTab(3);
    press("tbarGame", 2);  // "Effacer" the game of the fixture, Yes
    EXPECT_EQ(messages.shown.back().title, "Effacement du jeu courant");
    EXPECT_EQ(currentGame().Count(), 0);

    // "Réduits": the first system, ten numbers, "Calculer".
    design(0);
    ASSERT_EQ(tab->cmbGameType()->currentIndex(), 0);
    pickNumbers({3, 7, 11, 15, 19, 23, 27, 31, 35, 39});
    press("tbarGameDef", 2);
    press("tbarGameDef", 4);
    ASSERT_EQ(listDef->model()->rowCount(), 18);
    EXPECT_EQ(row(listDef->model(), 0).at(0), "1)");
    EXPECT_EQ(row(listDef->model(), 0).at(1).size(), 2);  // two digits
    shot("1-reduits");

    // Another sub-tab: "Ajouter" is refused with 701.
    design(2);
    press("tbarGameDef", 1);
    EXPECT_EQ(errorBoxes("701"), 1u);
    EXPECT_EQ(currentGame().Count(), 0);
    EXPECT_EQ(listDef->model()->rowCount(), 0);
    press("tbarGameDef", 3);  // "Effacer" the game in construction, Yes
    EXPECT_EQ(composedGame().Count(), 0);

    // "Aléatoire": twice 5 grids of twelve numbers accumulate, then "Ajouter".
    design(3);
    type(tab->txtNrandomGrid(), "5");
    pickNumbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    press("tbarGameDef", 2);
    press("tbarGameDef", 4);
    press("tbarGameDef", 4);
    ASSERT_EQ(listDef->model()->rowCount(), 10);
    EXPECT_EQ(row(listDef->model(), 9).at(0), "10)");
    press("tbarGameDef", 1);
    ASSERT_EQ(currentGame().Count(), 10);
    ASSERT_EQ(list->model()->rowCount(), 10);
    const gameComb& first = currentGame().Item(1);
    QStringList plain = {"1)"};
    for (int j = 1; j <= 6; ++j) plain << QString::number(first.num(j));
    EXPECT_EQ(row(list->model(), 0), plain);
    shot("2-aleatoire");

    // The eliminators: the grids holding the number fewest grids hold go (the list
    // of eliminator 8), so at least half of the ten grids stay.
    std::array<int, 50> holding{};
    for (const gameComb& g : currentGame())
        for (const std::int16_t n : g.numbers()) ++holding[static_cast<std::size_t>(n)];
    std::int16_t rare = 1;
    for (std::int16_t n = 2; n <= 12; ++n)
        if (holding[static_cast<std::size_t>(n)] < holding[static_cast<std::size_t>(rare)]) rare = n;
    curEliminators() = eliminators{};  // whatever an earlier test left: all eight off
    curEliminators().init();
    eliminator& listed = curEliminators().Item(8);
    listed.setEliminNbr(rare, -1);
    // "Eliminer" takes the eliminators' panel as it stands, once its tab is built: the
    // list's row alone ticked, whatever the panel showed when it was built.
    listed.status = -1;
    auto tickOnly = [this](int ticked) {
        for (int row = 0; row < 8; ++row)
            if (auto* box = window->findChild<QCheckBox*>(QString("chkEliminator%1").arg(row)))
                box->setChecked(row == ticked);
    };
    tickOnly(7);
    press("tbarGame", 4);
    tickOnly(-1);
    listed.status = 0;
    listed.setEliminNbr(rare, 0);
    const int left = 10 - holding[static_cast<std::size_t>(rare)];
    ASSERT_EQ(currentGame().Count(), left);
    EXPECT_EQ(list->model()->rowCount(), left);
    EXPECT_EQ(messages.shown.back().text, std::to_string(left) + " combinaisons restantes.");

    // Delete the first row: click it, "Supprimer", Yes.
    const gameComb second = currentGame().Item(2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    press("tbarGame", 3);
    ASSERT_EQ(currentGame().Count(), left - 1);
    EXPECT_EQ(currentGame().Item(1), second);
    shot("3-supprimer");

    // Save, clear, load back.
    const std::vector<gameComb> kept = currentGame().grids();
    answerFileDialog(folder.file("jeu.lst"));
    press("tbarGame", 5);
    press("tbarGame", 2);
    EXPECT_EQ(list->model()->rowCount(), 0);
    answerFileDialog(folder.file("jeu.lst"));
    press("tbarGame", 1);
    EXPECT_EQ(currentGame().grids(), kept);
    EXPECT_EQ(list->model()->rowCount(), static_cast<int>(kept.size()));

    // Printing on the PDF queue: the list, then the slips through the preview, then
    // the slips on plain paper.
    if (!QPrinterInfo::availablePrinterNames().contains(kQueue))
        runTool("bash", {QV_SOURCE_DIR "/scripts/cups-pdf.sh", kQueue}, 60000);
    if (runTool("lpstat", {"-r"}).contains("is running") && QPrinterInfo::availablePrinterNames().contains(kQueue)) {
        modPrinter::settings().currentPrinter = kQueue.toStdString();
        QStringList before = pdfFileNames();
        printMenu(1);
        modPrinter::releasePrinter();
        QStringList pdfs = newPdfs(before, 1);
        ASSERT_EQ(pdfs.size(), 1);
        const QString text = pdfText(pdfs[0]);
        EXPECT_TRUE(text.contains("Jeu imprimé le")) << text.toStdString();
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_TRUE(text.contains(QString::fromStdString(game::listLine(static_cast<int>(k + 1), kept[k])).trimmed()))
                << k;
        for (int entry : {2, 3}) {
            before = pdfFileNames();
            whenShown("frmPrintGridPreview", [](QWidget* preview) {
                auto* tbar = preview->findChild<QToolBar*>("tbarPrint");
                QTest::mouseClick(tbar->widgetForAction(tbar->actions().at(2)), Qt::LeftButton);
            });
            printMenu(entry);
            modPrinter::releasePrinter();
            pdfs = newPdfs(before, 1);
            ASSERT_EQ(pdfs.size(), 1) << "menu entry " << entry;
            // Eight grids a slip (the random grids left decide how many slips); on
            // plain paper two slips a sheet.
            const int slips = static_cast<int>((kept.size() + 7) / 8);
            EXPECT_EQ(pdfPages(pdfs[0]), entry == 2 ? slips : (slips + 1) / 2) << "menu entry " << entry;
        }
    }
    EXPECT_EQ(errorBoxes("2301"), 0u);

    // "Créer": 3 winning numbers of 8 chosen, "Calculer", "Ajouter" named "mon système".
    curGridConfig().setPrice(0.6f);
    curGridConfig().setMonneyUnit("euro");
    design(5);
    type(tab->txtWinNbr(), "3");
    type(tab->txtChoosenNbr(), "8");
    press("tbarCreateGame", 3);
    const int nComb = listDef->model()->rowCount();
    ASSERT_GT(nComb, 0);
    EXPECT_EQ(tab->lblnGameDefComb()->text(), QString::number(nComb) + " combinaisons");
    EXPECT_EQ(tab->lblCost()->text(), ui::SystemCreator::costText(0.6f, nComb, "euro"));
    EXPECT_TRUE(tab->lblCost()->text().endsWith(" euros"));
    shot("4-creer");
    messages.inputs.push_back(std::string("mon système"));
    press("tbarCreateGame", 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file("rgame-0.gam"))));

    // The manager: the system is there; rename it, then remove it, then "Quitter".
    QStringList listed1, listed2;
    whenShown("frmGameList", [&](QWidget* manager) {
        auto* rows = manager->findChild<QTreeWidget*>("lvwGame");
        for (int i = 0; i < rows->topLevelItemCount(); ++i) listed1 << rows->topLevelItem(i)->text(0);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->topLevelItem(0)).center());
        auto* tbar = manager->findChild<QToolBar*>("tbar");
        auto button = [tbar](int i) { return tbar->widgetForAction(tbar->actions().at(i - 1)); };
        messages.inputs.push_back(std::string("renommé"));
        QTest::mouseClick(button(2), Qt::LeftButton);
        for (int i = 0; i < rows->topLevelItemCount(); ++i) listed2 << rows->topLevelItem(i)->text(0);
        manager->grab().save(qEnvironmentVariableIsEmpty("QV_SHOTS") ? QString() : qEnvironmentVariable("QV_SHOTS") + "/5-gestion.png");
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->topLevelItem(0)).center());
        QTest::mouseClick(button(1), Qt::LeftButton);
        QTest::mouseClick(button(6), Qt::LeftButton);
    });
    press("tbarCreateGame", 2);
    EXPECT_EQ(listed1, QStringList{"mon système"});
    EXPECT_EQ(listed2, QStringList{"renommé"});
    EXPECT_EQ(modGame::reducedGames().nUser(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("rgame-0.gam"))));
}

}  // namespace
}  // namespace qv::test
