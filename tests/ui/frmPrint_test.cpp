// The printer selection dialog, driven by clicks and keys.
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>

namespace qv::ui {
namespace {

template <typename W>
W* child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Unless given, the offsets are 0 and the direction 2.
PrinterSettingsView view(std::vector<std::string> printers, std::string current, float x = 0, float y = 0,
                         std::int16_t direction = 2) {
    PrinterSettingsView v;
    v.printers = std::move(printers);
    v.currentPrinter = std::move(current);
    v.offsetX = x;
    v.offsetY = y;
    v.direction = direction;
    return v;
}

class FrmPrintTest : public ::testing::Test {
protected:
    test::FakeServices fakes;
};

TEST_F(FrmPrintTest, LoadingShowsTheSettings) {
    struct Case {
        std::string current;
        int selected;
    };
    // " pdf " selects "PDF" at index 1: the match ignores the spaces and case and takes the first
    // hit, ahead of "pdf" at 2; "laser" finds "Laser", while "other" and an empty name fall back
    // to the first printer.
    for (const Case& c : {Case{" pdf ", 1}, Case{"laser", 0}, Case{"other", 0}, Case{"", 0}}) {
        frmPrint dialog(view({"Laser", "PDF", "pdf"}, c.current, 0.5f, -2, 3));
        EXPECT_EQ(dialog.objectName(), "frmPrint");
        EXPECT_EQ(dialog.windowTitle(), "Sélection de l'imprimante");
        auto* cmbPrinter = child<QComboBox>(dialog, "cmbPrinter");
        ASSERT_EQ(cmbPrinter->count(), 3);
        EXPECT_EQ(cmbPrinter->itemText(1), "PDF");
        EXPECT_EQ(cmbPrinter->currentIndex(), c.selected) << c.current;
        EXPECT_FALSE(cmbPrinter->isEditable());
        // 0.5 is shown without its leading zero.
        EXPECT_EQ(child<QLineEdit>(dialog, "txtOffsetX")->text(), ".5");
        EXPECT_EQ(child<QLineEdit>(dialog, "txtOffsetY")->text(), "-2");
        EXPECT_TRUE(child<QRadioButton>(dialog, "optPrintDir3")->isChecked());
        EXPECT_TRUE(child<QPushButton>(dialog, "cmdOK")->isEnabled());
    }
    // None of these loads records a message.
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(FrmPrintTest, OkStoresWhatTheUserChose) {
    struct Case {
        const char* typedX;
        const char* typedY;
        float x, y;
    };
    // "abc" reads as 0; "2,5" stops at the comma and gives 2; " -1.25mm" skips the leading space
    // and ignores the unit; 1e39 and -1e39 lie beyond float and come back as the largest float of
    // their sign.
    for (const Case& c : {Case{"2.5", "abc", 2.5f, 0}, Case{"2,5", " -1.25mm", 2, -1.25f},
                          Case{"1e39", "-1e39", std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}}) {
        frmPrint dialog(view({"Laser", "pdf"}, "Laser", 1, 1, 2));
        dialog.show();
        auto* txtOffsetX = child<QLineEdit>(dialog, "txtOffsetX");
        auto* txtOffsetY = child<QLineEdit>(dialog, "txtOffsetY");
        txtOffsetX->clear();
        QTest::keyClicks(txtOffsetX, c.typedX);
        txtOffsetY->clear();
        QTest::keyClicks(txtOffsetY, c.typedY);
        QTest::mouseClick(child<QRadioButton>(dialog, "optPrintDir0"), Qt::LeftButton);
        auto* cmbPrinter = child<QComboBox>(dialog, "cmbPrinter");
        cmbPrinter->setFocus();
        // Down moves the list from Laser, index 0, to pdf, index 1.
        QTest::keyClick(cmbPrinter, Qt::Key_Down);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);

        EXPECT_EQ(dialog.tag(), "1");
        EXPECT_FALSE(dialog.isVisible());
        const PrinterChoice choice = dialog.choice();
        EXPECT_EQ(choice.printerIndex, 1);
        EXPECT_FLOAT_EQ(choice.offsetX, c.x) << c.typedX;
        EXPECT_FLOAT_EQ(choice.offsetY, c.y) << c.typedY;
        EXPECT_EQ(choice.direction, 0);
    }
}

TEST_F(FrmPrintTest, AnnulerEscapeAndClosingCancel) {
    const std::vector<std::function<void(frmPrint&)>> ways{
        [](frmPrint& d) { QTest::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); },
        [](frmPrint& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmPrint& d) { d.close(); },
    };
    for (const auto& cancel : ways) {
        frmPrint dialog(view({"Laser"}, "Laser"));
        dialog.show();
        cancel(dialog);
        EXPECT_EQ(dialog.tag(), "0");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(FrmPrintTest, WithoutPrintersOnlyAnnulerWorks) {
    // The empty list is reported as error 901 while the dialog is being built, before it is shown.
    frmPrint dialog(view({}, "pdf"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Aucune imprimante est installée sur votre ordinateur!!!");
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 901");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    dialog.show();
    auto* cmdOK = child<QPushButton>(dialog, "cmdOK");
    EXPECT_FALSE(cmdOK->isEnabled());
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // OK is disabled and Return does not reach it, so the dialog neither accepts nor cancels and
    // the tag stays empty; Escape still cancels.
    EXPECT_EQ(dialog.tag(), "");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.tag(), "0");
}

// The printer list of the tests with the program's real dialog.
class ListedPrinters final : public PrinterPrompt {
public:
    // A fixed two-printer list with QtPrinters for opening and choosing, so the program's own
    // dialog runs on known printers.
    std::vector<std::string> installedPrinters() override { return {"Laser", "pdf"}; }
    std::string defaultPrinter() override { return "pdf"; }
    std::unique_ptr<Canvas> openPrinter(const std::string& name) override { return qt.openPrinter(name); }
    std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView& current) override {
        return qt.selectPrinter(current);
    }
    QtPrinters qt;
};

// Runs `act` on the modal dialog once it is open.
void whenModal(std::function<void(QWidget&)> act) {
    // A zero-delay shot fires once an event loop runs, which is the modal loop of the dialog
    // opened by the call that follows.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // An ASSERT here ends only the lambda.
        ASSERT_NE(modal, nullptr);
        act(*modal);
    });
}

TEST_F(FrmPrintTest, IsThePrintingServicesDialog) {
    {
        // Constructing QtServices makes its own printers what printerPrompt() returns; both keep
        // and installed end with this block.
        ScopedServices keep(installedServices());
        QtServices installed;
        EXPECT_EQ(&printerPrompt(), &installed.printers);
    }
    test::TempFolder folder;
    // The temporary program folder is where the settings file read at the end is written.
    setProgramFolder(folder.path());
    ListedPrinters printers;
    Services services = installedServices();
    services.printers = &printers;
    ScopedServices scope(services);
    // After this the dialog opens on "pdf", this prompt's default printer, as the second script
    // checks.
    modPrinter::initPrinter();

    // The direction is changed but the dialog is escaped: selectPrinter returns false and the
    // stored direction stays 2.
    whenModal([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmPrint");
        QTest::mouseClick(child<QRadioButton>(dialog, "optPrintDir1"), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(modPrinter::selectPrinter());
    EXPECT_EQ(modPrinter::settings().printDirection, 2);

    // Up moves from pdf to Laser; with direction 1 and OK, both are stored and written out.
    whenModal([](QWidget& dialog) {
        auto* cmbPrinter = child<QComboBox>(dialog, "cmbPrinter");
        EXPECT_EQ(cmbPrinter->currentText(), "pdf");
        cmbPrinter->setFocus();
        QTest::keyClick(cmbPrinter, Qt::Key_Up);
        QTest::mouseClick(child<QRadioButton>(dialog, "optPrintDir1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(modPrinter::selectPrinter());
    EXPECT_EQ(modPrinter::settings().currentPrinter, "Laser");
    EXPECT_EQ(modPrinter::settings().printDirection, 1);
    // Lines end in CRLF, and direction 1 is written as a word, not a number.
    EXPECT_EQ(folder.read("quorvante.ini"), "[impression]\r\nimprimante=Laser\r\noffset_X=0\r\noffset_Y=0\r\nDirection=DROITE\r\n");
    modPrinter::releasePrinter();
}

}  // namespace
}  // namespace qv::ui
