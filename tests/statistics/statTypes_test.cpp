// Every statistic type on the six draws of the fixture, figures worked out by hand.
#include "statFixture.h"
#include "statistics/statReport.h"

#include <numeric>

namespace qv {
namespace {

using test::StatTest;

// One hand-worked case. entries lists only the values checked, not every entry; rows and summary
// are checked against the report built from the run.
struct StatCase {
    const char* name;
    std::int16_t type, withCompl;
    std::int32_t start, end;
    std::vector<std::int16_t> picks;  // in the order the user picks them
    std::map<int, int> entries;       // statResult(i), or absence period i for types 13 to 16
    int rows;                         // rows of the report
    std::string summary;              // "" when the report has no closing block
};

// Names each case by its name in gtest output.
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }

class StatTypeTest : public StatTest, public ::testing::WithParamInterface<StatCase> {};

// Runs one type, then checks the figures, the report built from the stored run, and how many
// numbers the selector was asked for.
TEST_P(StatTypeTest, GivesTheHandWorkedFigures) {
    const StatCase& c = GetParam();
    if (!c.picks.empty()) pick(c.picks);
    ASSERT_TRUE(modStats::computeStat(c.type, c.withCompl, c.start, c.end, sel));
    // Types 13 to 16 fill absPeriods, indexed from 1 by period, instead of statResult. For T13,
    // number 3 is out in draws 1 and 3, giving periods 1 (draw 2) and 3 (draws 4 to 6). T16always
    // has no period, because draw 1 holds all four numbers.
    const bool periods = c.type >= 13 && c.type <= 16;
    for (const auto& [i, value] : c.entries) {
        if (periods) {
            // The bound is checked first, so an extra expected period fails here instead of
            // reading an entry beyond nAbsPeriods.
            ASSERT_LE(i, modStats::tables().nAbsPeriods);
            EXPECT_EQ(modStats::tables().absPeriods[static_cast<std::size_t>(i)], value) << "period " << i;
        } else {
            EXPECT_EQ(result(i), value) << "entry " << i;
        }
    }
    if (periods) {
        // For period types the listed entries must be every period, so their count must match too.
        EXPECT_EQ(modStats::tables().nAbsPeriods, static_cast<int>(c.entries.size()));
    }
    const modStats::StatReport r = modStats::buildStatReport(*modStats::lastRun());
    // For types 11 and 12, the rows are the triplets never drawn. T12 with 49 has 1128 = 48·47/2,
    // minus 15 pairs of draw 5 once its complementary 49 counts. T12two has 1128 − 49: five draws
    // hold 2, giving 50 pairs, and (5,9) appears twice.
    EXPECT_EQ(static_cast<int>(r.rows.size()), c.rows);
    EXPECT_EQ(r.closing, !c.summary.empty());
    if (r.closing) {
        // Ties name the highest number. For T2, partners 2 and 9 both reach 3 and 9 is named; T3
        // keeps the picks in the order chosen, 09 - 05.
        EXPECT_EQ(r.summary, c.summary);
    }
    // The number selector was asked exactly the count of numbers the type needs.
    const int nSelect = modStats::statTypes()[static_cast<std::size_t>(c.type - 1)].nSelect;
    // A type that needs no number must never open the number prompt.
    if (nSelect == 0) {
        EXPECT_TRUE(fakes.prompts.numberRequests.empty());
    } else {
        ASSERT_EQ(fakes.prompts.numberRequests.size(), 1u);
        EXPECT_EQ(fakes.prompts.numberRequests[0].maxCount, nSelect);
        // The single request and the selector's minimum both carry the type's count.
        EXPECT_EQ(sel.nMinSelectedNbr(), nSelect);
    }
}

// T1: number 2 is out in draws 1, 2, 3, 5 and 6, giving 5, and 6 with the complementary of draw 4.
// T7 counts back from the end draw, including it: 1, last out in draw 2, gives 6 − 2 + 1 = 5. T9
// counts only absences closed by a draw of the number, so 13, out at draw 2, scores 1. T11 starts
// from 18424 = C(49,3) triplets, minus 20 for draw 1's six numbers, or 35 with its complementary.
INSTANTIATE_TEST_SUITE_P(
    SixDraws, StatTypeTest,
    ::testing::Values(
        StatCase{"T1", 1, 0, 1, 6, {}, {{2, 5}, {5, 4}, {9, 3}, {1, 2}, {3, 2}, {4, 1}, {7, 0}, {49, 0}}, 49,
                 "Numéro le plus sorti: 02 (5 fois)"},
        StatCase{"T1compl", 1, 1, 1, 6, {}, {{2, 6}, {1, 3}, {3, 3}, {7, 1}, {49, 1}, {47, 1}}, 49,
                 "Numéro le plus sorti: 02 (6 fois)"},
        StatCase{"T1range", 1, 0, 4, 6, {}, {{2, 2}, {5, 3}, {9, 3}, {1, 0}}, 49, "Numéro le plus sorti: 09 (3 fois)"},
        StatCase{"T2", 2, 0, 1, 6, {5}, {{5, 0}, {2, 3}, {9, 3}, {1, 1}, {30, 1}, {46, 1}, {47, 0}}, 16,
                 "Couple le plus sorti: 05 - 09 (3 fois)"},
        StatCase{"T2compl", 2, 1, 1, 6, {2}, {{2, 0}, {5, 4}, {9, 3}, {1, 2}, {3, 2}, {7, 0}, {49, 0}}, 24,
                 "Couple le plus sorti: 02 - 05 (4 fois)"},
        StatCase{"T2sans", 2, 0, 1, 6, {2}, {{5, 3}, {9, 2}, {1, 2}, {3, 2}, {30, 0}}, 20,
                 "Couple le plus sorti: 02 - 05 (3 fois)"},
        StatCase{"T3", 3, 0, 1, 6, {9, 5}, {{5, 0}, {9, 0}, {2, 2}, {30, 1}, {44, 1}, {1, 0}}, 11,
                 "Triplet le plus sorti: 09 - 05 - 02 (2 fois)"},
        StatCase{"T4", 4, 0, 1, 6, {2, 5, 9}, {{40, 1}, {46, 1}, {30, 0}}, 6,
                 "Quadruplet le plus sorti: 02 - 05 - 09 - 46 (1 fois)"},
        StatCase{"T5", 5, 0, 1, 6, {1, 2, 3, 4}, {{5, 1}, {6, 1}, {7, 0}}, 2,
                 "Quadruplet le plus sorti: 01 - 02 - 03 - 04 - 06 (1 fois)"},
        StatCase{"T5none", 5, 0, 1, 6, {1, 2, 3, 7}, {{5, 0}, {6, 0}}, 0, ""},
        StatCase{"T6", 6, 0, 1, 6, {}, {{21, 1}, {49, 1}, {91, 1}, {139, 1}, {140, 1}, {151, 1}, {28, 0}}, 6,
                 "Somme la plus fréquente: 151 (1 fois)"},
        StatCase{"T6compl", 6, 1, 1, 6, {}, {{28, 1}, {52, 1}, {92, 1}, {142, 1}, {188, 1}, {198, 1}, {21, 0}}, 6,
                 "Somme la plus fréquente: 198 (1 fois)"},
        StatCase{"T7", 7, 0, 1, 6, {}, {{2, 1}, {46, 1}, {40, 2}, {30, 3}, {3, 4}, {1, 5}, {4, 6}, {6, 6}, {7, 0}},
                 49, "Numéro le plus en retard: 6 (6 tirages)"},
        StatCase{"T7compl", 7, 1, 1, 6, {}, {{47, 1}, {49, 2}, {1, 4}, {3, 4}, {7, 6}}, 49,
                 "Numéro le plus en retard: 7 (6 tirages)"},
        StatCase{"T7early", 7, 0, 1, 4, {}, {{5, 3}, {30, 3}, {2, 4}, {1, 5}, {4, 6}, {40, 0}}, 49,
                 "Numéro le plus en retard: 6 (6 tirages)"},
        StatCase{"T8", 8, 0, 1, 6, {}, {{5, 3}, {9, 3}, {2, 2}, {44, 1}, {47, 0}}, 49,
                 "Numéro le plus en répété: 9 (3 tirages)"},
        StatCase{"T8compl", 8, 1, 1, 6, {}, {{2, 6}, {5, 3}, {9, 3}, {47, 1}}, 49,
                 "Numéro le plus en répété: 2 (6 tirages)"},
        StatCase{"T8one", 8, 0, 6, 6, {}, {{2, 1}, {5, 1}, {46, 1}, {40, 0}}, 49,
                 "Numéro le plus en répété: 46 (1 tirages)"},
        StatCase{"T9", 9, 0, 1, 6, {}, {{2, 1}, {5, 2}, {9, 3}, {1, 0}, {3, 1}, {4, 0}, {13, 1}, {23, 2}, {46, 5}}, 49,
                 "Numéro avec le record de retard: 46 (5 tirages)"},
        StatCase{"T10", 10, 0, 1, 6, {}, {{2, 3}, {5, 3}, {9, 3}, {1, 2}, {3, 1}, {48, 1}}, 49,
                 "Numéro avec le record de répétition: 9 (3 tirages)"},
        StatCase{"T11one", 11, 0, 1, 1, {}, {}, 18404, "18404 triplets non sortis"},
        StatCase{"T11oneCompl", 11, 1, 1, 1, {}, {}, 18389, "18389 triplets non sortis"},
        StatCase{"T11", 11, 0, 1, 6, {}, {}, 18305, "18305 triplets non sortis"},
        StatCase{"T11compl", 11, 1, 1, 6, {}, {}, 18218, "18218 triplets non sortis"},
        StatCase{"T12", 12, 0, 1, 6, {49}, {}, 1128, "1128 triplets non sortis"},
        StatCase{"T12compl", 12, 1, 1, 6, {49}, {}, 1113, "1113 triplets non sortis"},
        StatCase{"T12two", 12, 0, 1, 6, {2}, {}, 1079, "1079 triplets non sortis"},
        StatCase{"T13", 13, 0, 1, 6, {3}, {{1, 1}, {2, 3}}, 2, "Absence maxi pour le numéro 3: 3 tirages"},
        StatCase{"T13never", 13, 0, 1, 6, {7}, {{1, 6}}, 1, "Absence maxi pour le numéro 7: 6 tirages"},
        StatCase{"T13compl", 13, 1, 1, 6, {7}, {{1, 5}}, 1, "Absence maxi pour le numéro 7: 5 tirages"},
        StatCase{"T14", 14, 0, 1, 6, {5, 2}, {{1, 3}}, 1, "Absence maxi pour le couple (5,2): 3 tirages"},
        StatCase{"T14compl", 14, 1, 1, 6, {2, 5}, {{1, 2}}, 1, "Absence maxi pour le couple (2,5): 2 tirages"},
        StatCase{"T15", 15, 0, 1, 6, {2, 5, 9}, {{1, 4}}, 1, "Absence maxi pour le triplet (2,5,9): 4 tirages"},
        StatCase{"T16", 16, 1, 1, 6, {4, 3, 2, 1}, {{1, 5}}, 1,
                 "Absence maxi pour le quadruplet (4,3,2,1): 5 tirages"},
        StatCase{"T16always", 16, 0, 1, 1, {1, 2, 3, 4}, {}, 0, "Absence maxi pour le quadruplet (1,2,3,4): 0 tirages"},
        StatCase{"T17", 17, 0, 1, 6, {}, {{3, 1}, {4, 5}, {1, 0}, {7, 0}}, 7, "Meilleur compromis: 3 numéros pairs (5 fois)"},
        StatCase{"T17compl", 17, 1, 1, 6, {}, {{4, 6}, {8, 0}}, 8, "Meilleur compromis: 3 numéros pairs (6 fois)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Draws 2 to 5 are four draws, each adding 6 entries, or 7 with the complementary.
TEST_F(StatTest, FrequencyTotalsAreSixOrSevenADraw) {
    for (std::int16_t compl_ : {0, 1}) {
        ASSERT_TRUE(modStats::computeStat(1, compl_, 2, 5, sel));
        int total = 0;
        for (int x = 1; x <= 49; ++x) total += result(x);
        EXPECT_EQ(total, (6 + compl_) * 4);
    }
}

// Type codes run from 1 to 17 and positions here from 1 to 6. Each refused call leaves the
// results, the prompt and the last run as they were.
TEST_F(StatTest, TypeOutsideTheCatalogueOrRangeOutsideTheDatabaseChangesNothing) {
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    const auto before = modStats::tables().statResult;
    EXPECT_FALSE(modStats::computeStat(0, 0, 1, 6, sel));
    EXPECT_FALSE(modStats::computeStat(18, 0, 1, 6, sel));
    EXPECT_FALSE(modStats::computeStat(7, 0, 1, 7, sel));
    EXPECT_FALSE(modStats::computeStat(7, 0, 0, 6, sel));
    EXPECT_EQ(modStats::tables().statResult, before);
    EXPECT_TRUE(fakes.prompts.numberRequests.empty());
    EXPECT_EQ(modStats::lastRun()->typeCode, 1);
}

// Three earlier runs fill the three tables. Type 13 for 5 gives one period (draws 2 and 3), type
// 11 sets the triplet flags, and type 1 sets the results.
TEST_F(StatTest, CancelledChoiceKeepsEveryTable) {
    pick({5});
    ASSERT_TRUE(modStats::computeStat(13, 0, 1, 6, sel));
    ASSERT_TRUE(modStats::computeStat(11, 0, 1, 6, sel));
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    const auto results = modStats::tables().statResult;
    const auto periods = modStats::tables().absPeriods;
    const auto triplets = modGame::tripletList();
    cancelPick();
    // The cancel changes no table but clears the last run.
    EXPECT_FALSE(modStats::computeStat(3, 0, 1, 6, sel));
    EXPECT_EQ(modStats::tables().statResult, results);
    EXPECT_EQ(modStats::tables().absPeriods, periods);
    EXPECT_EQ(modStats::tables().nAbsPeriods, 1);
    EXPECT_EQ(modGame::tripletList().size(), triplets.size());
    for (std::size_t t = 1; t < triplets.size(); ++t) ASSERT_EQ(modGame::tripletList()[t].flag, triplets[t].flag);
    EXPECT_FALSE(modStats::lastRun().has_value());  // nothing to report until the next computation
}

TEST_F(StatTest, SumAndFrequencyShareTheirEntries) {
    ASSERT_TRUE(modStats::computeStat(6, 0, 1, 6, sel));
    // 279 = 44 + 45 + 46 + 47 + 48 + 49, the largest sum of six numbers.
    EXPECT_EQ(modStats::tables().nStatResult, 279);
    ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
    // The frequency keeps the sum's entry count.
    EXPECT_EQ(modStats::tables().nStatResult, 279);
    EXPECT_EQ(result(21), 1);  // beyond 49: still the sum's count
    EXPECT_EQ(result(49), 0);  // rewritten by the frequency
}

TEST_F(StatTest, EmptyRangeLeavesResetTables) {
    // With the start after the end, type 10 gives every number 1.
    ASSERT_TRUE(modStats::computeStat(10, 0, 5, 4, sel));
    EXPECT_EQ(nonZero().size(), 49u);  // every number scores 1
    // Type 8 shows the numbers of draw 4, the end position, each at 1.
    ASSERT_TRUE(modStats::computeStat(8, 0, 5, 4, sel));
    EXPECT_EQ(nonZero(), (std::map<int, int>{{5, 1}, {9, 1}, {30, 1}, {31, 1}, {32, 1}, {33, 1}}));
    pick({5});
    ASSERT_TRUE(modStats::computeStat(13, 0, 5, 4, sel));
    // No period is recorded over an empty range.
    EXPECT_EQ(modStats::tables().nAbsPeriods, 0);
}

TEST_F(StatTest, PresenceRunBreaksWhenTheNumberMovesToTheComplementary) {
    // 8 among the six numbers of draws 1 to 3; complementary number of draw 4, then
    // among the six again in draw 5; complementary number of draws 6 and 7.
    test::fillDrawDB({{8, 1, 2, 3, 4, 5, 6},
                      {8, 11, 12, 13, 14, 15, 16},
                      {8, 21, 22, 23, 24, 25, 26},
                      {31, 32, 33, 34, 35, 36, 8},
                      {8, 41, 42, 43, 44, 45, 46},
                      {1, 2, 3, 4, 5, 6, 8},
                      {11, 12, 13, 14, 15, 16, 8}});
    // With the complementary, 8 is in all seven draws, yet its longest run is 3: draws 1 to 3,
    // before it moves to the complementary.
    ASSERT_TRUE(modStats::computeStat(10, 1, 1, 7, sel));
    EXPECT_EQ(result(8), 3);
    // From draw 4 on, 8 is complementary, then among the six, then complementary twice, which
    // gives runs of 1, 1 and 2.
    ASSERT_TRUE(modStats::computeStat(10, 1, 4, 7, sel));
    EXPECT_EQ(result(8), 2);  // complementary to complementary in draws 6 and 7
    ASSERT_TRUE(modStats::computeStat(10, 0, 4, 7, sel));
    // Without the complementary, only draw 5 holds 8.
    EXPECT_EQ(result(8), 1);
}

TEST_F(StatTest, TripletRankFollowsTheTable) {
    const auto& list = modGame::tripletList();
    for (std::int32_t t = 1; t <= modGame::kTripletCount; ++t) {
        const auto& r = list[static_cast<std::size_t>(t)];
        // The rank equals the list index for every triplet.
        ASSERT_EQ(modStats::tripletRank(r.num1, r.num2, r.num3), t);
    }
    // 1128 = 48·47/2 triplets begin with 1, so (2,3,4) comes next at 1129.
    EXPECT_EQ(modStats::tripletRank(2, 3, 4), 1129);
}

TEST_F(StatTest, UnsortedDrawMarksTheSameTriplets) {
    // The draw is stored out of order; the complementary, 12, is counted as well.
    test::fillDrawDB({{45, 3, 17, 9, 1, 30, 12}});
    ASSERT_TRUE(modStats::computeStat(11, 1, 1, 1, sel));
    const auto unsorted = modGame::tripletList();
    test::fillDrawDB({{1, 3, 9, 17, 30, 45, 12}});
    ASSERT_TRUE(modStats::computeStat(11, 1, 1, 1, sel));
    // The flags are compared entry by entry from index 1 up.
    for (std::size_t t = 1; t < unsorted.size(); ++t) ASSERT_EQ(modGame::tripletList()[t].flag, unsorted[t].flag);
}

TEST_F(StatTest, TypeTwelveReadsItsNumberFromTheSelector) {
    pick({49});
    ASSERT_TRUE(modStats::computeStat(12, 0, 1, 6, sel));
    // The selector still holds 49 after the run.
    EXPECT_EQ(sel.selectedNbr(1), 49);
    // Skips the entry whose num1 is 0. Every other triplet whose third number is not 49 is flagged
    // -1.
    for (const auto& t : modGame::tripletList())
        if (t.num1 != 0 && t.num3 != 49) {
            ASSERT_EQ(t.flag, -1);
        }
    // Type 11 afterwards clears the exclusions.
    const auto never = static_cast<std::size_t>(modStats::tripletRank(7, 8, 10));
    pick({49});
    ASSERT_TRUE(modStats::computeStat(12, 0, 1, 6, sel));
    EXPECT_EQ(modGame::tripletList()[never].flag, -1);
    ASSERT_TRUE(modStats::computeStat(11, 0, 1, 6, sel));
    EXPECT_EQ(modGame::tripletList()[never].flag, 0);
}

}  // namespace
}  // namespace qv
