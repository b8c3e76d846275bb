// Import of the operator's results file into the draw database.
#include "drawFixtures.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {
namespace {

// Newest first, as the operator publishes them.
const std::vector<Draw> kResults = {
    {2008, 10, 25, 2, {12, 7, 33, 41, 2, 28, 19}},
    {2008, 10, 25, 1, {45, 3, 17, 9, 30, 22, 1}},
    {2008, 10, 22, 1, {1, 2, 3, 4, 5, 6, 7}},
    {2008, 10, 18, 2, {49, 48, 47, 46, 45, 44, 43}},
};

// Every test starts with the identity set and a database pointed at its own temporary folder and
// loaded from it, before any import.
class DrawImport : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
        db.load();
    }
    // Writes the content as resultats.csv, queues that path as the dialog's answer, and runs the
    // import, which reads that file.
    bool import(const std::string& content) {
        services.fileDialogs.answers.push_back(folder.write("resultats.csv", content));
        return db.ImportFdjFile();
    }
    // The held draws as export lines: the heading at index 0, then one line per draw, so index 1
    // is the first draw.
    std::vector<std::string> held() const { return db.exportLines(); }

    TempFolder folder;
    FakeServices services;
    dbCombs db;
};

TEST_F(DrawImport, ReadsTheOperatorsFileOldestFirst) {
    // The same four draws are imported with CRLF, LF and CR line endings, and each ending must
    // give the same result.
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        // Clearing first means each pass is checked on its own import, not on draws kept from the
        // pass before.
        db.clear();
        ASSERT_TRUE(import(resultsFile(kResults, eol)));
        // The file lists the newest draw first; the database holds the oldest first, and draw 1
        // comes before draw 2 on the same day.
        EXPECT_EQ(held(), (std::vector<std::string>{"Date;Tirage;N1;N2;N3;N4;N5;N6;Complémentaire",
                                                    "18/10/2008;2;49;48;47;46;45;44;43",
                                                    "22/10/2008;1;1;2;3;4;5;6;7",
                                                    "25/10/2008;1;45;3;17;9;30;22;1",
                                                    "25/10/2008;2;12;7;33;41;2;28;19"}));
        // Item 4 is draw 2 of 25/10: 12+7+33+41+2+28 = 123, and adding the complementary number 19
        // gives 142.
        EXPECT_EQ(db.Item(4).comb().sum, 123);
        EXPECT_EQ(db.Item(4).comb().sumtot, 142);
    }
    // A second database loaded from the same folder sees the same lines, so the import was also
    // written to tirages.dbl.
    dbCombs fromFile;
    pointAt(fromFile, folder);
    fromFile.load();
    EXPECT_EQ(fromFile.exportLines(), held());
    // There is one progress caption for each of the three imports, and openNow at 0 shows that
    // every progress window was closed again.
    EXPECT_EQ(services.progress.captions, std::vector<std::string>(3, "Importation de combinaisons"));
    EXPECT_EQ(services.progress.openNow, 0);
}

TEST_F(DrawImport, HeaderNamesMayComeInAnyOrderCaseAndSpacing) {
    // The heading has leading bytes, stray spaces and mixed case, and its columns come in reverse
    // order, so the values in the row are read by name: date 20040103, complementary 7, then
    // boule6 45 down to boule1 5, and draw 1.
    const std::string file =
        "\xEF\xBB\xBF date_de_tirage ;Boule_Complementaire;boule6;BOULE5;BOULE4;BOULE3;BOULE2;BOULE1; 1er_ou_2eme_tirage\n"
        "20040103;7;45;41;34;23;12;5;1\n";
    ASSERT_TRUE(import(file));
    EXPECT_EQ(held().back(), "03/01/2004;1;5;12;23;34;41;45;7");
}

TEST_F(DrawImport, ImportingTheSameFileTwiceKeepsEachDrawOnce) {
    // The second import of the same draws uses LF endings, so matching does not depend on how the
    // lines end.
    ASSERT_TRUE(import(resultsFile(kResults)));
    const auto once = held();
    ASSERT_TRUE(import(resultsFile(kResults, "\n")));
    EXPECT_EQ(held(), once);
}

TEST_F(DrawImport, TheDrawTheSortPutsFirstSurvivesARepeat) {
    // Held: 22/10 draw 1. The file brings the same day and draw with other numbers,
    // and a later draw. The sort exchanges the two equal keys, so the file's draw stays.
    ASSERT_TRUE(import(resultsFile({kResults[2]})));
    // The file, newest first, brings 25/10 draw 1 and a new version of 22/10 draw 1, so two draws
    // are held and the first is the file's version.
    ASSERT_TRUE(import(resultsFile({kResults[1], {2008, 10, 22, 1, {10, 11, 12, 13, 14, 15, 16}}})));
    ASSERT_EQ(db.Count(), 2);
    EXPECT_EQ(held()[1], "22/10/2008;1;10;11;12;13;14;15;16");
}

// A draw held with a time of day (a file written elsewhere; before 1900 a serial counts
// its days backwards and its time forwards, so -1.25 is 29/12/1899 at 6:00) is the same
// draw as the one of its day imported: kept once, in memory and in the file.
TEST_F(DrawImport, AHeldDrawWithATimeOfDayIsKeptOnceWhenImportedAgain) {
    const struct {
        const char* name;
        Draw draw;
        // The day serial written into the held record, with a fraction for the time of day.
        double serial;  // as held
    } cases[] = {
        {"6:00 on 22/10/2008", kResults[2], day(2008, 10, 22) + 0.25},
        {"18:00 on 22/10/2008", kResults[2], day(2008, 10, 22) + 0.75},
        {"6:00 on 29/12/1899", {1899, 12, 29, 1, {1, 2, 3, 4, 5, 6, 7}}, -1.25},
        {"noon on 30/12/1899", {1899, 12, 30, 2, {1, 2, 3, 4, 5, 6, 7}}, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Position 1 is the first record, which starts at byte 128, just after the header's space,
        // where its 8-byte day is overwritten.
        folder.write("tirages.dbl", withSerial(dblBytes({c.draw}), 1, c.serial));
        db.load();
        ASSERT_EQ(db.Count(), 1);
        // The export line shows only the day, so the draw held with a time of day and the one
        // imported for that day give the same line.
        const std::string line = held()[1];
        // The file brings the held draw and another one.
        ASSERT_TRUE(import(resultsFile({c.draw, kResults[3]})));
        EXPECT_EQ(db.Count(), 2);
        const auto after = held();
        // If the timed draw were kept as a different draw, its line would appear twice.
        EXPECT_EQ(std::count(after.begin(), after.end(), line), 1) << line;
        dbCombs fromFile;
        pointAt(fromFile, folder);
        fromFile.load();
        EXPECT_EQ(fromFile.exportLines(), held());
    }
}

// The days at the calendar's ends and beside them: a real day of a year the calendar
// does not hold is refused as the date dialog refuses it, a day that is none as no date.
TEST_F(DrawImport, ADayOutsideTheCalendarIsRefusedAsTheDateDialogSaysIt) {
    // Both messages are those of the date dialog; each case expects an empty refusal when the draw
    // is to be imported.
    const std::string outOf = " est hors du calendrier, qui va de 1753 à 9999.";
    const std::string noDate = "la date n'est pas une date réelle écrite sur huit chiffres (AAAAMMJJ).";
    const struct {
        const char* date;
        std::string refusal;  // empty: imported
    } cases[] = {
        {"17521231", "L'année 1752" + outOf},
        {"17520229", "L'année 1752" + outOf},  // a leap day of 1752
        {"17530101", ""},
        {"17521232", noDate},
        {"17520230", noDate},
        {"17531301", noDate},
        {"00991231", "L'année 99" + outOf},
        {"00000229", "L'année 0" + outOf},  // a leap year, as every fourth hundred
        {"00010229", noDate},
        {"18991229", ""},
        {"99991231", ""},
        {"99991232", noDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        db.clear();
        services.messages.shown.clear();
        const bool imported = import(resultsFile({}) + "2008099;1;ME;" + c.date + ";20090101;1;2;3;4;5;6;7;0;\r\n");
        EXPECT_EQ(imported, c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_EQ(db.Count(), 1);
            continue;
        }
        // Exactly one message box is shown, and its text carries the line number and the reason,
        // set between CRLF pairs.
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_NE(services.messages.shown[0].text.find("\r\nLigne 2 : " + c.refusal + "\r\n"), std::string::npos)
            << services.messages.shown[0].text;
    }
}

TEST_F(DrawImport, EmptyLinesAreSkipped) {
    std::string file = resultsFile({kResults[0], kResults[1]});
    // An empty line and a line of spaces go right after the heading's line ending, and two empty
    // lines go at the end.
    file.insert(file.find("\r\n") + 2, "\r\n   \r\n");
    file += "\r\n\r\n";
    ASSERT_TRUE(import(file));
    EXPECT_EQ(db.Count(), 2);
}

// A file with only its heading succeeds and adds nothing to the one draw already held.
TEST_F(DrawImport, AFileHoldingOnlyItsHeaderImportsNothing) {
    ASSERT_TRUE(import(resultsFile({kResults[3]})));
    EXPECT_TRUE(import(resultsFile({})));
    EXPECT_EQ(db.Count(), 1);
}

struct BadFile {
    const char* what;
    std::string content;
    // Text that must appear somewhere in the error 2701 message.
    std::string detail;  // in the 2701 text
};

// Names the case by its description in test output.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

std::string withLine(const std::string& line) {
    return resultsFile({kResults[0]}) + line + "\r\n" + resultsFile({kResults[1]}).substr(resultsFile({}).size());
}

class DrawImportRefused : public DrawImport, public ::testing::WithParamInterface<BadFile> {};

// A good draw is imported first, so the check can show that a refused file leaves the held draws,
// the bytes of tirages.dbl and the progress windows as they were.
TEST_P(DrawImportRefused, StopsWithError2701AndChangesNothing) {
    ASSERT_TRUE(import(resultsFile({kResults[3]})));
    const std::string before = folder.read("tirages.dbl");
    const auto heldBefore = held();
    services.messages.shown.clear();
    EXPECT_FALSE(import(GetParam().content));
    EXPECT_EQ(held(), heldBefore);
    EXPECT_EQ(folder.read("tirages.dbl"), before);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    const auto& box = services.messages.shown[0];
    EXPECT_EQ(box.title, "Quorvante: Erreur N° 2701");
    EXPECT_EQ(box.text.rfind("Impossible de mettre à jour la base de données.\r\nLe fichier n'est pas reconnu!!!\r\n", 0),
              0u);
    EXPECT_NE(box.text.find(GetParam().detail), std::string::npos) << box.text;
    EXPECT_EQ(services.progress.openNow, 0);
}

// The fields before the numbers: file number, draw 1, weekday, date 22/10/2008 and expiry date.
const std::string kLine = "2008099;1;ME;20081022;20090101;";
INSTANTIATE_TEST_SUITE_P(
    BadInput, DrawImportRefused,
    ::testing::Values(
        BadFile{"no draw column", "BOULE1;BOULE2;BOULE3;BOULE4;BOULE5;BOULE6;BOULE_COMPLEMENTAIRE;DATE_DE_TIRAGE;\n",
                "1ER_OU_2EME_TIRAGE"},
        BadFile{"empty file", "", "BOULE1"},
        BadFile{"number 50", withLine(kLine + "50;2;3;4;5;6;7;0;0,0;"), "Ligne 3"},
        BadFile{"number 0", withLine(kLine + "1;2;3;4;5;6;0;0;0,0;"), "Ligne 3"},
        BadFile{"repeated number", withLine(kLine + "1;2;3;4;5;6;6;0;0,0;"), "Ligne 3"},
        BadFile{"draw 3 of the day", withLine("2008099;3;ME;20081022;20090101;1;2;3;4;5;6;7;0;"), "Ligne 3"},
        BadFile{"date of seven digits", withLine("2008099;1;ME;2008102;20090101;1;2;3;4;5;6;7;0;"), "Ligne 3"},
        BadFile{"no such date", withLine("2008099;1;ME;20080230;20090101;1;2;3;4;5;6;7;0;"), "Ligne 3"},
        BadFile{"too few fields", withLine("2008099;1;ME;20081022;20090101;1;2;3;"), "Ligne 3"},
        BadFile{"number too big", withLine(kLine + "1;2;3;4;5;99999;7;0;"), "Ligne 3"}),
    [](const auto& info) {
        // Characters that test names may not hold become underscores, so "number 50" becomes
        // number_50.
        std::string name = info.param.what;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(DrawImport, CancelInEitherPhaseLeavesTheDatabaseAsItWas) {
    ASSERT_TRUE(import(resultsFile({kResults[3], kResults[2]})));
    const auto heldBefore = held();
    const std::string before = folder.read("tirages.dbl");
    // Four lines poll the mark in the first phase; the fifth poll is in the second.
    for (int polls : {0, 2, 4, 5}) {
        services.progress.polls = 0;
        services.progress.cancelAfterPolls = polls;
        EXPECT_FALSE(import(resultsFile(kResults))) << polls;
        // More polls than the threshold show that the cancel mark was reached before the import
        // returned.
        EXPECT_GT(services.progress.polls, polls);
        EXPECT_EQ(held(), heldBefore);
        EXPECT_EQ(folder.read("tirages.dbl"), before);
        EXPECT_EQ(services.progress.openNow, 0);
    }
}

TEST_F(DrawImport, CancellingTheFileDialogShowsNoProgress) {
    // No answer is queued, so the dialog comes back empty, and the import stops before opening any
    // progress window.
    EXPECT_FALSE(db.ImportFdjFile());
    EXPECT_EQ(services.progress.opened, 0);
}

}  // namespace
}  // namespace qv::test
