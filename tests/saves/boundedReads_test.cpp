// Every reader takes of a file only what its format can hold: a file the program
// wrote, then padded to a gigabyte (a sparse tail of zeros, which costs no disk), is
// read in at most the format's bytes, and accepted with its surplus ignored or refused
// with a message, never read whole.
#include "../core/drawFixtures.h"
#include "core/appState.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/gameDef.h"
#include "statistics/pronostics.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace qv::test {
namespace {

constexpr off_t kPadded = off_t{1} << 30;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ReaderCase {
    const char* name;
    std::string file;
    std::function<void(const std::string& path)> write;  // the program's own save
    std::function<bool(const std::string& path)> read;
    bool accepted;          // the surplus is ignored (else the file is refused)
    std::uint64_t bound;    // the most bytes the reader may take
};

std::vector<ReaderCase> readerCases() {
    return {
        {"Payouts", "essai.rap", [](const std::string& path) { rapport().save(path); },
         [](const std::string& path) { return rapport().readFile(path); }, true, 12 * 128},
        {"Eliminators", "essai.elm",
         [](const std::string& path) {
             eliminators set;
             set.init();
             set.saveFile(path);
         },
         [](const std::string& path) {
             eliminators set;
             set.init();
             return set.loadFile(path);
         },
         true, (1 + 8 + 49) * 256},
        {"Predictions", "essai.pro",
         [](const std::string& path) {
             pronostics set;
             pronos rule;
             rule.label = "essai";
             rule.n = 3;
             rule.pronoType = 2;
             set.Add(rule, "");
             set.save(path);
         },
         [](const std::string& path) { return pronostics().load(path); }, true, 256 + 2 * 256},
        {"GameDefinition", "rgame-0.gam",
         [](const std::string&) {
             gameDef def;
             def.setLabel("essai");
             def.setNSelect(7);
             def.setNWin(3);
             def.setNCond(3);
             def.addStrComb("01 / 02 / 03 / 04 / 05 / 06");
             def.saveAs(false, 0);
         },
         [](const std::string&) {
             gameDef def;
             def.setFile(std::make_shared<xFile>());
             def.file()->setName("rgame-0.gam");
             return def.load();
         },
         true, 9 * 128},
        // The zeros after the draws are no draws: refused at the first of them.
        {"Draws", "tirages.dbl",
         [](const std::string& path) {
             const std::vector<Draw> one = {{2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 7}}};
             writeBytes(path, dblBytes(one));
         },
         [](const std::string& path) {
             dbCombs db;
             db.dbFile().setFullName(path);
             db.load();
             return db.Count() > 0;
         },
         false, 128 + 512 * 128},
        // Larger than any history of the operator: refused before a byte is read.
        {"Import", "resultats.txt",
         [](const std::string& path) {
             writeBytes(path, resultsFile({{2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 7}}}));
         },
         [](const std::string& path) {
             dbCombs db;
             db.dbFile().setFullName(path + ".dbl");
             return db.importFdjPath(path);
         },
         false, 0},
    };
}

class BoundedRead : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        initIdentity();
        setProgramFolder(folder.path());
    }
    void TearDown() override { setProgramFolder("."); }
    TempFolder folder;
    FakeServices services;
};

TEST_P(BoundedRead, TakesOnlyWhatTheFormatHolds) {
    const ReaderCase c = readerCases()[GetParam()];
    const std::string path = folder.file(c.file);
    c.write(path);
    ASSERT_TRUE(files::exists(path)) << c.name;
    ASSERT_EQ(::truncate(path.c_str(), kPadded), 0);
    services.messages.shown.clear();

    const std::uint64_t before = files::bytesRead();
    EXPECT_EQ(c.read(path), c.accepted) << c.name;
    EXPECT_LE(files::bytesRead() - before, c.bound) << c.name;
    // A refused file is reported; an accepted one says nothing.
    EXPECT_EQ(services.messages.shown.empty(), c.accepted) << c.name;
    EXPECT_EQ(files::size(path), static_cast<std::uint64_t>(kPadded)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, BoundedRead, ::testing::Range<std::size_t>(0, readerCases().size()),
                         [](const auto& info) { return std::string(readerCases()[info.param].name); });

// A game file of one grid, padded with zero records to the given length: its load
// is refused with one box, the game left empty.
class BoundedGameFile : public ::testing::Test {
protected:
    void SetUp() override { initIdentity(); }
    // The text of the refusal of the file padded to `length` bytes.
    std::string refusalOfPadded(off_t length) {
        game grids;
        grids.Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
        const std::string path = folder.file("essai.lst");
        EXPECT_TRUE(grids.saveFile(path));
        EXPECT_EQ(::truncate(path.c_str(), length), 0);
        EXPECT_FALSE(loaded.loadFile(path));
        EXPECT_EQ(loaded.Count(), 0);
        EXPECT_EQ(services.messages.shown.size(), 1u);
        return services.messages.shown.empty() ? std::string() : services.messages.shown[0].text;
    }
    TempFolder folder;
    FakeServices services;
    game loaded;
};

// A game file holds every grid of 6 numbers out of 49 at most once: a longer one is
// refused before a grid is read or memory taken for its grids.
TEST_F(BoundedGameFile, MoreGridsThanAllOf49IsRefusedUnread) {
    const std::string text = refusalOfPadded(off_t{128} * 13'983'818);  // the header and 13983817 records
    EXPECT_NE(text.find("13983816"), std::string::npos) << text;
    EXPECT_EQ(loaded.grids().capacity(), 0u);
}

// A game file padded past its grids is refused at its first padding record, having
// taken room only for the grids of the first round it read, not for all it announces.
TEST_F(BoundedGameFile, APaddedFileIsRefusedWithoutRoomForAllItAnnounces) {
    const std::string text = refusalOfPadded(kPadded);
    EXPECT_NE(text.find("la grille 2 "), std::string::npos) << text;
    // The first round of the load is a few of its polls out of some thirty.
    EXPECT_LT(loaded.grids().capacity(), static_cast<std::size_t>(kPadded) / 128 / 4);
}

}  // namespace
}  // namespace qv::test
