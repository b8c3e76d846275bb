// Prediction rules: their record, their scoring on the fixture and their windows.
#include "core/platform/cp1252.h"
#include "statFixture.h"
#include "statistics/pronos.h"
#include "statistics/pronostics.h"

#include <algorithm>

namespace qv {
namespace {

// Tests one prediction rule: its fixed-width text record written and read back, its scoring on the
// six fixture draws for each rule type, and its checks that windows stay inside the database.
// Records are keys and values between # marks, blank-padded to a width counted in cp1252
// characters. Error 4552 reports a record too long to write and 4553 a missing item when reading.
// The helper rule builds a rule from type, N, P, points and base draw (6 by default), and picked
// lists the numbers it gave points to.
std::vector<int> allBut(std::vector<int> excluded) {
    std::vector<int> out;
    for (int x = 1; x <= 49; ++x)
        if (std::find(excluded.begin(), excluded.end(), x) == excluded.end()) out.push_back(x);
    return out;
}

class PronosTest : public test::StatTest {
protected:
    static pronos rule(std::int32_t type, std::int16_t n, std::int16_t p, std::int32_t points, std::int16_t base = 6) {
        pronos r;
        r.label = "règle";
        r.pronoType = type;
        r.n = n;
        r.p = p;
        r.nPoint = points;
        r.baseTir = base;
        return r;
    }
    // The numbers a rule gave points to.
    static std::vector<int> picked(const pronos& r) {
        std::vector<int> out;
        for (std::int16_t x = 1; x <= 49; ++x)
            if (r.nbrPoint(x) != 0) out.push_back(x);
        return out;
    }
};

TEST_F(PronosTest, WritesItsRecordBlankPaddedToTheWidth) {
    pronos r = rule(2, 10, 0, 5);
    r.label = "Le numéro n'est pas sorti depuis plus de N tirages";
    r.enableN = true;
    const std::string record = r.toString(256);
    // N, P and points are written with six digits and the type with two. The flags follow as
    // ENABLE_N and DISABLE_P because enableP was left false.
    const std::string body = "#LABEL#" + r.label + "#N#000010#P#000000#POINTS#000005#TYPE#02#ENABLE_N##DISABLE_P#";
    EXPECT_EQ(record, body + std::string(256 - cp1252::charCount(body), ' '));
    EXPECT_EQ(cp1252::charCount(record), 256u);
}

TEST_F(PronosTest, RecordLongerThanTheWidthIsRefused) {
    pronos r = rule(1, 1, 1, 1);
    r.label = std::string(187, 'x');
    // 187 label characters plus 69 characters of keys fill 256 exactly.
    EXPECT_EQ(r.toString(256).size(), 256u);  // 69 characters of keys with both flags off
    r.label = std::string(186, 'x') + "é";    // characters, not bytes
    // é counts as one character, so 186 letters plus é still fit 256.
    EXPECT_EQ(cp1252::charCount(r.toString(256)), 256u);
    EXPECT_TRUE(shown().empty());
    r.label = std::string(200, 'x');
    // 200 characters overflow: the result is empty and one critical 4552 message is shown.
    EXPECT_EQ(r.toString(256), "");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4552");
    EXPECT_EQ(shown()[0].text, "Impossible de sauvegarder de pronostique.\r\nChaine trop longue!\r\nContactez le support technique!");
    EXPECT_EQ(shown()[0].icon, MsgIcon::Critical);
}

struct ParseCase {
    std::string record;
    bool ok;
    std::string missing;  // the item of error 4553
    std::string label;
    std::int16_t n, p;
    std::int32_t points, type;
    bool enableN, enableP;
};

TEST_F(PronosTest, ReadsRecordsAndNamesWhatIsMissing) {
    // Spaces around keys and values are trimmed. Reading stops at the first missing item, keeping
    // what came before it (N of 10 in the third case) and leaving the later fields at 0. A value
    // that is not a number gives 0 and so does 99999; 2.5 becomes 2 and 3.5 becomes 4, as rounding
    // halves to even gives.
    const std::vector<ParseCase> cases = {
        {"#LABEL#Règle#N#000010#P#000002#POINTS#000005#TYPE#01#ENABLE_N##ENABLE_P#   ", true, "", "Règle", 10, 2, 5,
         1, true, true},
        {"  #LABEL#  Règle  #N# 7 #P# 3 #POINTS# 4 #TYPE# 02 #", true, "", "Règle", 7, 3, 4, 2, false, false},
        {"#LABEL#R#N#000010#POINTS#000005#TYPE#01#", false, "Clef P", "R", 10, 0, 0, 0, false, false},
        {"#LABEL#R#N#1#P#2#POINTS#3#TYPE#04", false, "Type", "R", 1, 2, 3, 0, false, false},
        {"#N#1#P#2", false, "Clef Libellé", "", 0, 0, 0, 0, false, false},
        {"#LABEL#sans fin", false, "Libellé", "", 0, 0, 0, 0, false, false},
        {"#LABEL#R#N#abc#P#99999#POINTS#2.5#TYPE#3.5#DISABLE_N##ENABLE_P#", true, "", "R", 0, 0, 2, 4, false, true},
    };
    for (const auto& c : cases) {
        // Cleared per case, so each failing record must show exactly one message of its own.
        fakes.messages.shown.clear();
        pronos r;
        EXPECT_EQ(r.fromString(c.record), c.ok) << c.record;
        if (c.ok) {
            EXPECT_TRUE(shown().empty()) << c.record;
        } else {
            ASSERT_EQ(shown().size(), 1u) << c.record;
            EXPECT_EQ(shown()[0].text, "Lecture du fichier de pronostique impossible!\r\n" + c.missing + " est manquant.");
            EXPECT_EQ(shown()[0].title, "Quorvante: Erreur N° 4553");
        }
        EXPECT_EQ(r.label, c.label) << c.record;
        EXPECT_EQ(r.n, c.n) << c.record;
        EXPECT_EQ(r.p, c.p) << c.record;
        EXPECT_EQ(r.nPoint, c.points) << c.record;
        EXPECT_EQ(r.pronoType, c.type) << c.record;
        EXPECT_EQ(r.enableN, c.enableN) << c.record;
        EXPECT_EQ(r.enableP, c.enableP) << c.record;
    }
}

struct ScoreCase {
    const char* name;
    std::int32_t type;
    std::int16_t n, p;
    std::vector<int> picked;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class PronosScoreTest : public PronosTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PronosScoreTest, PicksTheNumbersOfItsCondition) {
    const ScoreCase& c = GetParam();
    pronos r = rule(c.type, c.n, c.p, 7);
    ASSERT_TRUE(r.compute());
    EXPECT_EQ(picked(r), c.picked);
    // Every picked number gets the rule's full 7 points, not a share.
    for (int x : c.picked) EXPECT_EQ(r.nbrPoint(static_cast<std::int16_t>(x)), 7);
}

// Draws 5 and 6 hold 2 5 9 40 41 42 44 45 46 and the complementary numbers 49 and 47;
// draw 4 holds 5 9 30 31 32 33 and 2 as complementary number.
INSTANTIATE_TEST_SUITE_P(
    SixDraws, PronosScoreTest,
    ::testing::Values(
        ScoreCase{"OutNotRecent", 1, 2, 0, {30, 31, 32, 33, 40, 41, 42, 49}},
        ScoreCase{"OutNotRecentPAtLeastN", 1, 2, 2, {}},
        ScoreCase{"NotOut", 2, 1, 0, allBut({2, 5, 9, 40, 41, 42, 44, 45, 46, 47, 49})},
        ScoreCase{"NotOutBaseOnly", 2, 0, 0, allBut({2, 5, 9, 44, 45, 46, 47})},
        ScoreCase{"PairNotOut", 3, 1, 0, allBut({2, 5, 9, 40, 41, 42, 44, 45, 46, 47, 49})},
        ScoreCase{"RarelyOutAbsent", 4, 0, 2,
                  allBut({2, 5, 9, 30, 31, 32, 33, 40, 41, 42, 44, 45, 46, 47, 49})},
        ScoreCase{"RarelyOutAtMostTwice", 4, 2, 2, allBut({2, 5, 9})},
        ScoreCase{"RarelyOutAll", 4, 3, 2, allBut({})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PronosTest, PairRuleShowsItsProgressAndRunsToItsEnd) {
    // Progress is set to cancel at once, yet the rule still finishes and closes its progress
    // window.
    fakes.progress.cancelAfterPolls = 0;
    pronos r = rule(3, 1, 0, 1);
    ASSERT_TRUE(r.compute());
    EXPECT_EQ(fakes.progress.opened, 1);
    EXPECT_EQ(fakes.progress.openNow, 0);
    EXPECT_EQ(fakes.progress.infos.back(), "Calcul des pronostiques");
    // 1176 is C(49,2): one event per pair of numbers.
    EXPECT_EQ(fakes.events.count, 1176);
}

TEST_F(PronosTest, UnknownTypeKeepsItsPoints) {
    pronos r = rule(2, 1, 0, 3);
    ASSERT_TRUE(r.compute());
    const auto before = picked(r);
    for (std::int32_t type : {0, 5}) {
        r.pronoType = type;
        r.nPoint = 9;
        // Types 0 and 5 compute nothing, so the picks and the 3 points from type 2 remain even
        // though nPoint is now 9.
        r.compute();
        EXPECT_EQ(picked(r), before);
        EXPECT_EQ(r.nbrPoint(1), 3);
    }
}

TEST_F(PronosTest, WindowsBeforeTheFirstDrawAreNeverRead) {
    // Base draw 6 has five draws before it: N or P of 6 would reach draw 0.
    for (const pronos& r : {rule(2, 6, 0, 1), rule(1, 2, 6, 1), rule(4, 0, 6, 1), rule(2, 1, 0, 1, 7),
                            rule(3, -1, 0, 1), rule(2, 1, 0, 1, 0)}) {
        // The loop yields const references, so windowsInside and compute run on a copy. Besides N
        // or P of 6, an N of -1 and a base of 0 or 7 are refused, since only draws 1 to 6 exist.
        pronos copy = r;
        EXPECT_FALSE(copy.windowsInside());
        EXPECT_FALSE(copy.compute());
        EXPECT_TRUE(picked(copy).empty());
    }
    // N of 5 from base 6 reaches draw 1 exactly.
    EXPECT_TRUE(rule(2, 5, 0, 1).windowsInside());
    EXPECT_TRUE(rule(4, 99, 5, 1).windowsInside());  // type 4 reads N as a count, not a window
}

TEST_F(PronosTest, PointsOutsideTheNumbersAreAnError) {
    pronos r;
    for (std::int16_t i : {0, 50, -1}) {
        fakes.messages.shown.clear();
        // Each of 0, 50 and -1 returns 0 with one information message naming the number.
        EXPECT_EQ(r.nbrPoint(i), 0);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, "Accès au compteur du numéro " + std::to_string(i) + " impossible!");
        EXPECT_EQ(shown()[0].icon, MsgIcon::Information);
    }
}

}  // namespace
}  // namespace qv
