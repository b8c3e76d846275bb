// Every statistic type over a full-size history of 5,000 draws imported from an
// operator's results file, checked against figures counted straight from the
// definitions (sets and scans, no shared code with the engine).
#include "core/drawFixtures.h"
#include "statFixture.h"
#include "statistics/statReport.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <random>

namespace qv {
namespace {

// Builds one repeatable history of 5,000 random draws, imports it before each test, and compares
// the engine's per-number results for each statistic type with counts made here by scanning the
// draws. SetUpTestSuite shuffles the 49 numbers with a fixed seed and keeps the first seven of
// each shuffle, so every draw holds seven distinct numbers. It stores them newest first as
// results-file text in resultsText. Each check runs over the whole history and over a middle
// slice, with and without the complementary number.
constexpr int kDraws = 5000;

class LongHistoryTest : public test::StatTest {
protected:
    static void SetUpTestSuite() {
        StatTest::SetUpTestSuite();
        // A fixed seed gives the same draws on every run, so a failing figure can be reproduced.
        std::mt19937 random(2008);
        std::vector<int> balls(49);
        for (int i = 0; i < 49; ++i) balls[static_cast<std::size_t>(i)] = i + 1;
        const double first = oledate::fromCivil({1976, 5, 19});
        std::vector<test::Draw> newestFirst;
        for (int k = 0; k < kDraws; ++k) {
            std::shuffle(balls.begin(), balls.end(), random);
            const auto day = oledate::toCivil(first + 3.5 * k);
            // Inserting at the front leaves the newest draw first in the list handed to the file
            // writer.
            newestFirst.insert(newestFirst.begin(),
                               test::Draw{day.year, day.month, day.day, 1, {balls.begin(), balls.begin() + 7}});
        }
        resultsText() = test::resultsFile(newestFirst);
    }
    // A function-local static carries the text from suite setup into each test.
    static std::string& resultsText() {
        static std::string text;
        return text;
    }
    void SetUp() override {
        test::pointAt(drawDB(), folder);
        // Cleared before each import, so the count check below sees exactly these draws and not an
        // earlier import added to them.
        drawDB().clear();
        ASSERT_TRUE(drawDB().importFdjPath(folder.write("resultats.csv", resultsText())));
        ASSERT_EQ(drawDB().Count(), kDraws);
    }

    // six passes 0 where held passes wc, so the two agree when wc is 0; holdsAll needs every
    // chosen number held.
    static bool six(int i, int x) { return drawDB().Item(i).comb().isInside(static_cast<std::int16_t>(x), 0); }
    static bool held(int i, int x, int wc) { return drawDB().Item(i).comb().isInside(static_cast<std::int16_t>(x), static_cast<std::int16_t>(wc)); }
    static bool holdsAll(int i, const std::vector<std::int16_t>& s, int wc) {
        return std::all_of(s.begin(), s.end(), [&](int x) { return held(i, x, wc); });
    }
    // Reads statResult for 1 to last in order, matching the vectors built by perNumber and the
    // histograms below.
    static std::vector<int> engine(int last) {
        std::vector<int> v;
        for (int x = 1; x <= last; ++x) v.push_back(modStats::statResult(x));
        return v;
    }
    template <typename F>
    static std::vector<int> perNumber(F f) {
        std::vector<int> v;
        for (int x = 1; x <= 49; ++x) v.push_back(f(x));
        return v;
    }
    test::TempFolder folder;
};

struct Range {
    int start, end, wc;
};

// The whole history and the slice from 1234 to 4321, each with wc of 0 and 1.
const Range kRanges[] = {{1, kDraws, 0}, {1, kDraws, 1}, {1234, 4321, 0}, {1234, 4321, 1}};

// The chosen numbers of the types that ask one to four of them.
const std::vector<std::vector<std::int16_t>> kChosenSets = {{7}, {23, 7}, {7, 23, 31}, {1, 2, 3, 4}};

TEST_F(LongHistoryTest, CountingTypesMatchTheDefinitions) {
    for (const auto& [s, e, wc] : kRanges) {
        SCOPED_TRACE(std::to_string(s) + ".." + std::to_string(e) + " compl " + std::to_string(wc));
        const auto w = static_cast<std::int16_t>(wc);
        // Type 1 counts, for each number, the draws in range that hold it.
        ASSERT_TRUE(modStats::computeStat(1, w, s, e, sel));
        EXPECT_EQ(engine(49), perNumber([&](int x) {
                      int n = 0;
                      for (int i = s; i <= e; ++i) n += held(i, x, wc);
                      return n;
                  }));
        for (const std::vector<std::int16_t>& chosen : kChosenSets) {
            pick(chosen);
            // Types 2 to 5 take one to four chosen numbers. For every other number they count the
            // draws holding all chosen numbers and that number among the six; chosen numbers score
            // 0.
            ASSERT_TRUE(modStats::computeStat(static_cast<std::int16_t>(chosen.size() + 1), w, s, e, sel));
            EXPECT_EQ(engine(49), perNumber([&](int x) {
                          if (std::find(chosen.begin(), chosen.end(), x) != chosen.end()) return 0;
                          int n = 0;
                          for (int i = s; i <= e; ++i) n += holdsAll(i, chosen, wc) && six(i, x);
                          return n;
                      }));
        }
        ASSERT_TRUE(modStats::computeStat(6, w, s, e, sel));
        // Type 6 is a histogram of draw sums. Six numbers add up to at most 44 + … + 49 = 279, or
        // 322 once 43 is added with the complementary number; a sum s goes at index s − 1.
        std::vector<int> sums(wc ? 322 : 279, 0);
        for (int i = s; i <= e; ++i) {
            int sum = 0;
            for (int x = 1; x <= 49; ++x) sum += held(i, x, wc) ? x : 0;
            ++sums[static_cast<std::size_t>(sum - 1)];
        }
        EXPECT_EQ(engine(static_cast<int>(sums.size())), sums);
        ASSERT_TRUE(modStats::computeStat(17, w, s, e, sel));
        // Type 17 is a histogram of how many even numbers a draw holds: 0 to 6, or 0 to 7 with the
        // complementary number.
        std::vector<int> even(wc ? 8 : 7, 0);
        for (int i = s; i <= e; ++i) {
            int n = 0;
            for (int x = 2; x <= 48; x += 2) n += held(i, x, wc);
            ++even[static_cast<std::size_t>(n)];
        }
        EXPECT_EQ(engine(static_cast<int>(even.size())), even);
    }
}

TEST_F(LongHistoryTest, PresenceTypesMatchTheDefinitions) {
    for (const auto& [s, e, wc] : kRanges) {
        SCOPED_TRACE(std::to_string(s) + ".." + std::to_string(e) + " compl " + std::to_string(wc));
        const auto w = static_cast<std::int16_t>(wc);
        ASSERT_TRUE(modStats::computeStat(7, w, s, e, sel));
        // Type 7 gives the last holding draw in range, counted from the end of the whole history,
        // so draw 5000 gives 1; a number never held gives 0.
        EXPECT_EQ(engine(49), perNumber([&](int x) {
                      for (int i = e; i >= s; --i)
                          if (held(i, x, wc)) return kDraws + 1 - i;
                      return 0;
                  }));
        ASSERT_TRUE(modStats::computeStat(8, w, s, e, sel));
        EXPECT_EQ(engine(49), perNumber([&](int x) {
                      int n = 0;
                      // Type 8 is the run of holding draws that ends at the range's last draw.
                      for (int i = e; i >= s && held(i, x, wc); --i) ++n;
                      return n;
                  }));
        ASSERT_TRUE(modStats::computeStat(9, w, s, e, sel));
        EXPECT_EQ(engine(49), perNumber([&](int x) {
                      // Type 9 is the longest gap between holdings, measured from just before the
                      // range starts; draws after the last holding are not counted.
                      int best = 0, previous = s - 1;
                      for (int i = s; i <= e; ++i)
                          if (held(i, x, wc)) {
                              best = std::max(best, i - previous - 1);
                              previous = i;
                          }
                      return best;
                  }));
        ASSERT_TRUE(modStats::computeStat(10, w, s, e, sel));
        EXPECT_EQ(engine(49), perNumber([&](int x) {
                      int best = 1, run = 1;
                      for (int i = s + 1; i <= e; ++i) {
                          // Type 10 is the longest run of consecutive draws holding the number.
                          // Each neighbouring pair must hold it among the six, or, with wc, both
                          // as complementary number; every run starts at 1.
                          const bool asCompl = wc && drawDB().Item(i).comb().compl_ == x &&
                                               drawDB().Item(i - 1).comb().compl_ == x;
                          run = (six(i, x) && six(i - 1, x)) || asCompl ? run + 1 : 1;
                          best = std::max(best, run);
                      }
                      return best;
                  }));
        for (const std::vector<std::int16_t>& chosen : kChosenSets) {
            pick(chosen);
            ASSERT_TRUE(modStats::computeStat(static_cast<std::int16_t>(chosen.size() + 12), w, s, e, sel));
            std::vector<int> periods;
            for (int i = s; i <= e; ++i) {
                if (holdsAll(i, chosen, wc)) continue;
                // Types 13 to 16 give the lengths of the runs of draws not holding all the chosen
                // numbers. A run opens at the range's start or after a draw that held them.
                if (i == s || holdsAll(i - 1, chosen, wc)) periods.push_back(0);
                ++periods.back();
            }
            const auto& t = modStats::tables();
            // The engine's periods sit from index 1, nAbsPeriods of them.
            EXPECT_EQ(std::vector<int>(t.absPeriods.begin() + 1, t.absPeriods.begin() + 1 + t.nAbsPeriods), periods);
        }
    }
}

TEST_F(LongHistoryTest, TripletTypesMatchTheDefinitions) {
    for (const auto& [s, e, wc] : kRanges) {
        SCOPED_TRACE(std::to_string(s) + ".." + std::to_string(e) + " compl " + std::to_string(wc));
        // drawn[a][b][c] for a < b < c, found by scanning each draw's held numbers.
        std::vector<char> drawn(50 * 50 * 50, 0);
        // Maps a < b < c to one index in a 50 × 50 × 50 table.
        auto key = [](int a, int b, int c) { return static_cast<std::size_t>((a * 50 + b) * 50 + c); };
        for (int i = s; i <= e; ++i)
            for (int a = 1; a <= 47; ++a)
                if (held(i, a, wc))
                    for (int b = a + 1; b <= 48; ++b)
                        if (held(i, b, wc))
                            for (int c = b + 1; c <= 49; ++c)
                                if (held(i, c, wc)) drawn[key(a, b, c)] = 1;
        ASSERT_TRUE(modStats::computeStat(11, static_cast<std::int16_t>(wc), s, e, sel));
        std::size_t unseen = 0;
        for (const auto& t : modGame::tripletList()) {
            if (t.num1 == 0) continue;
            const bool wasDrawn = drawn[key(t.num1, t.num2, t.num3)] != 0;
            // Type 11 marks each drawn triplet with -1 and leaves unseen ones at 0; the summary
            // states how many are unseen. Entries with num1 of 0 are skipped.
            ASSERT_EQ(t.flag, wasDrawn ? -1 : 0);
            unseen += !wasDrawn;
        }
        EXPECT_EQ(modStats::buildStatReport(*modStats::lastRun()).summary,
                  std::to_string(unseen) + " triplets non sortis");
        pick({17});
        ASSERT_TRUE(modStats::computeStat(12, static_cast<std::int16_t>(wc), s, e, sel));
        std::size_t with17 = 0;
        for (const auto& t : modGame::tripletList())
            with17 += t.num1 != 0 && drawn[key(t.num1, t.num2, t.num3)] && (t.num1 == 17 || t.num2 == 17 || t.num3 == 17);
        // 1128 is C(48,2), the number of triplets holding 17, so the report's rows are those among
        // them never drawn.
        EXPECT_EQ(modStats::buildStatReport(*modStats::lastRun()).rows.size(), 1128 - with17);
    }
}

TEST_F(LongHistoryTest, SummariesNameTheLastNumberHoldingTheBestValue) {
    ASSERT_TRUE(modStats::computeStat(1, 1, 1, kDraws, sel));
    int best = 1;
    for (int x = 1; x <= 49; ++x)
        if (modStats::statResult(x) >= modStats::statResult(best)) best = x;
    // Numbers below 10 are written with a leading zero.
    const std::string two = (best < 10 ? "0" : "") + std::to_string(best);
    EXPECT_EQ(modStats::buildStatReport(*modStats::lastRun()).summary,
              "Numéro le plus sorti: " + two + " (" + std::to_string(modStats::statResult(best)) + " fois)");
}

}  // namespace
}  // namespace qv
