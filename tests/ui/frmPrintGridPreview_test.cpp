// The slip print preview driven by clicks and keys, and a game printed to PDF
// through the Qt printer canvas.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "games/game.h"
#include "support/FakeServices.h"
#include "support/ScaleScope.h"
#include "support/TempFolder.h"
#include "ui/kit/TextRoom.h"
#include "ui/printing/PreviewCanvas.h"
#include "ui/printing/QtPrinterCanvas.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmPrintGridPreview.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace qv::ui {
namespace {

// Combination i holds six consecutive numbers from a = 1 + i % 44, so the highest stays at most
// 49; with 20 combinations the first is 1 to 6 and the last 20 to 25, the rows the PDF test reads.
// The second argument, 6a + 15, equals the sum of the six numbers.
void fillCurrentGame(int count) {
    currentGame().clear();
    for (int i = 0; i < count; ++i) {
        const auto a = static_cast<std::int16_t>(1 + i % 44);
        std::array<std::int16_t, 6> n{a, static_cast<std::int16_t>(a + 1), static_cast<std::int16_t>(a + 2),
                                      static_cast<std::int16_t>(a + 3), static_cast<std::int16_t>(a + 4),
                                      static_cast<std::int16_t>(a + 5)};
        currentGame().Add(gameComb::make(n, static_cast<std::int16_t>(6 * a + 15)));
    }
}

// A missing widget fails the test with its name but is still returned as null.
template <typename W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// position is the suffix of the action's object name; the tests use 2 to move a page forward, 3 to
// print, 4 to cancel and 5 for the printer settings.
void clickTool(frmPrintGridPreview& dialog, int position) {
    auto* bar = child<QToolBar>(dialog, "tbarPrint");
    QAction* action = dialog.findChild<QAction*>(QString("tbarPrintButton%1").arg(position));
    // ASSERT in a void helper only returns from the helper, so a missing action skips the click
    // without ending the test.
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

QString statusText(frmPrintGridPreview& dialog) {
    QStringList texts;
    // Every status-bar label joined with " | ", so one comparison checks all panels.
    for (QLabel* panel : child<QStatusBar>(dialog, "StatusBar")->findChildren<QLabel*>()) texts << panel->text();
    return texts.join(" | ");
}

// Pixels of the preview that are neither white nor red: the black marks of the grids.
int markPixels(frmPrintGridPreview& dialog) {
    const QImage& picture = dialog.picGrid().picture();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // A pixel counts only if all three channels are below 100, which leaves out white and
            // red.
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++count;
        }
    return count;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is the test's temporary folder; the game is global, so TearDown
        // empties it again.
        setProgramFolder(folder.path());
        fillCurrentGame(20);
    }
    void TearDown() override { currentGame().clear(); }
    test::TempFolder folder;
    test::FakeServices fakes;
};

TEST_F(PreviewTest, OpensOnTheWholeGameWithTheDefaultBoxes) {
    frmPrintGridPreview dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Prévisualisation de l'impression");
    EXPECT_EQ(child<QLabel>(dialog, "lblBeg")->text(), "1");
    EXPECT_EQ(child<QLabel>(dialog, "lblEnd")->text(), "20");
    // The page figures fit eight combinations to a page: 20 give 3 pages, and page 3 holds 17 to
    // 20.
    EXPECT_EQ(statusText(dialog), "20 combinaisons à imprimer | Grille 1 de 3");
    EXPECT_TRUE(child<QRadioButton>(dialog, "optWedOrSat")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "optPlayJokerNo")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "chkAbon")->isChecked());
    EXPECT_FALSE(child<QWidget>(dialog, "frameAbon")->isEnabled());
    EXPECT_GT(markPixels(dialog), 0);
}

TEST_F(PreviewTest, PagesAndRangeFollowTheToolbarAndTheUpDowns) {
    frmPrintGridPreview dialog;
    dialog.show();
    // The third click finds the preview already on its last page and leaves it there.
    for (int i = 0; i < 3; ++i) clickTool(dialog, 2);
    EXPECT_EQ(dialog.curPrintPage(), 3);
    EXPECT_EQ(statusText(dialog), "20 combinaisons à imprimer | Grille 3 de 3");
    const int marksOnPage3 = markPixels(dialog);  // grids 17 to 20 only

    auto* updnBeg = child<QSpinBox>(dialog, "updnBeg");
    updnBeg->setFocus();
    // Nine steps up take the first grid from 1 to 10, leaving 10 to 20, 11 combinations on 2
    // pages; the current page drops from 3 to 2 to stay in range.
    for (int i = 0; i < 9; ++i) QTest::keyClick(updnBeg, Qt::Key_Up);
    EXPECT_EQ(child<QLabel>(dialog, "lblBeg")->text(), "10");
    EXPECT_EQ(statusText(dialog), "11 combinaisons à imprimer | Grille 2 de 2");
    EXPECT_LT(markPixels(dialog), marksOnPage3);  // grids 18 to 20

    auto* updnEnd = child<QSpinBox>(dialog, "updnEnd");
    updnEnd->setFocus();
    // Fifteen steps down from 20 would reach 5, but the last grid stops at 10, the first one.
    for (int i = 0; i < 15; ++i) QTest::keyClick(updnEnd, Qt::Key_Down);
    EXPECT_EQ(child<QLabel>(dialog, "lblEnd")->text(), "10");  // never below the first grid
    EXPECT_EQ(statusText(dialog), "1 combinaisons à imprimer | Grille 1 de 1");
    // The range now fits one page, so button 1 leaves the preview on page 1.
    clickTool(dialog, 1);
    EXPECT_EQ(dialog.curPrintPage(), 1);
}

TEST_F(PreviewTest, TheUpDownsStandWholeClearOfTheirNeighboursAndTheEdge) {
    frmPrintGridPreview dialog;
    dialog.show();
    // The row keeps as far from the right edge as the toolbar keeps from the left one.
    const int margin = child<QToolBar>(dialog, "tbarPrint")->x();
    ASSERT_GT(margin, 0);
    // The dialog's rect narrowed by the toolbar's margin on both sides; each up-down must lie
    // wholly inside it.
    const QRect room = dialog.rect().adjusted(margin, 0, -margin, 0);
    const std::array<std::array<const char*, 3>, 2> rows = {{{"lblBeg", "updnBeg", "lblEndTitle"},
                                                             {"lblEnd", "updnEnd", nullptr}}};
    // Each up-down must start strictly right of the label before it, and the first row's must also
    // end left of lblEndTitle; the second row has nothing after it, hence the null.
    for (const auto& [before, updn, after] : rows) {
        SCOPED_TRACE(updn);
        const QRect arrows = child<QWidget>(dialog, updn)->geometry();
        EXPECT_TRUE(room.contains(arrows));
        EXPECT_GT(arrows.left(), child<QWidget>(dialog, before)->geometry().right());
        if (after) {
            EXPECT_LT(arrows.right(), child<QWidget>(dialog, after)->geometry().left());
        }
    }
}

// Enlarged, the two grid-number labels may differ in width by a pixel (their edges are
// rounded apart); each holds the eight digits of the largest game whole, and the row
// still keeps its up-downs clear of it.
TEST_F(PreviewTest, BothGridNumbersHoldEightDigitsAtEveryScale) {
    // Fifty-one scales from 100% to 200% in steps of 2%; each dialog is built while its ScaleScope
    // is alive and destroyed before the next.
    for (int percent = 100; percent <= 200; percent += 2) {
        const test::ScaleScope scope(percent / 100.0);
        SCOPED_TRACE(percent);
        frmPrintGridPreview dialog;
        for (const auto& [label, updn] : {std::pair("lblBeg", "updnBeg"), std::pair("lblEnd", "updnEnd")}) {
            auto* shown = child<QLabel>(dialog, label);
            // widthForText gives the width the label needs for that eight-digit text, and the
            // label must be at least that wide.
            EXPECT_GE(shown->width(), widthForText(shown, "13983816")) << label;
            EXPECT_LT(shown->geometry().right(), child<QWidget>(dialog, updn)->x()) << label;
        }
    }
}

TEST_F(PreviewTest, SubscriptionRemembersItsLengthAndPrintReportsTheChoice) {
    frmPrintGridPreview dialog;
    dialog.show();
    auto* chkAbon = child<QCheckBox>(dialog, "chkAbon");
    // The first check picks optWeek1; choosing optWeek2 and unchecking clears all four lengths and
    // sets abon to 0, and checking again brings optWeek2 back.
    QTest::mouseClick(chkAbon, Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optWeek1")->isChecked());  // "3 Semaines" first
    QTest::mouseClick(child<QRadioButton>(dialog, "optWeek2"), Qt::LeftButton);
    EXPECT_FALSE(child<QRadioButton>(dialog, "optWeek1")->isChecked());
    QTest::mouseClick(chkAbon, Qt::LeftButton);
    for (const char* name : {"optWeek0", "optWeek1", "optWeek2", "optWeek3"})
        EXPECT_FALSE(child<QRadioButton>(dialog, name)->isChecked()) << name;
    EXPECT_EQ(dialog.choice().abon, 0);
    QTest::mouseClick(chkAbon, Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(dialog, "optWeek2")->isChecked());

    QTest::mouseClick(child<QRadioButton>(dialog, "optWedAndSat"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(dialog, "optPlayJokerYes"), Qt::LeftButton);
    // Button 3 prints: the tag becomes "1", the preview hides, and choice() reports the range and
    // the boxes picked.
    clickTool(dialog, 3);
    EXPECT_EQ(dialog.tag(), "1");
    EXPECT_FALSE(dialog.isVisible());
    const SlipChoice c = dialog.choice();
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.last, 20);
    EXPECT_TRUE(c.wedAndSat);
    EXPECT_TRUE(c.joker);
    EXPECT_EQ(c.abon, 3);  // "4 Semaines"
}

TEST_F(PreviewTest, PrinterSettingsOpenOverThePreview) {
    // One fake printer so that button 5 runs the printer dialog through the fakes; the preview
    // stays open with tag "0" afterwards.
    fakes.printers.installed = {"pdf"};
    frmPrintGridPreview dialog;
    dialog.show();
    clickTool(dialog, 5);
    EXPECT_EQ(fakes.printers.views.size(), 1u);  // the printer dialog ran
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.tag(), "0");
}

TEST_F(PreviewTest, CancelAndEscapeLeaveTagZero) {
    frmPrintGridPreview first;
    first.show();
    clickTool(first, 4);
    EXPECT_EQ(first.tag(), "0");
    EXPECT_FALSE(first.isVisible());
    frmPrintGridPreview second;
    second.show();
    // A fresh dialog, so its tag owes nothing to the first one's.
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_EQ(second.tag(), "0");
}

// The printers of the test: one, printing to a PDF file.
class PdfPrinters final : public PrinterPrompt {
public:
    explicit PdfPrinters(std::string path) : path_(std::move(path)) {}
    std::vector<std::string> installedPrinters() override { return {"pdf"}; }
    std::string defaultPrinter() override { return "pdf"; }
    // Every canvas opened writes to the same path_, and selectPrinter always declines.
    std::unique_ptr<Canvas> openPrinter(const std::string&) override { return QtPrinterCanvas::forPdfFile(path_); }
    std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView&) override { return std::nullopt; }

private:
    std::string path_;
};

QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Failing to finish within 30 seconds, or a nonzero exit code, gives an empty string, which
    // callers read as no output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const std::string& path) {
    for (const QString& line : tool("pdfinfo", {QString::fromStdString(path)}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(PreviewTest, AGameGoesToPdfAsAListAndOnPlainPaperThroughThePreview) {
    test::initIdentity();
    // Default printer settings, so choices left by earlier tests do not shape these printouts.
    modPrinter::settings() = modPrinter::PrinterSettings{};
    const std::string listPdf = folder.file("list.pdf"), slipsPdf = folder.file("slips.pdf");
    QtSlipPreview preview;
    {
        PdfPrinters printers(listPdf);
        Services s;
        s.printers = &printers;
        s.messages = &fakes.messages;
        ScopedServices scope(s);
        currentGame().PrintGameList();
        modPrinter::releasePrinter();
    }
    {
        PdfPrinters printers(slipsPdf);
        Services s;
        s.printers = &printers;
        s.slipPreview = &preview;
        s.messages = &fakes.messages;
        ScopedServices scope(s);
        // The preview is modal: print from it once it shows.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<frmPrintGridPreview*>(QApplication::activeModalWidget());
            // An ASSERT here leaves only this lambda.
            ASSERT_NE(dialog, nullptr);
            clickTool(*dialog, 3);
        });
        // Blocks in the preview's modal loop, where the single shot clicks button 3 to print.
        currentGame().PrintGameGridCanvas();
        modPrinter::releasePrinter();
    }
    // execute returns a negative value when pdfinfo cannot be started, and the page checks are
    // then skipped rather than failed.
    if (QProcess::execute("pdfinfo", {"-v"}) < 0) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(pdfPages(slipsPdf), 2);  // three slips, two a sheet
    EXPECT_EQ(pdfPages(listPdf), 1);
    // -layout keeps each row on one line, and "-" sends the text to standard output.
    const QString text = tool("pdftotext", {"-layout", QString::fromStdString(listPdf), "-"});
    EXPECT_TRUE(text.contains("001)   01   02   03   04   05   06")) << text.toStdString();
    EXPECT_TRUE(text.contains("020)   20   21   22   23   24   25"));
}

}  // namespace
}  // namespace qv::ui
