// The draw database file "tirages.dbl": reading, writing and refusing it.
#include "drawFixtures.h"
#include "support/FakeServices.h"
#include "core/platform/files.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

// Root reads any file: the system's refusal to read this one is injected.
void refuseReading(const std::string& path) {
    files::setReadHook([path](const std::string& p) { return p == path ? EACCES : 0; });
}

class DrawFile : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
    }
    void TearDown() override { files::setReadHook(nullptr); }
    std::string file() const { return folder.read("tirages.dbl"); }
    TempFolder folder;
    FakeServices services;
    dbCombs db;
};

const std::vector<Draw> kThree = {
    {1976, 5, 19, 1, {3, 14, 21, 30, 39, 45, 27}},
    {2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 7}},
    {2003, 10, 25, 2, {1, 2, 3, 4, 5, 49, 48}},
};

TEST_F(DrawFile, MissingFileIsCreatedWithItsHeaderOnly) {
    db.load();
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(file(), dblBytes({}));
    db.load();  // a second start reads it back
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(DrawFile, LoadsAndSavesByteExactly) {
    const std::string bytes = dblBytes(kThree);
    folder.write("tirages.dbl", bytes);
    db.load();
    ASSERT_EQ(db.Count(), 3);
    EXPECT_EQ(db.Item(2).day, day(2003, 10, 25));
    EXPECT_EQ(db.Item(3).id, 2);
    EXPECT_EQ(db.Item(3).comb().num(6), 49);
    EXPECT_EQ(db.Item(3).comb().compl_, 48);
    // A correction cancelled in the number selector still sorts and writes the file.
    db.modify(1);
    EXPECT_EQ(file(), bytes);
}

TEST_F(DrawFile, CountFollowsTheFileLength) {
    const std::string one = dblBytes({kThree[0]});
    const std::string two = dblBytes({kThree[0], kThree[1]});
    struct Case {
        std::string bytes;
        int count;
    };
    for (const auto& c : std::vector<Case>{{one.substr(0, 86), 0}, {one, 1}, {two + std::string(100, '\0'), 2}}) {
        folder.write("tirages.dbl", c.bytes);
        db.load();
        EXPECT_EQ(db.Count(), c.count) << c.bytes.size();
    }
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(DrawFile, SumsAreRecomputedFromTheNumbers) {
    std::string bytes = dblBytes({kThree[1]});
    bytes[128 + 24] = 99;  // a wrong stored sum
    folder.write("tirages.dbl", bytes);
    db.load();
    EXPECT_EQ(db.Item(1).comb().sum, 160);
    EXPECT_EQ(db.Item(1).comb().sumtot, 167);
}

TEST_F(DrawFile, RefusedFilesLeaveTheDatabaseEmptyAndTheFileUntouched) {
    struct Case {
        std::string bytes;
        std::string code;
    };
    std::string wrongVersion = dblBytes(kThree);
    wrongVersion.replace(32, 5, "5.0.0");
    const std::vector<Case> cases = {
        {dblBytes(kThree, "Autre logiciel"), "4401"},
        {dblBytes(kThree, "Quorvante", 2), "4402"},
        {wrongVersion, "4403"},
        {dblBytes(kThree).substr(0, 40), "4401"},                       // cut inside the header
        {dblBytes(kThree).substr(0, 3 * 128 + 25), "Erreur système"},  // cut inside the last draw
    };
    for (const auto& c : cases) {
        services.messages.shown.clear();
        folder.write("tirages.dbl", c.bytes);
        db.load();
        EXPECT_EQ(db.Count(), 0);
        EXPECT_EQ(file(), c.bytes);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_NE(services.messages.shown[0].title.find(c.code), std::string::npos) << services.messages.shown[0].title;
    }
}

// A record that no draw can have written makes the whole file a damaged one: refused
// at load, then kept under the backup name before the next write replaces it.
TEST_F(DrawFile, RecordsThatCannotBeDrawsAreRefusedAsADamagedFile) {
    const std::vector<Draw> cases = {
        {1899, 12, 30, 1, {3, 14, 21, 30, 39, 45, 27}},  // day 0
        {2003, 10, 25, 1, {0, 12, 23, 34, 41, 45, 7}},   // number 0
        {2003, 10, 25, 1, {5, 12, 23, 34, 41, 50, 7}},   // number 50
        {2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 45}},  // complementary number among the six
        {2003, 10, 25, 1, {5, 12, 12, 34, 41, 45, 7}},   // a number twice
        {2003, 10, 25, 3, {5, 12, 23, 34, 41, 45, 7}},   // third draw of the day
    };
    for (const auto& damaged : cases) {
        const std::string bytes = dblBytes({kThree[0], damaged, kThree[2]});
        folder.write("tirages.dbl", bytes);
        services.messages.shown.clear();
        db.load();
        EXPECT_EQ(db.Count(), 0);
        EXPECT_EQ(file(), bytes);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_NE(services.messages.shown[0].title.find("Erreur système"), std::string::npos);

        ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
        EXPECT_EQ(folder.read("tirages.dbl.bak"), bytes);
        files::remove(folder.file("tirages.dbl.bak"));
    }
}

TEST_F(DrawFile, ARefusedFileIsKeptUnderABackupNameBeforeTheNextWrite) {
    const std::string foreign = dblBytes(kThree, "Autre logiciel");
    folder.write("tirages.dbl", foreign);
    db.load();
    services.messages.shown.clear();
    ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    EXPECT_EQ(folder.read("tirages.dbl.bak"), foreign);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_NE(services.messages.shown[0].text.find("tirages.dbl.bak"), std::string::npos);
    dbCombs again;
    pointAt(again, folder);
    again.load();
    EXPECT_EQ(again.Count(), 1);
    // Only the refused file is kept: the next write replaces the new file as usual.
    db.Remove(1);
    EXPECT_FALSE(files::exists(folder.file("tirages.dbl.bak1")));
}

TEST_F(DrawFile, AFailedWriteKeepsTheOldFileAndTakesTheChangeBack) {
    const std::string bytes = dblBytes(kThree);
    folder.write("tirages.dbl", bytes);
    db.load();
    // A full disk makes the write fail.
    files::setWriteHook([](files::WriteStep step, const std::string&) { return step == files::WriteStep::Write ? ENOSPC : 0; });
    db.Remove(2);
    files::setWriteHook(nullptr);
    EXPECT_EQ(db.Count(), 3);
    EXPECT_EQ(db.Item(2).day, day(2003, 10, 25));
    EXPECT_EQ(file(), bytes);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_NE(services.messages.shown[0].title.find("Erreur système"), std::string::npos);
}

// A "tirages.dbl" that is there but cannot be read is refused with its real cause and
// never replaced: the database stays empty, a change is not saved, and only an import
// writes a new file, the old entry kept aside under the backup name.
TEST_F(DrawFile, AFileThatCannotBeReadIsReportedAndNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;  // puts the entry in place of the file
        const char* title;                            // the system error it shows
        const char* cause;                            // in the box's text
        mode_t kind;
    };
    const Case cases[] = {
        {"BrokenLink", [](const TempFolder& f) { ::symlink(f.file("absent/tirages.dbl").c_str(), f.file("tirages.dbl").c_str()); },
         "N° 53", "lien symbolique vers un fichier absent", S_IFLNK},
        {"NamedPipe", [](const TempFolder& f) { ::mkfifo(f.file("tirages.dbl").c_str(), 0600); }, "N° 75", "mais un tube nommé",
         S_IFIFO},
        {"Folder", [](const TempFolder& f) { ::mkdir(f.file("tirages.dbl").c_str(), 0755); }, "N° 75", "mais un dossier",
         S_IFDIR},
        // Root reads any file: the refusal of the system is injected.
        {"Permission",
         [](const TempFolder& f) {
             f.write("tirages.dbl", dblBytes(kThree));
             refuseReading(f.file("tirages.dbl"));
         },
         "N° 70", "Permission refusée", S_IFREG},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dbCombs base;
        pointAt(base, dir);
        c.make(dir);
        services.messages.shown.clear();
        base.load();
        EXPECT_EQ(base.Count(), 0) << c.name;
        ASSERT_EQ(services.messages.shown.size(), 1u) << c.name;
        EXPECT_NE(services.messages.shown[0].title.find(c.title), std::string::npos) << c.name;
        EXPECT_NE(services.messages.shown[0].text.find(c.cause), std::string::npos) << services.messages.shown[0].text;

        // A change is not saved over it, and says so.
        services.messages.shown.clear();
        EXPECT_EQ(base.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr) << c.name;
        EXPECT_EQ(base.Count(), 0) << c.name;
        EXPECT_EQ(services.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(dir.kindOf("tirages.dbl"), c.kind) << c.name;

        // An import writes the database; the entry is kept aside first.
        const std::string results = dir.write("resultats.txt", resultsFile({kThree[1]}));
        EXPECT_TRUE(base.importFdjPath(results)) << c.name;
        files::setReadHook(nullptr);
        EXPECT_EQ(dir.kindOf("tirages.dbl.bak"), c.kind) << c.name;
        EXPECT_EQ(dir.kindOf("tirages.dbl"), S_IFREG) << c.name;
        dbCombs again;
        pointAt(again, dir);
        again.load();
        EXPECT_EQ(again.Count(), 1) << c.name;
    }
}

// Once the file can be read again, the next change is saved, the file found at start-up
// kept aside whole; a link to a file that is there is read as the file itself.
TEST_F(DrawFile, AFileReadableAgainIsKeptAsideAndALinkIsFollowed) {
    const std::string bytes = dblBytes(kThree);
    folder.write("tirages.dbl", bytes);
    refuseReading(folder.file("tirages.dbl"));
    db.load();
    files::setReadHook(nullptr);
    ASSERT_EQ(db.Count(), 0);
    ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    EXPECT_EQ(folder.read("tirages.dbl.bak"), bytes);

    TempFolder other;
    other.write("kept.dbl", bytes);
    TempFolder linked;
    ASSERT_EQ(::symlink(other.file("kept.dbl").c_str(), linked.file("tirages.dbl").c_str()), 0);
    dbCombs throughLink;
    pointAt(throughLink, linked);
    services.messages.shown.clear();
    throughLink.load();
    EXPECT_EQ(throughLink.Count(), 3);
    EXPECT_TRUE(services.messages.shown.empty());
}

}  // namespace
}  // namespace qv::test
