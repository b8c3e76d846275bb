// The parallel loops: the helper itself, and each long command giving on four
// threads exactly what it gives on one.
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/parallel/parallelFor.h"
#include "games/eliminators.h"
#include "games/reducedSearch.h"
#include "gameFixtures.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include <sched.h>

namespace qv {
namespace {

// A loop body that counts each item it is given into `seen`.
auto countInto(std::vector<int>& seen) {
    return [&seen](std::int64_t first, std::int64_t last) {
        for (std::int64_t i = first; i < last; ++i) ++seen[static_cast<std::size_t>(i)];
    };
}

class ParallelLoops : public ::testing::Test {
protected:
    ParallelLoops() {
        modMaths::initCnk();
        test::initIdentity();
    }
    ~ParallelLoops() override { parallel::setThreadLimit(0); }

    // What f gives on one thread and on four (whatever the machine's load).
    template <typename R>
    std::pair<R, R> oneAndFour(const std::function<R()>& f) {
        parallel::setThreadLimit(1);
        R one = f();
        parallel::setThreadLimit(4);
        R four = f();
        return {one, four};
    }

    static std::vector<std::int16_t> numbers(int n) {
        std::vector<std::int16_t> s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<std::int16_t>(49 - i));  // descending
        return s;
    }

    test::FakeServices fakes;
    test::TempFolder folder;
};

TEST_F(ParallelLoops, RoundsCoverEveryItemOnceAndReportOnTheCallingThread) {
    parallel::setThreadLimit(4);
    const std::thread::id caller = std::this_thread::get_id();
    for (const std::int64_t count : {0, 1, 63, 1000, 100'003}) {
        std::vector<int> seen(static_cast<std::size_t>(count), 0);
        std::vector<std::int64_t> reports;
        bool onCaller = true;
        const bool finished = parallel::forRounds(
            count, 10'000, countInto(seen),
            [&](std::int64_t done) {
                onCaller = onCaller && std::this_thread::get_id() == caller;
                reports.push_back(done);
                return true;
            });
        EXPECT_TRUE(finished);
        EXPECT_TRUE(onCaller);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), count) << count;
        EXPECT_EQ(reports.size(), static_cast<std::size_t>((count + 9'999) / 10'000)) << count;
        if (!reports.empty()) {
            EXPECT_EQ(reports.back(), count);
        }
    }
    // Stopped after the second round: no item of a later round is touched.
    std::vector<int> seen(50'000, 0);
    EXPECT_FALSE(parallel::forRounds(
        50'000, 10'000, countInto(seen), [](std::int64_t done) { return done < 20'000; }));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 20'000);
    EXPECT_EQ(parallel::roundSize(38'760, 5'000), 5'000);
    EXPECT_EQ(parallel::roundSize(13'983'816, 5'000), 440'000);
}

// Growing rounds: every item once, and between called on the calling thread at the
// items fixed rounds would give it; a stop leaves every item before it done once.
TEST_F(ParallelLoops, GrowingRoundsReportWhereFixedRoundsWould) {
    parallel::setThreadLimit(4);
    const std::thread::id caller = std::this_thread::get_id();
    for (const std::int64_t count : {0, 1, 4'999, 5'000, 1'000'003}) {
        std::vector<int> seen(static_cast<std::size_t>(count), 0);
        std::vector<std::int64_t> reports, fixed;
        bool onCaller = true;
        const auto body = countInto(seen);
        EXPECT_TRUE(parallel::forGrowingRounds(count, 5'000, body, [&](std::int64_t done) {
            onCaller = onCaller && std::this_thread::get_id() == caller;
            reports.push_back(done);
            return true;
        }));
        EXPECT_TRUE(onCaller);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), count) << count;
        parallel::forRounds(count, 5'000, body, [&](std::int64_t done) {
            fixed.push_back(done);
            return true;
        });
        EXPECT_EQ(reports, fixed) << count;
    }
    std::vector<int> seen(1'000'000, 0);
    std::vector<std::int64_t> reports;
    EXPECT_FALSE(parallel::forGrowingRounds(
        1'000'000, 5'000, countInto(seen),
        [&](std::int64_t done) {
            reports.push_back(done);
            return done < 20'000;
        }));
    EXPECT_EQ(reports, (std::vector<std::int64_t>{5'000, 10'000, 15'000, 20'000}));
    EXPECT_EQ(std::count(seen.begin(), seen.begin() + 20'000, 1), 20'000);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 1; }), 0);
}

// A loop inside a chunk, and loops started on two threads at once, run whole (the
// inner or second one on its own thread) and leave nothing waiting.
TEST_F(ParallelLoops, NestedAndSimultaneousLoopsRunEveryItemOnce) {
    parallel::setThreadLimit(4);
    constexpr std::int64_t kOuter = 64, kInner = 5'000;
    const auto nested = [&] {
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(kOuter * kInner));
        parallel::forChunks(kOuter, 1, [&](std::int64_t first, std::int64_t last) {
            for (std::int64_t o = first; o < last; ++o)
                parallel::forChunks(kInner, 100, [&](std::int64_t a, std::int64_t b) {
                    for (std::int64_t i = a; i < b; ++i) seen[static_cast<std::size_t>(o * kInner + i)]++;
                });
        });
        return std::count_if(seen.begin(), seen.end(), [](const std::atomic<int>& n) { return n == 1; });
    };
    std::int64_t other = 0;
    std::thread second([&] { other = nested(); });
    EXPECT_EQ(nested(), kOuter * kInner);
    second.join();
    EXPECT_EQ(other, kOuter * kInner);
}

// The loops take one thread for each core the program may run on, and give the
// calling thread back its cores after a loop that ran it on one of them.
TEST_F(ParallelLoops, ThreadsFollowTheCoresTheProgramMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const int cores = CPU_COUNT(&all);
    parallel::setThreadLimit(0);
    EXPECT_EQ(parallel::threadCount(), cores);
    parallel::setThreadLimit(1);
    EXPECT_EQ(parallel::threadCount(), 1);
    parallel::setThreadLimit(cores + 3);
    EXPECT_EQ(parallel::threadCount(), cores);

    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) cpus.push_back(cpu);
    for (const std::size_t keep : {std::size_t{1}, std::size_t{2}}) {
        if (keep > cpus.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < keep; ++i) CPU_SET(cpus[cpus.size() - 1 - i], &some);
        ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
        parallel::setThreadLimit(0);
        EXPECT_EQ(parallel::threadCount(), static_cast<int>(keep));
        std::atomic<std::int64_t> sum{0};
        parallel::forChunks(100'000, 1'000, [&](std::int64_t a, std::int64_t b) { sum += b - a; });
        EXPECT_EQ(sum, 100'000);
        cpu_set_t after;
        ASSERT_EQ(::sched_getaffinity(0, sizeof after, &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&after, &some));
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

TEST_F(ParallelLoops, EveryCombinationEliminationAndLoadGiveTheSameGrids) {
    const auto built = oneAndFour<std::vector<gameComb>>([&] {
        game g = test::gameOf({{1, 2, 3, 4, 5, 6}});
        EXPECT_TRUE(g.computeManual(numbers(20)));
        return g.grids();
    });
    ASSERT_EQ(built.first.size(), 38'761u);
    EXPECT_EQ(built.first, built.second);

    curEliminators() = eliminators{};
    curEliminators().init();
    const std::array<std::int16_t, 8> values{4, 4, 70, 230, 5, 5, 3, 0};
    for (int k = 1; k <= 8; ++k) {
        curEliminators().Item(k).status = 1;
        curEliminators().Item(k).Value = values[static_cast<std::size_t>(k - 1)];
    }
    curEliminators().Item(8).setEliminNbr(13, -1);
    const auto kept = oneAndFour<std::vector<gameComb>>([&] {
        game g;
        for (const gameComb& c : built.first) g.Add(c);
        g.EliminComb();
        return g.grids();
    });
    EXPECT_GT(kept.first.size(), 0u);
    EXPECT_LT(kept.first.size(), built.first.size());
    EXPECT_EQ(kept.first, kept.second);
    curEliminators() = eliminators{};

    game source;
    for (const gameComb& c : built.first) source.Add(c);
    const std::string path = folder.path() + "/all.lst";
    ASSERT_TRUE(source.saveFile(path));
    const auto loaded = oneAndFour<std::vector<gameComb>>([&] {
        game g = test::gameOf({{7, 8, 9, 10, 11, 12}});
        EXPECT_TRUE(g.loadFile(path));
        return g.grids();
    });
    ASSERT_EQ(loaded.first.size(), 38'762u);
    EXPECT_TRUE(std::equal(built.first.begin(), built.first.end(), loaded.first.begin() + 1));
    EXPECT_EQ(loaded.first, loaded.second);
}

// Elimination decides grid by grid, so a game filtered whole keeps what its parts
// filtered one by one keep, in the same order. The whole game spans several of the
// blocks the kept grids are packed in (each part lies inside one), and the cases
// take away grids everywhere, mostly at the start, only a few, or none, so that the
// blocks move alone, in runs side by side, or not at all.
struct WholeAndPartsCase {
    const char* name;
    int numbers;                                         // every combination of the highest ones
    std::vector<std::pair<int, std::int16_t>> switched;  // eliminator, value
    std::int16_t listed;                                 // the list of eliminator 8
};

TEST_F(ParallelLoops, EliminationOfAWholeGameKeepsWhatItsPartsKeep) {
    const std::vector<WholeAndPartsCase> cases = {
        {"small sums and four in a row", 23, {{3, 60}, {7, 3}}, 0},
        {"two even numbers: most grids go", 30, {{5, 2}}, 0},
        {"high sums: the first grids go", 30, {{4, 200}}, 0},
        {"six in a row: a few grids go", 30, {{7, 5}}, 0},
        {"a listed number and three of a ten", 30, {{1, 3}, {8, 0}}, 33},
        {"nothing on", 30, {}, 0},
    };
    parallel::setThreadLimit(4);
    for (const WholeAndPartsCase& c : cases) {
        SCOPED_TRACE(c.name);
        game all;
        ASSERT_TRUE(all.computeManual(numbers(c.numbers)));
        curEliminators() = eliminators{};
        curEliminators().init();
        for (const auto& [k, value] : c.switched) {
            curEliminators().Item(k).status = 1;
            curEliminators().Item(k).Value = value;
        }
        if (c.listed != 0) curEliminators().Item(8).setEliminNbr(c.listed, -1);

        std::vector<gameComb> expected;
        constexpr std::size_t kPart = 30'000;
        for (std::size_t first = 0; first < all.grids().size(); first += kPart) {
            game part;
            const std::size_t last = std::min(all.grids().size(), first + kPart);
            for (std::size_t i = first; i < last; ++i) part.Add(all.grids()[i]);
            part.EliminComb();
            expected.insert(expected.end(), part.grids().begin(), part.grids().end());
        }
        const std::size_t before = all.grids().size();
        all.EliminComb();
        EXPECT_GT(expected.size(), 0u);
        if (!c.switched.empty()) {
            EXPECT_LT(expected.size(), before);
        }
        EXPECT_EQ(all.grids(), expected);
    }
    curEliminators() = eliminators{};
}

TEST_F(ParallelLoops, VerificationGivesTheSameResultsAndWinningDraws) {
    std::mt19937 random(7);
    game g;
    for (int i = 0; i < 3000; ++i) {
        std::array<std::int16_t, 6> n{};
        for (std::size_t t = 0; t < 6; ++t) n[t] = static_cast<std::int16_t>(8 * t + 1 + random() % 8);
        g.Add(test::grid(n));
    }
    dbCombs db;
    std::vector<lotoComb> draws;
    for (int i = 0; i < 700; ++i) {
        std::array<std::int16_t, 6> n{};
        for (std::size_t t = 0; t < 6; ++t) n[t] = static_cast<std::int16_t>(8 * t + 1 + random() % 8);
        draws.push_back(test::draw(n, 49));
        db.Add(1000 + i, 1, draws.back(), false);
    }
    using Outcome = std::vector<std::int64_t>;
    auto outcome = [](const gameResult& r, const gameWins* wins) {
        Outcome o;
        for (int k = 1; k <= gameResult::kRanks; ++k) {
            o.push_back(r.nWin(k));
            o.push_back(static_cast<std::int64_t>(r.price(k) * 100));
            if (!wins) continue;
            for (const gameWin& w : wins->wins(k)) o.insert(o.end(), {w.idbcomb, w.nWin});
        }
        return o;
    };
    const auto history = oneAndFour<Outcome>([&] {
        test::RecordingBar bar;
        gameWins wins;
        const gameResult r = VerifyGame(db, g, bar, wins);
        EXPECT_EQ(bar.values.size(), 700u / 16 + 1);
        return outcome(r, &wins);
    });
    EXPECT_EQ(history.first, history.second);
    EXPECT_GT(history.first[4], 0);  // some grids won rank 3
    const auto list = oneAndFour<Outcome>([&] {
        test::RecordingBar bar;
        return outcome(g.verifyCombList(draws, 700, bar), nullptr);
    });
    EXPECT_EQ(list.first, list.second);
}

TEST_F(ParallelLoops, TakingEveryCandidateGivesTheSameGrids) {
    const auto grids = oneAndFour<std::vector<gameComb>>([] {
        std::vector<gameComb> g;
        EXPECT_TRUE(reducedSearch::search(1, 6, 25, g));
        return g;
    });
    ASSERT_EQ(grids.first.size(), 42'504u);  // C(24, 5)
    EXPECT_EQ(grids.first, grids.second);
}

}  // namespace
}  // namespace qv
