// The per-draw analysis on the fixture's draws.
#include "statFixture.h"
#include "statistics/drawAnalysis.h"

namespace qv {
namespace {

using test::StatTest;

// Calls the per-draw analysis on the fixture's draws with lists of analysis kinds and checks the
// rows it fills: values, French labels and the row count. Kinds 1 to 3 give sums and even and odd
// counts. Kinds 4 to 6 give the draws elapsed since each number, pair and triplet of the draw was
// last held. Kinds 7 and 8 give group maxima, and kinds the analysis does not know add no row.
struct Rows {
    std::vector<std::int32_t> values;
    std::vector<std::string> labels;
    std::int32_t count = -1;
};

Rows analyse(std::int32_t draw, std::vector<std::int32_t> kinds) {
    Rows r;
    // Index 0 is a filler, so the analysis reads kinds from 1 up to the count passed as the last
    // argument, which is the caller's list size.
    kinds.insert(kinds.begin(), 0);  // the lists start at 1
    modStats::analyseTir(draw, r.values, r.labels, r.count, kinds, static_cast<std::int32_t>(kinds.size()) - 1);
    return r;
}

TEST_F(StatTest, SumsAndEvenNumbersReadTheDrawAsStored) {
    const Rows r = analyse(4, {1, 2, 3});
    ASSERT_EQ(r.count, 4);
    // Draw 4 holds 5 9 30 31 32 33 with 2 as complementary number, giving sums of 140 without it
    // and 142 with it. The even and odd counts take all seven numbers: 2 30 32 against 5 9 31 33.
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{0, 140, 142, 3, 4}));
    EXPECT_EQ(r.labels[1], "Somme des numéros de la combinaison sans complémentaire");
    EXPECT_EQ(r.labels[2], "Somme des numéros de la combinaison avec complémentaire");
    EXPECT_EQ(r.labels[3], "Nombre de  numéros pairs");
    EXPECT_EQ(r.labels[4], "Nombre de  numéros impairs");
}

TEST_F(StatTest, AbsencesCountBackToTheLastDrawHoldingTheSet) {
    Rows r = analyse(6, {4});
    // Draw 6 has five draws before it. A number also held in draw 5 scores 1, and one absent from
    // all five earlier draws scores 5.
    ASSERT_EQ(r.count, 7);
    // The seven numbers ascending, the complementary number among them.
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{0, 1, 1, 1, 5, 5, 5, 5}));
    EXPECT_EQ(r.labels[1], "Nombre de tirages écoulés pour le numéro 02");
    EXPECT_EQ(r.labels[7], "Nombre de tirages écoulés pour le numéro 47");

    // Draw 3 follows draw 2, whose complementary number 3 completes the pair and the triplet.
    r = analyse(3, {4, 5, 6});
    // Seven numbers give 21 pairs and 35 triplets. The pair rows start at 8, and the triplet rows
    // run from 7 + 21 + 1 = 29 to 63.
    ASSERT_EQ(r.count, 7 + 21 + 35);
    EXPECT_EQ(r.labels[8], "Nombre de tirages écoulés pour le couple (01,02)");
    EXPECT_EQ(r.values[8], 1);
    EXPECT_EQ(r.labels[9], "Nombre de tirages écoulés pour le couple (01,03)");
    EXPECT_EQ(r.values[9], 1);
    EXPECT_EQ(r.labels[29], "Nombre de tirages écoulés pour le triplé (01,02,03)");
    EXPECT_EQ(r.values[29], 1);
    EXPECT_EQ(r.labels[63], "Nombre de tirages écoulés pour le triplé (21,22,23)");
    EXPECT_EQ(r.values[63], 2);  // never drawn: the count of earlier draws

    // The result is how far back the latest holding draw lies: 4 − 1 = 3 here and 6 − 5 = 1 two
    // lines down. A 0 leaves a slot out.
    EXPECT_EQ(modStats::nTirSinceComb(4, 2, 5, 0), 3);  // draw 1 holds both
    EXPECT_EQ(modStats::nTirSinceComb(4, 5, 0, 0), 3);
    EXPECT_EQ(modStats::nTirSinceComb(6, 2, 5, 9), 1);
}

TEST_F(StatTest, FirstDrawScoresZeroEverywhere) {
    const Rows r = analyse(1, {4, 5, 6});
    ASSERT_EQ(r.count, 63);
    // With no earlier draw, every row is 0: singles, pairs and triplets alike.
    for (std::int32_t i = 1; i <= r.count; ++i) EXPECT_EQ(r.values[static_cast<std::size_t>(i)], 0) << i;
}

TEST_F(StatTest, GroupsGiveTheirTopCountAndTheHighestGroupHoldingIt) {
    test::fillDrawDB({{3, 7, 12, 25, 33, 41, 48}});
    // In tens, 3 and 7 share one group and 41 and 48 another, each with two numbers; the higher of
    // the two groups, 4, is reported.
    const Rows r = analyse(1, {7, 8});
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{0, 2, 0, 2, 4}));
    EXPECT_EQ(r.labels[1], "Nombre maxi de numéros de la même septaine");
    EXPECT_EQ(r.labels[2], "Septaine la plus représentée");
    EXPECT_EQ(r.labels[3], "Nombre maxi de numéros de la même dizaine");
    EXPECT_EQ(r.labels[4], "Dizaine la plus représentée");
}

TEST_F(StatTest, UnknownKindsAddNothing) {
    Rows r = analyse(4, {9, 1});
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.values[1], 140);
    // Rows the caller left stay untouched, and the count restarts at each call, so a list holding
    // only an unknown kind reports 0.
    r.values = {0, 77};
    r.labels = {"", "earlier"};
    std::vector<std::int32_t> kinds{0, 9};
    modStats::analyseTir(4, r.values, r.labels, r.count, kinds, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.values, (std::vector<std::int32_t>{0, 77}));
}

}  // namespace
}  // namespace qv
