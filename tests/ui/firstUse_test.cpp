// What a new user meets first: the standard dialogs in French with whole columns,
// a help request that says why no help shows, and toolbar icons that show anywhere.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/help.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "ui/services/QtServices.h"
#include "ui/services/QtTranslations.h"
#include "ui/shell/ToolbarImages.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>

namespace qv::ui {
namespace {

// Removes every '&', so mnemonic markers do not enter the comparisons: "&Ouvrir" becomes "Ouvrir".
// The argument is taken by value, so the caller's string is left as it was.
QString plainText(QString text) { return text.remove('&'); }

TEST(FirstUse, TheFileDialogsSpeakFrenchAndShowTheirColumnsWhole) {
    // The translations are installed before the dialog is built; otherwise its buttons and labels
    // would carry untranslated texts.
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    test::TempFolder folder;
    // A long file name makes the name column ask for a wide size, so the checks below can tell
    // whether the columns grew to show it.
    folder.write("un fichier de rapport assez long.rap", "x");
    QStringList buttons, labels;
    bool columnsWhole = false;
    // The handler reads the open dialog and then presses Escape, so openFile returns with nothing
    // chosen and the captured texts are compared afterwards.
    test::whenShown("comDiag", [&](QWidget* w) {
        for (QAbstractButton* b : w->findChild<QDialogButtonBox*>()->buttons()) buttons << plainText(b->text());
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            labels << plainText(w->findChild<QLabel*>(name)->text());
        auto* view = w->findChild<QTreeView*>("treeView");
        QHeaderView* header = view->header();
        int total = 0;
        // The check starts from the view's visibility, so a hidden tree view fails even when its
        // columns would fit.
        columnsWhole = view->isVisible();
        for (int c = 0; c < header->count(); ++c) {
            // Each section must be at least as wide as its size hint, so no header text is cut.
            columnsWhole = columnsWhole && header->sectionSize(c) >= header->sectionSizeHint(c);
            total += header->sectionSize(c);
        }
        // The columns must also fit the viewport together: sections of 200 and 100 in a viewport
        // 280 wide fail.
        columnsWhole = columnsWhole && total <= view->viewport()->width();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Escape cancelled the dialog, hence the empty result.
    EXPECT_EQ(QtFileDialogs().openFile("Fichier de rapport Quorvante (*.rap)|*.rap", "Ouverture", folder.path()), "");
    EXPECT_EQ(buttons, (QStringList{"Ouvrir", "Annuler"}));
    EXPECT_EQ(labels, (QStringList{"Voir dans :", "Nom de fichier :", "Fichiers de type :"}));
    EXPECT_TRUE(columnsWhole);
}

// Help without its file, or without a program that shows it, says so in a box.
TEST(FirstUse, HelpThatCannotShowSaysSo) {
    test::TempFolder folder;
    // The program folder is the empty temporary folder, so the help file is looked for where the
    // test controls it.
    setProgramFolder(folder.path());
    test::initIdentity();
    QtServices qt;
    // The caller's PATH is kept so that it can be put back at the end.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", folder.path().c_str());  // no desktop tool can name a viewer
    const std::string chm = folder.file("quorvante.chm");
    // The order matters: the file is written only in the second case and stays there, so the
    // missing-file case has to run first.
    const struct {
        bool fileThere;
        std::string text;
    } cases[] = {{false, "Le fichier d'aide " + chm + " est introuvable."},
                 {true, "Aucun programme installé ne sait afficher le fichier d'aide " + chm + "."}};
    for (const auto& c : cases) {
        if (c.fileThere) folder.write("quorvante.chm", "ITSF");
        QString text, title;
        test::whenShown("msgBox", [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            text = test::shownText(box->findChild<QLabel*>("qt_msgbox_label"));
            title = box->windowTitle();
            // Clicking the box's first button dismisses it, letting showProgramHelp return.
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        });
        showProgramHelp();
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(title, "Quorvante");
    }
    qputenv("PATH", path);
}

// Every toolbar icon holds a visible white symbol on its disc, whatever fonts exist.
TEST(FirstUse, EveryToolbarIconShowsItsSymbol) {
    for (const QString& key : ToolbarImages::keys()) {
        const QImage image = ToolbarImages::icon(key).pixmap(24, 24).toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only opaque, near-white pixels count: alpha, red, green and blue must each
                // exceed 200, so the coloured disc and the transparent corners never count.
                white += c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        // At least 12 such pixels are required; streaming the key names the failing icon.
        EXPECT_GE(white, 12) << key.toStdString();
    }
}

}  // namespace
}  // namespace qv::ui
