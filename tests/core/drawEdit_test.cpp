// Adding, correcting, removing and sorting draws; the draw record itself.
#include "drawFixtures.h"
#include "core/errors.h"
#include "support/Child.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>

namespace qv::test {
namespace {

class DrawEdit : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
        loadTwoDraws();
    }
    // The file of two draws written anew, and loaded.
    void loadTwoDraws() {
        folder.write("tirages.dbl", dblBytes({{2004, 1, 3, 1, {5, 12, 23, 34, 41, 45, 7}},
                                              {2004, 1, 7, 2, {1, 2, 3, 4, 5, 6, 7}}}));
        db.load();
    }
    std::string file() const { return folder.read("tirages.dbl"); }
    TempFolder folder;
    FakeServices services;
    dbCombs db;
};

TEST_F(DrawEdit, ANewDrawIsAppendedAndWritten) {
    services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{41, 3, 18, 7, 29, 33, 12});
    services.prompts.dateAnswers.push_back(DrawDate{day(2003, 12, 31), 2});
    db.AddNewDBComb();
    ASSERT_EQ(services.prompts.numberRequests.size(), 1u);
    EXPECT_EQ(services.prompts.numberRequests[0].minCount, 7);
    EXPECT_EQ(services.prompts.numberRequests[0].maxCount, 7);
    ASSERT_EQ(services.prompts.dateRequests.size(), 1u);
    EXPECT_EQ(services.prompts.dateRequests[0].date, oledate::today());
    EXPECT_EQ(services.prompts.dateRequests[0].drawOfDay, 1);
    // Earlier than the last draw, it still goes to the end, numbers in the order picked.
    ASSERT_EQ(db.Count(), 3);
    EXPECT_EQ(db.exportLines()[3], "31/12/2003;2;41;3;18;7;29;33;12");
    EXPECT_EQ(db.Item(3).comb().sum, 131);
    EXPECT_EQ(db.Item(3).comb().sumtot, 143);
    dbCombs fromFile;
    pointAt(fromFile, folder);
    fromFile.load();
    EXPECT_EQ(fromFile.exportLines(), db.exportLines());
}

// Every day the date dialog gives, from 1 January 1753 to 31 December 9999, added or
// set by a correction, is written and read back by the next start with its draw; a date
// given with a time of day is that day (before 30 December 1899 as after it).
TEST_F(DrawEdit, ADrawOfAnyDayTheDateDialogGivesIsReadBack) {
    const struct {
        double given;
        const char* shown;
    } cases[] = {
        {day(1800, 6, 15), "15/06/1800"},        {day(1753, 1, 1), "01/01/1753"},
        {day(1899, 12, 30), "30/12/1899"},       {day(1899, 12, 29), "29/12/1899"},
        {day(9999, 12, 31), "31/12/9999"},       {day(1800, 6, 15) - 0.25, "15/06/1800"},  // 6:00
        {day(1899, 12, 30) - 0.5, "30/12/1899"},  // noon
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        loadTwoDraws();
        services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{41, 3, 18, 7, 29, 33, 12});
        services.prompts.dateAnswers.push_back(DrawDate{c.given, 2});
        ASSERT_TRUE(db.AddNewDBComb());
        // The draw at position 1 corrected to the same day, draw 1.
        services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{5, 12, 23, 34, 41, 45, 8});
        services.prompts.dateAnswers.push_back(DrawDate{c.given, 1});
        ASSERT_TRUE(db.modify(1));
        dbCombs fromFile;
        pointAt(fromFile, folder);
        fromFile.load();
        EXPECT_TRUE(services.messages.shown.empty());
        ASSERT_EQ(fromFile.Count(), 3);
        const std::vector<std::string> lines = fromFile.exportLines();
        EXPECT_EQ(lines, db.exportLines());
        // Sorted by the correction: the two draws of that day together, in order.
        const std::vector<std::string> ofTheDay = {std::string(c.shown) + ";1;5;12;23;34;41;45;8",
                                                   std::string(c.shown) + ";2;41;3;18;7;29;33;12"};
        EXPECT_NE(std::search(lines.begin(), lines.end(), ofTheDay.begin(), ofTheDay.end()), lines.end());
        for (const dbComb& draw : fromFile) EXPECT_EQ(draw.day, oledate::dayOf(draw.day));  // whole days
    }
}

TEST_F(DrawEdit, ANewDrawCancelledInEitherDialogAddsNothing) {
    const std::string before = file();
    db.AddNewDBComb();  // the number selector cancelled
    EXPECT_TRUE(services.prompts.dateRequests.empty());
    services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7});
    db.AddNewDBComb();  // the date dialog closed without a date
    EXPECT_EQ(services.prompts.dateRequests.size(), 1u);
    EXPECT_EQ(db.Count(), 2);
    EXPECT_EQ(file(), before);
}

TEST_F(DrawEdit, CorrectingStartsFromTheDrawsOwnNumbersDateAndDrawOfTheDay) {
    services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{5, 12, 23, 34, 41, 44, 7});
    services.prompts.dateAnswers.push_back(DrawDate{day(2004, 1, 3), 1});
    db.modify(1);
    EXPECT_EQ(services.prompts.numberRequests[0].preset, (std::vector<std::int16_t>{5, 12, 23, 34, 41, 45, 7}));
    ASSERT_EQ(services.prompts.dateRequests.size(), 1u);
    EXPECT_EQ(services.prompts.dateRequests[0].date, day(2004, 1, 3));
    EXPECT_EQ(services.prompts.dateRequests[0].drawOfDay, 1);
    EXPECT_EQ(db.exportLines()[1], "03/01/2004;1;5;12;23;34;41;44;7");
}

TEST_F(DrawEdit, ACorrectedDateSortsTheDrawIntoPlace) {
    services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{5, 12, 23, 34, 41, 45, 7});
    services.prompts.dateAnswers.push_back(DrawDate{day(2004, 1, 10), 1});
    db.modify(1);
    EXPECT_EQ(db.Item(2).day, day(2004, 1, 10));
    dbCombs fromFile;
    pointAt(fromFile, folder);
    fromFile.load();
    EXPECT_EQ(fromFile.exportLines(), db.exportLines());
}

// A correction given up in either dialog, or confirmed in both as the draw stood, changes
// nothing and writes nothing: the file keeps its inode and bytes, no save waits for
// another copy's lock and no box is shown, even while another copy saves the file or
// after it saved it.
TEST_F(DrawEdit, ACorrectionGivenUpWritesNothingWaitsForNothingAndSaysNothing) {
    enum class OtherCopy { none, saving, savedMeanwhile };
    enum class Answer { numbersCancelled, dateDialogClosed, confirmedAsItStood };
    const struct {
        const char* name;
        Answer answer;
        OtherCopy other;
    } cases[] = {
        {"numbersCancelled", Answer::numbersCancelled, OtherCopy::none},
        {"dateDialogClosed", Answer::dateDialogClosed, OtherCopy::none},
        {"dateDialogClosedWhileAnotherCopySaves", Answer::dateDialogClosed, OtherCopy::saving},
        {"dateDialogClosedAfterAnotherCopySaved", Answer::dateDialogClosed, OtherCopy::savedMeanwhile},
        {"confirmedAsItStood", Answer::confirmedAsItStood, OtherCopy::none},
        {"confirmedAsItStoodWhileAnotherCopySaves", Answer::confirmedAsItStood, OtherCopy::saving},
        {"confirmedAsItStoodAfterAnotherCopySaved", Answer::confirmedAsItStood, OtherCopy::savedMeanwhile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadTwoDraws();
        if (c.other == OtherCopy::savedMeanwhile) {
            dbCombs other;
            pointAt(other, folder);
            other.load();
            ASSERT_NE(other.Add(day(2004, 1, 10), 1, oneToSeven(), true), nullptr);
        }
        pid_t holder = -1;
        if (c.other == OtherCopy::saving) {
            holder = holdingTheSaveLock(folder.file("tirages.dbl"));
            ASSERT_GT(holder, 0);
            // A save that did wait would end, given up, rather than hang the test.
            services.saveWaits.cancelAfterPolls = 5;
        }
        services.messages.shown.clear();
        services.saveWaits.begun = 0;
        if (c.answer == Answer::dateDialogClosed)
            services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{1, 2, 3, 4, 5, 8, 9});
        if (c.answer == Answer::confirmedAsItStood) {
            // The draw at position 2 as it stands: 07/01/2004, draw 2, 1 to 6 and 7.
            services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7});
            services.prompts.dateAnswers.push_back(DrawDate{day(2004, 1, 7), 2});
        }
        const auto draws = db.exportLines();
        const std::string bytes = file();
        struct stat before{};
        ASSERT_EQ(::stat(folder.file("tirages.dbl").c_str(), &before), 0);

        EXPECT_FALSE(db.modify(2));

        if (holder > 0) {
            ::kill(holder, SIGKILL);
            waitChild(holder);
        }
        EXPECT_EQ(db.exportLines(), draws);
        struct stat after{};
        ASSERT_EQ(::stat(folder.file("tirages.dbl").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(file(), bytes);
        EXPECT_EQ(services.saveWaits.begun, 0);
        for (const ShownMessage& box : services.messages.shown) ADD_FAILURE() << box.text;
    }
}

TEST_F(DrawEdit, RemovingADrawWritesTheFile) {
    db.Remove(1);
    dbCombs fromFile;
    pointAt(fromFile, folder);
    fromFile.load();
    ASSERT_EQ(fromFile.Count(), 1);
    EXPECT_EQ(fromFile.Item(1).day, day(2004, 1, 7));
    EXPECT_THROW(db.Remove(2), SystemError);
    EXPECT_THROW(db.Item(0), SystemError);
}

TEST_F(DrawEdit, ClearLeavesTheFileAlone) {
    const std::string before = file();
    db.clear();
    EXPECT_EQ(db.Count(), 0);
    db.sort();
    EXPECT_EQ(file(), before);
}

// Sorting by (day, draw of the day).
std::vector<std::pair<double, int>> keys(const dbCombs& db) {
    std::vector<std::pair<double, int>> k;
    for (const dbComb& d : db) k.emplace_back(d.day, d.id);
    return k;
}

TEST(DrawSort, OrdersByDayThenDrawOfTheDay) {
    dbCombs db;
    lotoComb none;
    for (auto [d, id] : std::vector<std::pair<int, int>>{{3, 1}, {1, 2}, {1, 1}, {2, 1}})
        db.Add(day(2004, 1, d), static_cast<std::int16_t>(id), none, false);
    db.sort();
    EXPECT_EQ(keys(db), (std::vector<std::pair<double, int>>{
                            {day(2004, 1, 1), 1}, {day(2004, 1, 1), 2}, {day(2004, 1, 2), 1}, {day(2004, 1, 3), 1}}));
}

TEST(DrawSort, DrawsFollowedByTheirReverseComeOutInAdjacentPairs) {
    dbCombs db;
    lotoComb none;
    for (int d = 1; d <= 9; ++d) db.Add(day(2004, 2, d), 1, none, false);
    for (int d = 9; d >= 1; --d) db.Add(day(2004, 2, d), 1, none, false);
    db.sort();
    ASSERT_EQ(db.Count(), 18);
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(db.Item(i).day, day(2004, 2, (i + 1) / 2));
}

TEST(DrawRecord, CountsEvenNumbers) {
    dbComb d;
    const std::int16_t nums[] = {2, 4, 7, 9, 11, 20};
    for (int i = 1; i <= 6; ++i) d.comb().setNum(i, nums[i - 1]);
    d.comb().compl_ = 30;
    EXPECT_EQ(d.countPair(1), 4);
    EXPECT_EQ(d.countPair(0), 3);
    EXPECT_EQ(d.countPair(-1), 3);
}

TEST(DrawRecord, LaterMeansALaterDayOrTheSecondDrawOfTheDay) {
    dbComb first, second;
    first.day = second.day = day(2004, 1, 3);
    first.id = 1;
    second.id = 2;
    EXPECT_TRUE(second.isGreater(first));
    EXPECT_FALSE(first.isGreater(second));
    EXPECT_FALSE(first.isGreater(first));
    second.day -= 1;
    EXPECT_TRUE(first.isGreater(second));
    // Before day 0 the fraction is a time of the day: 30/12/1899 at noon (-0.5) is
    // day 0, and 29/12/1899 at 18:00 (-1.75) is day -1.
    first.day = 0;
    second.day = -0.5;
    EXPECT_TRUE(second.isGreater(first));
    EXPECT_FALSE(first.isGreater(second));
    first.day = -1.75;
    second.day = -1;
    EXPECT_TRUE(second.isGreater(first));
    EXPECT_FALSE(first.isGreater(second));
}

TEST(DrawRecord, ReadsALineThroughTheColumnTable) {
    dbComb d;
    const FdjColumns col = {0, 3, 4, 5, 6, 7, 8, 9, 1, 2};
    ASSERT_EQ(d.fromString("20040103;1;5; 12 ;23;34;41;45;7", col), DrawFault::none);
    EXPECT_EQ(d.day, day(2004, 1, 3));
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(d.comb().num(2), 12);
    EXPECT_EQ(d.comb().sum, 160);
    EXPECT_EQ(d.comb().sumtot, 167);
    EXPECT_EQ(d.fromString("20040103;1;5;;23;34;41;45;7", col), DrawFault::none);
    EXPECT_EQ(d.comb().num(2), 0);  // an empty field reads 0 ...
    EXPECT_EQ(d.check(), DrawFault::badNumbers);  // ... which no draw holds
}

}  // namespace
}  // namespace qv::test
