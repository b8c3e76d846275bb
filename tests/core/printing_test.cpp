// The printing settings, the printer check and dialog, the list heading and the
// calibration page, on fake printers and a recording canvas.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "support/FakeServices.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::RecordingCanvas;

// Each test gets its own temporary folder as the program folder, so quorvante.ini is read and
// written there, and two fake printers. TearDown calls modPrinter::releasePrinter after every
// test, whether it passed or failed.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        // Index 0 is "Laser", the printer the queued dialog answer in the dialog test picks. The
        // default "pdf" is what is chosen when the ini names no installed printer.
        fakes.printers.installed = {"Laser", "pdf"};
        fakes.printers.defaultName = "pdf";
    }
    void TearDown() override { modPrinter::releasePrinter(); }

    void writeIni(const std::string& text) { folder.write("quorvante.ini", text); }
    std::string ini() const { return folder.read("quorvante.ini"); }
    // This dereferences the fake's last canvas, so call it only after something has printed.
    RecordingCanvas& printed() { return *fakes.printers.lastCanvas; }

    test::TempFolder folder;
    test::FakeServices fakes;
};

// The expected direction codes, as the cases show, are gauche 0, droite 1, haut 2 and bas 3. error
// is the refused value, upper-cased, as the message quotes it.
struct SettingsCase {
    std::string section;  // body of [impression]; "-" for no file at all
    float offsetX, offsetY;
    int direction;
    std::string error;  // expected 2302 text, "" for none
};

// This lets gtest name a failing case by its section text.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << '"' << c.section << '"'; }

class PrintingSettingsTest : public PrintingTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(PrintingSettingsTest, ReadsSectionImpression) {
    const SettingsCase& c = GetParam();
    // A Direction=GAUCHE under another section comes first. If it leaked into [impression], the
    // expected 2 for a missing key would read as 0.
    if (c.section != "-") writeIni("[autre]\r\nDirection=GAUCHE\r\n[impression]\r\n" + c.section);
    // The settings outlive a test, so this reset shows that initPrinter itself sets the default
    // direction 2 when no key gives one.
    modPrinter::settings().printDirection = 0;
    modPrinter::initPrinter();

    const auto& s = modPrinter::settings();
    EXPECT_FLOAT_EQ(s.printOffsetX, c.offsetX);
    EXPECT_FLOAT_EQ(s.printOffsetY, c.offsetY);
    EXPECT_EQ(s.printDirection, c.direction);
    // The slips do not come from the ini and are the same in every case. They are the frame
    // origins that the calibration page draws.
    EXPECT_EQ(s.canvasSlipX, (std::array<float, 2>{25, 25}));
    EXPECT_EQ(s.canvasSlipY, (std::array<float, 2>{20, 150}));
    if (c.error.empty()) {
        EXPECT_TRUE(fakes.messages.shown.empty());
    } else {
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, "Erreur de syntaxe dans le fichier quorvante.ini:\r\n" + c.error +
                                                    " valeur innatendue!!!");
        EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 2302");
        EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingSettingsTest,
    ::testing::Values(SettingsCase{"-", 0, 0, 2, ""}, SettingsCase{"", 0, 0, 2, ""},
                      SettingsCase{"Direction=bas\r\n", 0, 0, 3, ""},
                      SettingsCase{"Direction=  Bas  \r\n", 0, 0, 3, ""},
                      SettingsCase{"direction=gauche\r\n", 0, 0, 0, ""},
                      SettingsCase{"Direction=Droite\r\n", 0, 0, 1, ""},
                      SettingsCase{"Direction=HAUT\r\n", 0, 0, 2, ""},
                      SettingsCase{"Direction=haut2\r\n", 0, 0, 2, "HAUT2"},
                      SettingsCase{"offset_X=12.5mm\r\noffset_Y=-.5\r\n", 12.5f, -0.5f, 2, ""},
                      SettingsCase{"offset_X=abc\r\noffset_Y= 3\r\n", 0, 3, 2, ""},
                      SettingsCase{"offset_X=1e50\r\noffset_Y=-1e300\r\n", std::numeric_limits<float>::max(),
                                   -std::numeric_limits<float>::max(), 2, ""}));

// An empty value is refused, unlike a missing key, which takes the default without a message.
TEST_F(PrintingTest, AnEmptyDirectionIsAnError) {
    writeIni("[impression]\r\nDirection=\r\n");
    modPrinter::initPrinter();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 2302");
}

TEST_F(PrintingTest, ChoosesTheNamedPrinterIgnoringCaseAndBlanks) {
    struct Case {
        std::string wanted;
        std::string chosen;
    };
    // The cases run in turn on the same settings, so each one also shows that a new initPrinter
    // replaces the previous choice. Blanks and case are ignored: "  LASER " picks "Laser". An
    // unknown or empty name falls back to the default "pdf" without a message.
    for (const Case& c : {Case{"  LASER ", "Laser"}, Case{"pdf", "pdf"}, Case{"other", "pdf"}, Case{"", "pdf"}}) {
        writeIni("[impression]\r\nimprimante=" + c.wanted + "\r\n");
        modPrinter::initPrinter();
        EXPECT_EQ(modPrinter::settings().currentPrinter, c.chosen) << c.wanted;
        // Printer() opens the chosen printer, and the fake records each name opened, so back() is
        // the one just opened.
        modPrinter::Printer();
        EXPECT_EQ(fakes.printers.opened.back(), c.chosen);
    }
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(PrintingTest, AcceptedDialogMakesTheChoiceCurrentAndWritesTheSection) {
    writeIni("[impression]\r\noffset_X=1.5\r\nDirection=droite\r\n");
    modPrinter::initPrinter();
    // The fake dialog returns this queued answer. It picks printer index 0 ("Laser"), offsets 2.5
    // and -0.5, and direction 3 (bas).
    fakes.printers.answers.push_back(PrinterChoice{0, 2.5f, -0.5f, 3});

    EXPECT_TRUE(modPrinter::selectPrinter());

    // The dialog is shown the values from before the change: offset 1.5, direction 1 from
    // "droite", and the default "pdf" because the ini names no printer.
    ASSERT_EQ(fakes.printers.views.size(), 1u);
    const PrinterSettingsView& shown = fakes.printers.views[0];
    EXPECT_FLOAT_EQ(shown.offsetX, 1.5f);
    EXPECT_EQ(shown.direction, 1);
    EXPECT_EQ(shown.currentPrinter, "pdf");
    EXPECT_EQ(shown.printers, fakes.printers.installed);
    const auto& s = modPrinter::settings();
    EXPECT_EQ(s.currentPrinter, "Laser");
    EXPECT_FLOAT_EQ(s.printOffsetX, 2.5f);
    EXPECT_FLOAT_EQ(s.printOffsetY, -0.5f);
    EXPECT_EQ(s.printDirection, 3);
    // Keys already present are rewritten in place, and new keys are added at the end of the
    // section. The direction is stored as its word, and the number drops its leading zero: -0.5 is
    // stored as "-.5".
    EXPECT_EQ(ini(), "[impression]\r\noffset_X=2.5\r\nDirection=BAS\r\nimprimante=Laser\r\noffset_Y=-.5\r\n");

    // s refers to the live settings, so it shows the values read back.
    modPrinter::initPrinter();  // the next start reads the same settings back
    EXPECT_EQ(s.currentPrinter, "Laser");
    EXPECT_FLOAT_EQ(s.printOffsetY, -0.5f);
    EXPECT_EQ(s.printDirection, 3);
}

TEST_F(PrintingTest, CancelledDialogChangesNothing) {
    writeIni("[impression]\r\nimprimante=Laser\r\noffset_X=4\r\nDirection=gauche\r\n");
    modPrinter::initPrinter();
    const std::string before = ini();

    // No answer is queued this time, and selectPrinter returns false.
    EXPECT_FALSE(modPrinter::selectPrinter());

    EXPECT_EQ(ini(), before);
    EXPECT_EQ(modPrinter::settings().currentPrinter, "Laser");
    EXPECT_FLOAT_EQ(modPrinter::settings().printOffsetX, 4);
    EXPECT_EQ(modPrinter::settings().printDirection, 0);
}

TEST_F(PrintingTest, MissingPrinterShowsError2301) {
    EXPECT_FALSE(modPrinter::isPrinterMissing());
    EXPECT_TRUE(fakes.messages.shown.empty());

    fakes.printers.installed.clear();
    // Once no printer is installed, the same call shows error 2301 with a single Ok button.
    EXPECT_TRUE(modPrinter::isPrinterMissing());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Impossible d'imprimer, aucune imprimante est installée sur votre ordinateur!\r\n"
              "ou l'imprimante est mal configurée.");
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 2301");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(fakes.messages.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(PrintingTest, PageHeadingCentresTheFullName) {
    struct Case {
        std::string fullName;
        std::size_t blanks;
    };
    const std::string rule(40, '*');
    const std::string saved = curAppInfo().fullName;
    // The blanks are half the space the name leaves under the 40-star rule, rounded down.
    // "Quorvante version 4.0.3" has 23 characters, and (40 - 23) / 2 = 8. A name of 39 characters
    // gets none, and so does a name as long as the rule or longer.
    for (const Case& c : {Case{"Quorvante version 4.0.3", 8}, Case{"Quorvante 4.0.3 é", 11},
                          Case{std::string(39, 'n'), 0}, Case{std::string(40, 'n'), 0},
                          Case{std::string(45, 'n'), 0}}) {
        curAppInfo().fullName = c.fullName;
        modPrinter::initPrinter();
        // A different font is set first, so the checks below show that printHeader leaves Arial 10
        // regular, whatever font was set before.
        modPrinter::Printer().setFont(CanvasFont{"Courier", 14, true});
        modPrinter::printHeader();
        RecordingCanvas& canvas = printed();
        EXPECT_EQ(canvas.lines, (std::vector<std::string>{rule, std::string(c.blanks, ' ') + c.fullName, rule, ""}))
            << c.fullName;
        EXPECT_EQ(canvas.font().name, "Arial");
        EXPECT_EQ(canvas.font().size, 10);
        EXPECT_FALSE(canvas.font().bold);
        EXPECT_EQ(canvas.all("endDocument").size(), 0u);  // the list goes on below the heading
    }
    curAppInfo().fullName = saved;
}

TEST_F(PrintingTest, CalibrationPageFramesBothSlips) {
    modPrinter::initPrinter();
    modPrinter::printCanvas();
    RecordingCanvas& canvas = printed();

    // "Haut de la grille ici" is 21 characters: 42 mm wide and 5 mm high in Arial 10.
    const auto texts = canvas.all("text");
    ASSERT_EQ(texts.size(), 2u);
    const auto frames = canvas.all("rectangle");
    ASSERT_EQ(frames.size(), 2u);
    // Each label is centred in its frame and placed 10 mm below the frame's top. The frame is 160
    // mm wide, so 25 + (160 - 42) / 2 = 84, and the tops 20 and 150 give 30 and 160.
    const std::vector<std::vector<double>> textAt{{84, 30}, {84, 160}};
    // Each frame starts at its slip origin and is 160 mm wide and 120 mm high.
    const std::vector<std::vector<double>> frameAt{{25, 20, 185, 140}, {25, 150, 185, 270}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i].text, "Haut de la grille ici");
        EXPECT_EQ(texts[i].values, textAt[i]);
        EXPECT_EQ(frames[i].values, frameAt[i]);
        // The line width is two dots at 600 dpi, given in millimetres.
        EXPECT_DOUBLE_EQ(frames[i].lineWidthMm, 2 * 25.4 / 600);
        EXPECT_EQ(frames[i].red + frames[i].green + frames[i].blue, 0);
    }
    // Unlike the list heading, the calibration page ends its document.
    EXPECT_EQ(canvas.ops.back().kind, "endDocument");
    EXPECT_EQ(canvas.documents, 1);
    EXPECT_EQ(canvas.pages, 1);
}

TEST_F(PrintingTest, CalibrationPageNeedsAPrinter) {
    // The settings are read while printers are still installed. The check then finds none, so no
    // printer is opened and error 2301 is shown.
    modPrinter::initPrinter();
    fakes.printers.installed.clear();
    modPrinter::printCanvas();
    EXPECT_TRUE(fakes.printers.opened.empty());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 2301");
}

}  // namespace
}  // namespace qv
