// The main window's caption and exit question, the progress dialog and the splash,
// driven through the real Qt widgets.
#include "core/appInfo.h"
#include "core/debugLog.h"
#include "support/TempFolder.h"
#include "support/TextFit.h"
#include "uiDriver.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmMain.h"
#include "ui/windows/frmProgress.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QTabBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv::ui {
namespace {

// Clicks the button with the given text on the next message box that opens, and
// records the box's text and title.
struct MessageBoxAnswer {
    QString text, title;
    void clickOnNextBox(const QString& buttonText) {
        QTimer::singleShot(0, [this, buttonText] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                text = box->text();
                title = box->windowTitle();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == buttonText) QTest::mouseClick(b, Qt::LeftButton);
            }
        });
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { curAppInfo().init("d", "Edrin Valmoret", "Verbane", 2003); }
    QtServices services;
};

TEST_F(ShellTest, MainWindowIsTitledWithTheFullName) {
    frmMain window;
    EXPECT_EQ(window.objectName(), "frmMain");
    EXPECT_EQ(window.windowTitle(), "Quorvante Version 4.0.3");
}

TEST_F(ShellTest, TabsMenusAndStatusBarCarryTheirNamesAndCaptions) {
    frmMain window;
    auto* strip = window.findChild<QTabBar*>("TabStrip");
    ASSERT_NE(strip, nullptr);
    const QStringList captions = {"Base de données", "Statistiques", "Analyse par tirage",
                                  "Eliminateurs",    "Jeux",         "Pronostiques"};
    ASSERT_EQ(strip->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(strip->tabText(i), captions[i]);
        EXPECT_FALSE(strip->tabToolTip(i).isEmpty());
        EXPECT_NE(window.findChild<QFrame*>(QString("frameTab%1").arg(i)), nullptr);
    }
    const std::pair<const char*, const char*> entries[] = {
        {"mnuPrintCanvas", "Imprimer le canevas"}, {"mnuExit", "Quitter"},
        {"mnuPrinter", "Paramètres d'impression"}, {"mnuGrid", "Paramètres des grilles"},
        {"mnuGraphParam", "Paramètres des graphiques"}, {"mnuHelp", "Aide"}, {"mnuAbout", "A propos"}};
    for (auto [name, caption] : entries) {
        auto* action = window.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    }
    auto* panel1 = window.findChild<QLabel*>("StatusBarPanel1");
    ASSERT_NE(panel1, nullptr);
    EXPECT_EQ(panel1->text(), "0 combinaisons dans la base de données");
}

TEST_F(ShellTest, ClickingATabShowsItsFrameOnly) {
    frmMain window;
    window.show();
    auto* strip = window.findChild<QTabBar*>("TabStrip");
    EXPECT_EQ(window.curTab(), 0);
    EXPECT_TRUE(window.frameTab(0)->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(4).center());
    EXPECT_EQ(window.curTab(), 4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window.frameTab(i)->isVisible(), i == 4) << i;
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(4).center());  // the same tab: no change
    EXPECT_EQ(window.curTab(), 4);
}

TEST_F(ShellTest, LoadingWritesItsLogLinesInOrder) {
    test::TempFolder dir;
    debugLog().open(dir.file("quorvante.log"));
    { frmMain window; }
    debugLog().close();
    const std::string log = dir.read("quorvante.log");
    const char* lines[] = {"frmMain.Load: Chargement de la fen\xEAtre",
                           "frmMain.Load: Initialisation des onglets",
                           "frmMain.frmInitTab: Mise en place des frames des onglets",
                           "frmMain.frmInitTab: Initialisation de l'onglet de gestion de base de donn\xE9\x65s",
                           "frmMain.frmInitTab: Mise \xE0 jour de la base de donn\xE9\x65s des tirages",
                           "frmMain.Load: Mise \xE0 jour des rapports de gain",
                           "frmMain.Load: Fin de chargement de la fen\xEAtre"};
    std::size_t at = 0;
    for (const char* line : lines) {
        const auto found = log.find(std::string(line) + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

TEST_F(ShellTest, ExitQuestionNoKeepsTheWindowAndTheLogOpen) {
    test::TempFolder dir;
    debugLog().open(dir.file("quorvante.log"));
    frmMain window;
    window.show();
    MessageBoxAnswer answer;
    answer.clickOnNextBox("Non");
    EXPECT_FALSE(window.close());
    EXPECT_EQ(answer.text, "Etes-vous sûr de vouloir quitter Quorvante?");
    EXPECT_EQ(answer.title, "Quorvante");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(debugMode());

    answer.clickOnNextBox("Oui");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(debugMode());
}

TEST_F(ShellTest, ExitYesClosesEveryOtherWindow) {
    frmMain window;
    window.show();
    QWidget other;
    other.setObjectName("frmGraph");
    other.show();
    MessageBoxAnswer answer;
    answer.clickOnNextBox("Oui");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(other.isVisible());
}

TEST_F(ShellTest, ProgressDialogDisablesTheMainWindowAndRecordsCancel) {
    frmMain window;
    window.show();
    {
        auto dialog = services.progress.open();
        auto* widget = dynamic_cast<frmProgress*>(dialog.get());
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(window.isEnabled());
        dialog->setCaption("Import");
        dialog->setBarVisible(ProgressBarId::Inner, false);
        dialog->setBarRange(ProgressBarId::Main, 1, 1);  // equal limits are accepted
        dialog->setBarValue(ProgressBarId::Main, 5);     // and so is a value outside the range
        dialog->setCancelMark("0");
        EXPECT_EQ(widget->windowTitle(), "Import");
        EXPECT_TRUE(widget->findChild<QProgressBar*>("ProgressBar2")->isHidden());

        auto* cancel = widget->findChild<QPushButton*>("cmdCancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Annuler");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(dialog->cancelMark(), "1");
        EXPECT_TRUE(widget->isVisible());  // the operation decides when the dialog goes
        dialog->setCancelMark("0");
        QTest::keyClick(widget, Qt::Key_Escape);  // Escape asks for a cancel too
        EXPECT_EQ(dialog->cancelMark(), "1");
    }
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ShellTest, SplashShowsTheIdentity) {
    curAppInfo().showSplash();
    QLabel* product = nullptr;
    QLabel* warning = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSplash" && w->isVisible()) {
            product = w->findChild<QLabel*>("lblProductName");
            warning = w->findChild<QLabel*>("lblWarning");
        }
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->text(), "Quorvante");
    EXPECT_EQ(warning->text(), "d");
    services.splash.close();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "frmSplash");
}

// A box raised while the splash shows (a start-up step's message) is not left behind
// the splash, which stays above every window: the splash steps aside while the box
// or the input box is open and comes back after it.
TEST_F(ShellTest, AStartupBoxShowsAboveTheSplash) {
    curAppInfo().showSplash();
    QWidget* splashWindow = test::visibleWindow("frmSplash");
    ASSERT_NE(splashWindow, nullptr);
    for (const QString name : {"msgBox", "inputBox"}) {
        bool splashShownWithTheBox = true;
        test::whenShown(name, [&](QWidget* box) {
            splashShownWithTheBox = splashWindow->isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (name == "msgBox")
            messages().messageBox("Impossible de charger le fichier rgame-0.gam", "Quorvante: Erreur N° 4401",
                                  MsgButtons::Ok, MsgIcon::Information);
        else
            messages().inputBox("Donnez le nom du jeu", "Définition du nom du jeu", "");
        EXPECT_FALSE(splashShownWithTheBox) << name.toStdString();
        EXPECT_TRUE(splashWindow->isVisible()) << name.toStdString();
    }
    services.splash.close();
}

// A box's text and an input box's prompt show a name as written, its tag and its
// ampersand kept, and their lines apart.
TEST_F(ShellTest, BoxesShowTheirTextAsWritten) {
    const std::string text = "Le jeu « a  <b>x & co » existe déjà.\r\nChoisissez un autre nom.";
    for (const QString name : {"msgBox", "inputBox"}) {
        std::string shown;
        test::whenShown(name, [&](QWidget* box) {
            const QLabel* label =
                name == "msgBox" ? box->findChild<QLabel*>("qt_msgbox_label") : box->findChild<QLabel*>();
            shown = test::shownText(label).toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (name == "msgBox")
            messages().messageBox(text, "Quorvante", MsgButtons::Ok, MsgIcon::Information);
        else
            messages().inputBox(text, "Définition du nom du jeu", "");
        EXPECT_EQ(shown, "Le jeu « a  <b>x & co » existe déjà.\nChoisissez un autre nom.") << name.toStdString();
    }
}

// What the user copies from a box is its text as written: a path of hyphenated names,
// selected with the mouse and copied with Ctrl+C, or selected whole with Ctrl+A, is
// pasted as a path a terminal finds, with no unseen character.
TEST_F(ShellTest, WhatIsCopiedFromABoxIsTheTextAsWritten) {
    std::string deep;
    for (int level = 1; level <= 12; ++level) deep += "/dossier-partage-niveau-" + std::to_string(level);
    const std::string texts[] = {
        "Supprimez ce fichier /srv/club-de-jeux/mes-fichiers/tirages.dbl.lock puis recommencez.",
        // The colon's no-break space is copied as the space it is written with.
        "Renommez-le : " + deep + "/tirages.dbl.lock (un fichier « serveur-du-salon »).",
    };
    for (const std::string& text : texts) {
        QStringList copied;
        test::whenShown("msgBox", [&](QWidget* box) {
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            // By the mouse, from the start of the text to past its end.
            const QPoint end(label->width() - 1, label->height() - 1);
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, 1));
            QTest::mouseMove(label, end);
            QTest::mouseRelease(label, Qt::LeftButton, {}, end);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copied << clipboard->text();
            clipboard->clear();
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copied << clipboard->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        messages().messageBox(text, "Quorvante", MsgButtons::Ok, MsgIcon::Information);
        ASSERT_EQ(copied.size(), 2);
        for (const QString& copy : copied) {
            EXPECT_EQ(copy.toStdString(), text);
            for (const QChar unseen : {QChar(0x2060), QChar(0x200B), QChar(0x00AD)}) EXPECT_FALSE(copy.contains(unseen));
        }
    }
}

// A path in a box goes whole to the next line where the line cannot hold it, rather
// than be broken at an inner "/" ("… du répertoire /srv/club/" then "jeux/…", read as
// a relative path), at any width of the box.
TEST_F(ShellTest, APathInABoxIsBrokenOnlyWhereALineCannotHoldItWhole) {
    QStringList breaks;
    test::whenShown("msgBox", [&](QWidget* box) {
        breaks = test::forbiddenLineBreaks(box->findChild<QLabel*>("qt_msgbox_label"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    messages().messageBox("Le verrou est un fichier du répertoire /srv/club-de-jeux/mes-fichiers-du-club/tirages "
                          "qui n'a pas pu être supprimé.",
                          "Quorvante", MsgButtons::Ok, MsgIcon::Warning);
    EXPECT_TRUE(breaks.isEmpty()) << breaks.join("\n").toStdString();
}

}  // namespace
}  // namespace qv::ui
