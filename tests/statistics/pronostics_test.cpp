// The prediction collection: scoring, the test against past draws and the files.
#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "statFixture.h"
#include "statistics/pronostics.h"
#include "support/TempFolder.h"

namespace qv {
namespace {

// Tests the collection of prediction rules: summed points, replaying the rules against past draws,
// the selection of numbers, and saving and loading the rule file. SetUp restores the four built-in
// rules, evenRule and setRules rewrite them, and rules takes a snapshot of every rule's fields so
// a failed load can be shown to change nothing. The file is a 256-character header, a record
// holding the rule count, then one record per rule; failures are reported as numbered errors
// through the fake message box.
class PronosticsTest : public test::StatTest {
protected:
    void SetUp() override {
        StatTest::SetUp();
        modMain::initPronos();
    }
    // Shorthand for the shared current collection, which every test here changes.
    pronostics& c() { return curPronostics(); }
    // A collection of one rule that gives every number the same points: type 4 with N above P.
    void evenRule() {
        c().clear();
        pronos r;
        r.pronoType = 4;
        r.n = 10;
        r.p = 1;
        r.nPoint = 2;
        r.enableN = r.enableP = true;
        c().Add(r, "");
        // The base is set on the rule held by the collection, after Add.
        for (pronos& r : c()) r.baseTir = 6;
    }
    void setRules(std::int16_t n, std::int16_t p, std::int32_t points, std::int16_t base) {
        for (pronos& r : c()) {
            r.n = n;
            r.p = p;
            r.nPoint = points;
            r.baseTir = base;
        }
    }
    // Each rule's label, N, P, points, type and both flags, in order, so whole collections can be
    // compared.
    std::vector<std::tuple<std::string, std::int16_t, std::int16_t, std::int32_t, std::int32_t, bool, bool>> rules() {
        std::vector<std::tuple<std::string, std::int16_t, std::int16_t, std::int32_t, std::int32_t, bool, bool>> out;
        for (const pronos& r : c()) {
            out.emplace_back(r.label, r.n, r.p, r.nPoint, r.pronoType, r.enableN, r.enableP);
        }
        return out;
    }
    test::TempFolder folder;
};

TEST_F(PronosticsTest, StartsWithTheFourBuiltInRules) {
    ASSERT_EQ(c().Count(), 4);
    EXPECT_EQ(c().Item(2).label, "Le numéro n'est pas sorti depuis plus de N tirages");
    EXPECT_EQ(c().Item(4).pronoType, 4);
    EXPECT_FALSE(c().Item(2).enableP);
    // N, P and points are all 0: rule 1 is refused first, for its N.
    EXPECT_FALSE(c().compute(true));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Impossible d'initialiser le pronostique numéro 1.\r\nN n'a pas été défini!!!");
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4501");
}

TEST_F(PronosticsTest, SumsTheRulesAndKeepsTheSumsUntilCleared) {
    setRules(2, 1, 1, 6);
    ASSERT_TRUE(c().compute(true));
    // Rule 1 picks what draw 4 holds and draws 5 and 6 do not (30 to 33); rules 2 and 3 the
    // numbers absent from draws 4 to 6; rule 4 those drawn at most twice in draws 5 and 6 (all).
    EXPECT_EQ(c().nbrPoint(30), 1 + 0 + 0 + 1);
    EXPECT_EQ(c().nbrPoint(1), 0 + 1 + 1 + 1);
    EXPECT_EQ(c().nbrPoint(2), 1);
    const std::int32_t before = c().nbrPoint(1);
    setRules(0, 0, 5, 3);
    // While the collection is marked computed, compute(true) succeeds and keeps the earlier sums
    // despite the new settings.
    EXPECT_TRUE(c().compute(true));
    EXPECT_EQ(c().nbrPoint(1), before);
    c().setComputed(false);
    // After setComputed(false), compute(false) rebuilds the sums from base 3 with 5 points each.
    ASSERT_TRUE(c().compute(false));
    EXPECT_NE(c().nbrPoint(1), before);
}

TEST_F(PronosticsTest, WindowReachingBeforeTheFirstDrawIsRefusedWithAClearMessage) {
    setRules(6, 1, 1, 6);
    // N of 6 at base 6 would need a draw 0, and the message gives the largest N allowed, 5. Base 9
    // lies past the six draws, and an empty database has its own message.
    EXPECT_FALSE(c().compute(true));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4505");
    EXPECT_EQ(shown()[0].text,
              "Impossible de calculer le pronostique numéro 1.\r\nN dépasse le premier tirage de la base de données\u00A0: "
              "au plus 5 pour le tirage N° 6\u00A0!!!");
    fakes.messages.shown.clear();
    setRules(2, 1, 1, 9);
    EXPECT_FALSE(c().compute(true));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text,
              "Impossible de calculer le pronostique numéro 1.\r\nLe tirage N° 9 n'existe pas dans la base de données "
              "(tirages 1 à 6)\u00A0!!!");
    fakes.messages.shown.clear();
    drawDB().clear();
    EXPECT_FALSE(c().compute(true));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text,
              "Impossible de calculer le pronostique numéro 1.\r\nLa base de données ne contient aucun tirage\u00A0!!!");
}

TEST_F(PronosticsTest, TestRanksEqualSumsHigherNumberFirst) {
    evenRule();
    // Every number scores the same, so equal sums are ranked higher number first and the six
    // tested are 49 down to 44.
    ASSERT_TRUE(c().test(6, 10, 5, 6));
    // Tested: 49 48 47 46 45 44. Draw 5 holds 49 (complementary), draw 6 holds 44 45 46 and 47.
    ASSERT_EQ(c().maxSearched(), 6);
    std::vector<int> found;
    for (std::int32_t i = 1; i <= c().maxSearched(); ++i) found.push_back(c().nFound(i));
    // The last two counts, 1 and 4, match draw 5's 49 and draw 6's 44 to 47.
    EXPECT_EQ(found, (std::vector<int>{0, 0, 0, 0, 1, 4}));
    // The test leaves the rule's base where it found it.
    EXPECT_EQ(c().Item(1).baseTir, 6);
}

TEST_F(PronosticsTest, TestExaminesTheDrawsAroundTheBaseInsideTheDatabase) {
    std::vector<test::DrawNumbers> hundred;
    // A hundred draws of seven consecutive numbers, sliding by one and wrapping after 43 so the
    // top number never passes 49.
    for (int i = 0; i < 100; ++i) hundred.push_back({1 + i % 43, 2 + i % 43, 3 + i % 43, 4 + i % 43, 5 + i % 43, 6 + i % 43, 7 + i % 43});
    test::fillDrawDB(hundred);
    evenRule();
    ASSERT_TRUE(c().test(60, 70, 5, 6));
    EXPECT_EQ(c().maxSearched(), 65);
    ASSERT_TRUE(c().test(98, 0, 5, 6));
    EXPECT_EQ(c().maxSearched(), 3);
    EXPECT_EQ(c().Item(1).baseTir, 100);
}

TEST_F(PronosticsTest, TestCountsAtTheLimitsOf32BitsKeepToTheDatabase) {
    evenRule();
    // Counts at INT_MAX are bounded by the six draws rather than wrapping.
    ASSERT_TRUE(c().test(6, 2147483647, 2147483647, 6));
    EXPECT_EQ(c().maxSearched(), 6);
    ASSERT_TRUE(c().test(2, 0, 2147483647, 6));
    EXPECT_EQ(c().maxSearched(), 5);
}

TEST_F(PronosticsTest, TestOfABaseWhoseWindowsDoNotFitIsRefused) {
    evenRule();
    // Refused with 4505 and the base left at 6.
    EXPECT_FALSE(c().test(1, 0, 5, 6));  // P = 1 before draw 1
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4505");
    EXPECT_EQ(c().Item(1).baseTir, 6);
}

TEST_F(PronosticsTest, SelectionKeepsFortyNinePlaces) {
    c().clearSelection();
    // Fifty selections fill only 49 places: the last call is dropped and place 49 holds 49.
    for (std::int16_t x = 1; x <= 50; ++x) c().selNbr(x);
    EXPECT_EQ(c().nSelected(), 49);
    EXPECT_EQ(c().Selected(49), 49);
    c().clearSelection();
    c().selNbr(7);
    EXPECT_EQ(c().nSelected(), 1);
    EXPECT_EQ(c().Selected(1), 7);
    // Numbers out of range give 0 and one message each; the second message names 50.
    EXPECT_EQ(c().nbrPoint(0.0), 0);
    EXPECT_EQ(c().nbrPoint(50), 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].text, "Impossible d'accéder au compteur de point du numéro 50!");
}

TEST_F(PronosticsTest, SavedFileLoadsTheSameRules) {
    setRules(12, 3, 4, 6);
    const auto saved = rules();
    const std::string path = folder.file("jeu.pro");
    ASSERT_TRUE(c().save(path));
    const std::string bytes = folder.read("jeu.pro");
    // Header, count and four rules, 256 bytes each; the count record is 4 padded with blanks.
    ASSERT_EQ(bytes.size(), 256u * 6);
    EXPECT_EQ(bytes.substr(256, 256), "4" + std::string(255, ' '));
    // é is stored as the single cp1252 byte 0xE9.
    EXPECT_EQ(bytes.substr(512, 16), "#LABEL#Le num\xE9ro");
    c().clear();
    ASSERT_TRUE(c().load(path));
    EXPECT_EQ(rules(), saved);
    EXPECT_TRUE(shown().empty());
}

struct BadFileCase {
    const char* name;
    std::function<std::string(std::string)> damage;  // from the bytes of a good file of four rules
    int code;
    std::string item;  // for 4553
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class PronosticsBadFileTest : public PronosticsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PronosticsBadFileTest, IsRefusedAndTheRulesStay) {
    const BadFileCase& bad = GetParam();
    setRules(12, 3, 4, 6);
    ASSERT_TRUE(c().save(folder.file("good.pro")));
    folder.write("bad.pro", bad.damage(folder.read("good.pro")));
    c().Item(1).label = "gardée";
    const auto before = rules();
    // A failed load must leave every rule as it was, including the label changed just above.
    EXPECT_FALSE(c().load(folder.file("bad.pro")));
    EXPECT_EQ(rules(), before);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° " + std::to_string(bad.code));
    if (bad.code == 4553) {
        EXPECT_EQ(shown()[0].text, "Lecture du fichier de pronostique impossible!\r\n" + bad.item + " est manquant.");
    }
}

// Replaces the count record, the file's second block of 256 bytes, with the given text padded with
// blanks.
std::string withCount(std::string bytes, const std::string& count) {
    std::string record = count;
    record.resize(256, ' ');
    return bytes.replace(256, 256, record);
}

// A count beyond the records present, or a cut record, is reported as a missing label key. A count
// that is negative, not a number or too long is reported as the count itself. Header damage gives
// 4402 or 4401, and a blank or empty file gives 3001.
INSTANTIATE_TEST_SUITE_P(
    Damages, PronosticsBadFileTest,
    ::testing::Values(
        BadFileCase{"Truncated", [](std::string b) { return b.substr(0, 256 * 5 + 100); }, 4553, "Clef Libellé"},
        BadFileCase{"MissingRecord", [](std::string b) { return withCount(b, "5"); }, 4553, "Clef Libellé"},
        BadFileCase{"HugeCount", [](std::string b) { return withCount(b, "30000"); }, 4553, "Clef Libellé"},
        BadFileCase{"NegativeCount", [](std::string b) { return withCount(b, "-3"); }, 4553, "Nombre de pronostiques"},
        BadFileCase{"CountNotANumber", [](std::string b) { return withCount(b, "abc"); }, 4553,
                    "Nombre de pronostiques"},
        BadFileCase{"CountTooLong", [](std::string b) { return withCount(b, "99999999999999999999"); }, 4553,
                    "Nombre de pronostiques"},
        BadFileCase{"DamagedRecord",
                    [](std::string b) { return b.replace(512 + 256, 7, "#LAB#EL"); }, 4553, "Clef Libellé"},
        BadFileCase{"GameFileHeader",
                    [](std::string b) {
                        // The first #TYPE# lies in the header, so this changes the header's first
                        // digit after it.
                        const auto at = b.find("#TYPE#");
                        return b.replace(at + 6, 1, "2");
                    },
                    4402, ""},
        BadFileCase{"ForeignSoftware",
                    [](std::string b) {
                        const auto at = b.find("Quorvante");
                        return b.replace(at, 9, "Autrelogi");
                    },
                    4401, ""},
        BadFileCase{"NoHeader", [](std::string) { return std::string(600, ' '); }, 3001, ""},
        BadFileCase{"Empty", [](std::string) { return std::string(); }, 3001, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A rule that reads but that the program's own 256-character record cannot hold is
// refused at load: it would otherwise make every later save of the set fail.
TEST_F(PronosticsTest, RulesThatCouldNotBeSavedBackAreRefusedAtLoad) {
    setRules(12, 3, 4, 6);
    ASSERT_TRUE(c().save(folder.file("good.pro")));
    const std::string good = folder.read("good.pro");
    auto fileOf = [&](std::size_t width, const std::string& rule) {
        std::string header = good.substr(0, 256);
        // DATALEN is set to the record width, so the count and rule records built below take that
        // width.
        header.replace(header.find("#DATALEN#") + 9, 6, width == 256 ? "000256" : "000512");
        std::string count = "1", record = rule;
        count.resize(width, ' ');
        record.resize(width, ' ');
        return header + count + record;
    };
    const std::string flags = "#ENABLE_N##ENABLE_P#";
    // Both records can be parsed, yet neither could be written back within 256 characters.
    const std::string cases[] = {
        // a record of 512 characters holding a label of 300
        fileOf(512, "#LABEL#" + std::string(300, 'x') + "#N#000001#P#000001#POINTS#000001#TYPE#01" + flags),
        // numbers written short: the record fits 256 characters, its rewrite does not
        fileOf(256, "#LABEL#" + std::string(210, 'x') + "#N#1#P#1#POINTS#1#TYPE#1" + flags),
    };
    for (const auto& bytes : cases) {
        fakes.messages.shown.clear();
        folder.write("long.pro", bytes);
        const auto before = rules();
        EXPECT_FALSE(c().load(folder.file("long.pro")));
        EXPECT_EQ(rules(), before);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4553");
        EXPECT_NE(shown()[0].text.find("trop long"), std::string::npos);
        // The rules kept after the refusal can still be saved.
        ASSERT_TRUE(c().save(folder.file("again.pro")));
    }
}

TEST_F(PronosticsTest, SaveThatCannotBuildEveryRecordLeavesTheOldFile) {
    const std::string path = folder.file("jeu.pro");
    folder.write("jeu.pro", "ancien contenu");
    // A 200-character label cannot fit rule 3's record.
    c().Item(3).label = std::string(200, 'x');
    EXPECT_FALSE(c().save(path));
    // The save fails without touching the file, which keeps its old bytes.
    EXPECT_EQ(folder.read("jeu.pro"), "ancien contenu");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4552");
}

TEST_F(PronosticsTest, SaveReplacesALongerFileWhole) {
    const std::string path = folder.file("jeu.pro");
    folder.write("jeu.pro", std::string(5000, 'z'));
    ASSERT_TRUE(c().save(path));
    // The 5,000-byte file is replaced by exactly the new 1,536 bytes, not overwritten in place.
    EXPECT_EQ(folder.read("jeu.pro").size(), 256u * 6);
}

}  // namespace
}  // namespace qv
