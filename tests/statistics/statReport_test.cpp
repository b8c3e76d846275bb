// The statistics text export and printout.
#include "core/platform/cp1252.h"
#include "core/printing/modPrinter.h"
#include "statFixture.h"
#include "statistics/statReport.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

#include <algorithm>

namespace qv {
namespace {

// Installs one printer, "Laser", which is also the default, so that printStat has somewhere to
// print. A test that needs no printer clears the list before printing. TearDown calls
// modPrinter::releasePrinter before the base class clears the draws.
class StatReportTest : public test::StatTest {
protected:
    void SetUp() override {
        StatTest::SetUp();
        fakes.printers.installed = {"Laser"};
        fakes.printers.defaultName = "Laser";
    }
    void TearDown() override {
        modPrinter::releasePrinter();
        StatTest::TearDown();
    }
    // Rebuilds the export lines from the last run. lastRun is dereferenced without a check, so a
    // successful computeStat must come first.
    std::vector<std::string> exported() const { return modStats::exportLines(*modStats::lastRun()); }
    // Meaningful only after printStat has succeeded. The tests that print nothing check that
    // lastCanvas is still null instead.
    test::RecordingCanvas& printed() { return *fakes.printers.lastCanvas; }
    test::TempFolder folder;
};

// The file is filled with longer text first, so a byte-exact match shows that the export replaces
// the whole file rather than writing over its start.
TEST_F(StatReportTest, ExportFileIsByteExact) {
    pick({3});
    ASSERT_TRUE(modStats::computeStat(13, 0, 1, 6, sel));
    const std::string path = folder.file("stat.txt");
    folder.write("stat.txt", "an older, much longer file that the export replaces whole");
    ASSERT_TRUE(modStats::exportStat(path));
    // The expected bytes are CP1252 with CRLF line ends. The two period rows come from number 3
    // being out in draws 1 and 3: one draw missed between them, then three missed after draw 3.
    EXPECT_EQ(folder.read("stat.txt"), test::periodsOfThreeExport());
}

// lines counts the nine opening lines (the column header sits at index 8), the body rows and three
// closing lines: rule, summary, rule. A case with no rows has no closing block, so it has nine
// lines.
struct BodyCase {
    const char* name;
    std::int16_t type, withCompl;
    std::vector<std::int16_t> picks;
    std::string header;
    std::string firstRow;  // the first line after the header
    std::size_t lines;     // the whole export
};

// Names each case by its name in gtest output instead of dumping its fields.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class StatExportBodyTest : public StatReportTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(StatExportBodyTest, LaysOutTheRowsOfTheType) {
    const BodyCase& c = GetParam();
    if (!c.picks.empty()) pick(c.picks);
    ASSERT_TRUE(modStats::computeStat(c.type, c.withCompl, 1, 6, sel));
    const auto lines = exported();
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[8], c.header);
    // Checked only when a body row exists. T5none, whose four picks were never drawn together,
    // stops at the header.
    if (lines.size() > 9) {
        EXPECT_EQ(lines[9], c.firstRow);
    }
}

// T1 gives "01 2" because 1 is out in draws 1 and 2. T2 lists 16 partners of 5 over draws 1, 4, 5
// and 6. T12 lists 1128 = 48·47/2 triplets holding 49, none of them drawn among the six. T17 with
// the complementary has 8 rows, for 0 to 7 even numbers.
INSTANTIATE_TEST_SUITE_P(
    Types, StatExportBodyTest,
    ::testing::Values(BodyCase{"T1", 1, 0, {}, "Numéro Fréquence", "01     2", 9 + 49 + 3},
                      BodyCase{"T2", 2, 0, {5}, "Numéro 01 Numéro 02  Fréquence", "05      01      1", 9 + 16 + 3},
                      BodyCase{"T3", 3, 0, {9, 5}, "Numéro 01 Numéro 02 Numéro 03  Fréquence",
                               "09      05      02      2", 9 + 11 + 3},
                      BodyCase{"T5none", 5, 0, {1, 2, 3, 7}, "Numéro 01 Numéro 02 Numéro 03 Numéro 04 Numéro 05  Fréquence",
                               "", 9},
                      BodyCase{"T6", 6, 0, {}, "Somme   Fréquence", "21     1", 9 + 6 + 3},
                      BodyCase{"T7", 7, 0, {}, "Numéro Dernière Sortie", "01     5", 9 + 49 + 3},
                      BodyCase{"T8", 8, 0, {}, "Numéro Consécutifs", "01     0", 9 + 49 + 3},
                      BodyCase{"T9", 9, 0, {}, "Numéro Max sans sortir", "01     0", 9 + 49 + 3},
                      BodyCase{"T10", 10, 0, {}, "Numéro Max consécutifs", "01     2", 9 + 49 + 3},
                      BodyCase{"T12", 12, 0, {49}, "Numéro 01  Numéro 02  Numéro 03", "01       02       49       ",
                               9 + 1128 + 3},
                      BodyCase{"T17", 17, 1, {}, "Nombre de numéros pairs   Fréquence",
                               "0                       0", 9 + 8 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatReportTest, SummariesFormatTheirNumbersAsTheTypeSays) {
    // 12 and 30 share the top count: the later number is named, with two digits.
    test::fillDrawDB({{12, 30, 1, 2, 3, 4, 40}, {12, 30, 5, 6, 7, 8, 41}});
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 2, sel));
    // 12 and 30 are each out twice, and the tie names the higher number.
    EXPECT_EQ(exported().at(9 + 49 + 1), "Numéro le plus sorti: 30 (2 fois)");
    ASSERT_TRUE(modStats::computeStat(7, 0, 1, 2, sel));
    // Numbers 1 to 4 were last out in draw 1, two draws back counting the end draw. The tie again
    // names the highest, and this type prints it without a leading zero.
    EXPECT_EQ(exported().at(9 + 49 + 1), "Numéro le plus en retard: 4 (2 tirages)");
    ASSERT_TRUE(modStats::computeStat(1, 0, 2, 2, sel));
    // Over draw 2 alone, six numbers tie at one each, and the highest of them, 30, is named. The
    // same holds over draw 1 below.
    EXPECT_EQ(exported().at(9 + 49 + 1), "Numéro le plus sorti: 30 (1 fois)");
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 1, sel));
    EXPECT_EQ(exported().at(9 + 49 + 1), "Numéro le plus sorti: 30 (1 fois)");
}

TEST_F(StatReportTest, ReportOfDrawsDeletedSinceKeepsTheirPositions) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 2, 6, sel));
    // The run keeps positions 2 to 6. After the database shrinks to three draws, the range line
    // still names draw 6, with empty brackets where its date would be.
    test::fillDrawDB({test::kSixDraws[0], test::kSixDraws[1], test::kSixDraws[2]});
    EXPECT_EQ(exported().at(6), "Analyse réalisée pour du tirage N° 2 (09/01/2008 - 1)  au tirage N° 6 () ");
}

struct WrapCase {
    std::string text;
    std::vector<std::string> lines;
};

TEST(StatReportWrap, BreaksAfterTheWordCrossingTheEightiethCharacter) {
    // 78 two-byte UTF-8 letters: more than 80 bytes but only 78 characters.
    const std::string e78 = [] {
        std::string s;
        for (int i = 0; i < 78; ++i) s += "é";
        return s;
    }();
    const std::string x80(80, 'x');
    // The line ends at the first space at or beyond character 81. With 79 x's plus " yz", the
    // space at 80 is passed, so "yz" stays on the first line. With 80 x's plus " y", the space at
    // 81 ends the line. A single 85-character word is never split, and spaces around the ends and
    // the break disappear.
    const std::vector<WrapCase> cases = {
        {"court", {"court"}},
        {x80, {x80}},
        {x80 + " y", {x80, "y"}},
        {std::string(79, 'x') + " yz suite fin", {std::string(79, 'x') + " yz", "suite fin"}},
        {std::string(85, 'x'), {std::string(85, 'x')}},
        // Characters, not bytes: 78 two-byte letters still leave the break after "ab".
        {e78 + " ab cd", {e78 + " ab", "cd"}},
        {"  " + x80 + "   y  ", {x80, "y"}},
    };
    // Streams the input text on failure so the failing case is visible.
    for (const auto& c : cases) EXPECT_EQ(modStats::wrapDescription(c.text), c.lines) << c.text;
}

TEST_F(StatReportTest, PrintoutLaysOutColumnsUnderTheHeading) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    // Prints the last run: the frequency over draws 1 to 6.
    ASSERT_TRUE(modStats::printStat());
    auto& canvas = printed();
    EXPECT_EQ(canvas.documents, 1);
    const auto& l = canvas.lines;
    const std::string rule(120, '-');
    ASSERT_GE(l.size(), 20u);
    EXPECT_EQ(l[0], std::string(40, '*'));
    EXPECT_EQ(l[4], "Fréquence de sortie d'un numéro (Sans complémentaire)");
    // The print date is today's date, so the expected line is built from oledate::today rather
    // than fixed.
    EXPECT_EQ(l[5], "(Statistique imprimée le " + oledate::formatDdMmYyyy(oledate::today()) + ")");
    EXPECT_EQ(l[6], "");
    EXPECT_EQ(l[7], "Calcule le nombre de sorties de chacun des numéros sur la plage de tirages sélectionnés");
    EXPECT_EQ(l[8], "(Ce calcul ne tient pas compte du numéro complémentaire)");
    // The range line is taken from buildStatReport, so the printout and the report must agree on
    // it.
    EXPECT_EQ(std::vector<std::string>(l.begin() + 9, l.begin() + 15),
              (std::vector<std::string>{"", rule, modStats::buildStatReport(*modStats::lastRun()).rangeLine, rule, "",
                                        "Numéro Fréquence"}));
    // Row of number 2: its count printed at the width of "Numéro ", on the same height.
    EXPECT_EQ(l[17], "02");
    // Each cell is its own text operation and is recorded as its own line: l[15] and l[16] are
    // number 1 and its count 2, and l[17] and l[18] are number 2 and its 5.
    EXPECT_EQ(l[18], "5");
    const auto texts = canvas.all("text");
    // Returns the values (x, then y) of the first text operation with exactly that text, or an
    // empty vector when there is none.
    auto at = [&](const std::string& s) {
        for (const auto& op : texts)
            if (op.text == s) return op.values;
        return std::vector<double>{};
    };
    const auto number = at("02"), count = at("5");
    ASSERT_EQ(number.size(), 2u);
    ASSERT_EQ(count.size(), 2u);
    EXPECT_DOUBLE_EQ(number[0], 0);
    // The count column starts at the width of "Numéro ", the first column of the header.
    EXPECT_DOUBLE_EQ(count[0], canvas.textWidth("Numéro "));
    EXPECT_DOUBLE_EQ(count[1], number[1]);
    // The closing has a blank line before a 120-dash rule, twice the width of the export's 60.
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
              (std::vector<std::string>{"", rule, "Numéro le plus sorti: 02 (5 fois)", rule}));
    // The 49 rows run onto a second page; each row's two cells stay together on one line.
    const auto header = std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "Numéro Fréquence"; });
    // The header must be followed by 98 operations, one number cell and one count cell for each
    // row.
    ASSERT_GE(texts.end() - header, 1 + 2 * 49);
    for (int row = 0; row < 49; ++row) {
        // Row k has its number at offset 1 + 2k and its count at 2 + 2k. Numbers 1 to 9 are padded
        // to two digits.
        const auto& cell = header[1 + 2 * row];
        const auto& value = header[2 + 2 * row];
        EXPECT_EQ(cell.text, (row < 9 ? "0" : "") + std::to_string(row + 1));
        EXPECT_EQ(value.page, cell.page) << row;
        EXPECT_DOUBLE_EQ(value.values[1], cell.values[1]) << row;
    }
    // 97 = 1 + 2·48 is the cell of number 49, which already falls on the second page.
    EXPECT_EQ(header[97].page, 2);
}

TEST_F(StatReportTest, PrintoutOfPartnersPlacesEachCellUnderItsHeader) {
    // 9 then 5 are picked. The third number out most often with both is 2, twice (draws 5 and 6).
    pick({9, 5});
    ASSERT_TRUE(modStats::computeStat(3, 0, 1, 6, sel));
    ASSERT_TRUE(modStats::printStat());
    auto& canvas = printed();
    const auto texts = canvas.all("text");
    const auto header = std::find_if(texts.begin(), texts.end(), [](const auto& op) {
        return op.text == "Numéro 01 Numéro 02 Numéro 03  Fréquence";
    });
    ASSERT_GE(texts.end() - header, 5);
    const double cell = canvas.textWidth("Numéro 01 ");
    const std::vector<std::string> row = {"09", "05", "02", "2"};
    for (std::size_t k = 0; k < row.size(); ++k) {
        EXPECT_EQ(header[static_cast<std::ptrdiff_t>(k + 1)].text, row[k]);
        // Cell k starts k column widths from the left. The width is measured on "Numéro 01 ",
        // including its trailing space.
        EXPECT_DOUBLE_EQ(header[static_cast<std::ptrdiff_t>(k + 1)].values[0], cell * static_cast<double>(k));
    }
}

TEST_F(StatReportTest, PrintoutOfPeriodsHasNoBlankBeforeItsClosing) {
    pick({3});
    ASSERT_TRUE(modStats::computeStat(13, 0, 1, 6, sel));
    ASSERT_TRUE(modStats::printStat());
    const auto& l = printed().lines;
    // Unlike the frequency printout, the rule follows the last period row directly.
    EXPECT_EQ(std::vector<std::string>(l.end() - 6, l.end()),
              (std::vector<std::string>{"Période  Nombre d'absences", "1        1", "2        3", std::string(120, '-'),
                                        "Absence maxi pour le numéro 3: 3 tirages", std::string(120, '-')}));
}

TEST_F(StatReportTest, PrintoutDescribesItsComputationWhateverTheSelectorHoldsSince) {
    pick({5});
    ASSERT_TRUE(modStats::computeStat(2, 0, 1, 6, sel));
    // Another command then asks other numbers through the same selector.
    sel.setSelect(2, 2);
    pick({7, 8});
    // selectNbr consumes the queued 7 and 8, so the selector now holds 7 where the computation
    // used 5.
    sel.selectNbr();
    ASSERT_EQ(sel.selectedNbr(1), 7);
    ASSERT_TRUE(modStats::printStat());
    const auto& l = printed().lines;
    EXPECT_EQ(l[4], "Fréquence de sortie d'un couple (Sans complémentaire)");
    // The summary still comes from the last run: the couple 5 - 9, out three times.
    EXPECT_EQ(l.end()[-2], "Couple le plus sorti: 05 - 09 (3 fois)");
    EXPECT_TRUE(fakes.messages.shown.empty());  // no error 4301 for the chosen numbers
}

TEST_F(StatReportTest, NothingPrintsAfterACancelledNumberChoice) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    cancelPick();
    // The cancelled pick makes computeStat fail and drops the last run, so printing and exporting
    // below refuse even though type 1 had succeeded. No box is shown for a cancel.
    EXPECT_FALSE(modStats::computeStat(3, 0, 1, 6, sel));
    EXPECT_FALSE(modStats::printStat());
    EXPECT_FALSE(modStats::exportStat(folder.file("stale.txt")));
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);
    EXPECT_FALSE(files::exists(folder.file("stale.txt")));
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(StatReportTest, NothingPrintsWithoutAComputationOrAPrinter) {
    // With no printer installed, printStat shows one box, error 2301, and creates no canvas even
    // though a computation exists.
    fakes.printers.installed.clear();
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    EXPECT_FALSE(modStats::printStat());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 2301");
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);
}

TEST_F(StatReportTest, ExportCommandComputesThenWritesTheChosenFile) {
    // The queued answer is the path the fake save dialog returns.
    fakes.fileDialogs.answers.push_back(folder.file("freq.txt"));
    pick({5});
    ASSERT_TRUE(modStats::exportStatFile(2, 0, 1, 6, sel));
    const std::string text = folder.read("freq.txt");
    EXPECT_NE(text.find("Couple le plus sorti: 05 - 09 (3 fois)\r\n"), std::string::npos);
    // folders records each opening of the save dialog: exactly one here.
    EXPECT_EQ(fakes.fileDialogs.folders.size(), 1u);
}

TEST_F(StatReportTest, CancelledChoiceInTheExportCommandWritesNoFile) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    fakes.fileDialogs.answers.push_back(folder.file("stale.txt"));
    cancelPick();
    // The pick is cancelled before the save step, so the queued file answer is never used.
    EXPECT_FALSE(modStats::exportStatFile(2, 0, 1, 6, sel));
    EXPECT_TRUE(fakes.fileDialogs.folders.empty());  // the save dialog never opened
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_FALSE(files::exists(folder.file("stale.txt")));
}

TEST_F(StatReportTest, ExportCancelledAtTheSaveDialogKeepsTheNewResults) {
    // With no answer queued for the save dialog, the command returns false there, yet the type-17
    // results stay. result(4) is 5 because entry i counts draws with i − 1 even numbers, and five
    // of the six draws hold three.
    EXPECT_FALSE(modStats::exportStatFile(17, 0, 1, 6, sel));
    EXPECT_EQ(modStats::lastRun()->typeCode, 17);
    EXPECT_EQ(result(4), 5);
}

TEST_F(StatReportTest, ExportToAnUnwritablePlaceSaysSo) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    // The folder does not exist, so the write fails with one box whose title contains "Erreur
    // système".
    EXPECT_FALSE(modStats::exportStat(folder.file("no-such-folder/stat.txt")));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_NE(fakes.messages.shown[0].title.find("Erreur système"), std::string::npos);
}

}  // namespace
}  // namespace qv
