// The draw database file "tirages.dbl": reading, writing and refusing it.
#include "drawFixtures.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "core/platform/files.h"
#include "core/platform/saveLock.h"
#include "core/saveLockWait.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <functional>
#include <limits>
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
    // The one box shown so far: a warning with this text.
    void expectOneWarning(const std::string& text) const {
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(services.messages.shown[0].text, text);
    }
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
        {dblBytes(kThree).substr(0, 40), "4401"},  // cut inside the header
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
// at load with the first damaged record named, then kept under the backup name before
// the next write replaces it.
TEST_F(DrawFile, RecordsThatCannotBeDrawsAreRefusedAsADamagedFile) {
    auto withSecond = [](const Draw& damaged) { return dblBytes({kThree[0], damaged, kThree[2]}); };
    const std::string numbers = "le tirage N° 2 (enregistrement N° 3) n'a pas sept numéros différents de 1 à 49.";
    const std::string noDate = "le tirage N° 2 (enregistrement N° 3) n'a pas de date réelle.";
    const std::string sound = dblBytes(kThree);
    struct Case {
        std::string bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        // Days out of the calendar the date dialog offers (1753 to 9999), or no number.
        {withSerial(sound, 2, day(1752, 12, 31)), noDate},
        {withSerial(sound, 2, day(1752, 12, 31) - 0.5), noDate},  // its noon
        {withSerial(sound, 2, day(10000, 1, 1)), noDate},
        {withSerial(sound, 2, std::numeric_limits<double>::quiet_NaN()), noDate},
        {withSerial(sound, 2, std::numeric_limits<double>::infinity()), noDate},
        {withSerial(sound, 2, -std::numeric_limits<double>::infinity()), noDate},
        {withSerial(sound, 2, -1e300), noDate},
        {withSecond({2003, 10, 25, 1, {0, 12, 23, 34, 41, 45, 7}}), numbers},   // number 0
        {withSecond({2003, 10, 25, 1, {5, 12, 23, 34, 41, 50, 7}}), numbers},   // number 50
        {withSecond({2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 45}}), numbers},  // complementary among the six
        {withSecond({2003, 10, 25, 1, {5, 12, 12, 34, 41, 45, 7}}), numbers},   // a number twice
        {withSecond({2003, 10, 25, 3, {5, 12, 23, 34, 41, 45, 7}}),             // third draw of the day
         "le tirage N° 2 (enregistrement N° 3) n'est ni le premier ni le deuxième tirage du jour."},
        // Sound draws, then records of zeros: a copy that stopped short of its end.
        {sound + std::string(128 - 28 + 128 + 28, '\0'), "le tirage N° 4 (enregistrement N° 5) ne contient que des zéros."},
        {sound.substr(0, 3 * 128 + 25),  // cut inside the last draw
         "le tirage N° 3 (enregistrement N° 4) est incomplet\u00A0: le fichier s'arrête à l'octet 409."},
    };
    for (const auto& c : cases) {
        folder.write("tirages.dbl", c.bytes);
        services.messages.shown.clear();
        db.load();
        EXPECT_EQ(db.Count(), 0);
        EXPECT_EQ(file(), c.bytes);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_EQ(services.messages.shown[0].title, "Quorvante");
        EXPECT_EQ(services.messages.shown[0].text,
                  "Impossible de charger le fichier tirages.dbl du répertoire " + folder.path() +
                      "\r\nLe fichier est endommagé\u00A0: " + c.says +
                      "\r\nLa base de données reste vide\u00A0; le fichier sera conservé sous un nom de sauvegarde "
                      "(tirages.dbl.bak, dans le répertoire " + folder.path() + ") avant le prochain enregistrement.");

        ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
        EXPECT_EQ(folder.read("tirages.dbl.bak"), c.bytes);
        files::remove(folder.file("tirages.dbl.bak"));
    }
}

// A file cut inside a draw's 28 bytes, at whatever byte (a copy interrupted, a disk
// that lost the end of the file), is a damaged file: refused with the cut draw named
// and kept aside before the next write, never loaded without it. A length that holds
// whole draws only (the header's 86 bytes, each draw with or without the padding of
// its record, up to its record's end) loads them, and no box.
TEST_F(DrawFile, AFileCutInsideADrawIsRefusedWhereverTheCutFalls) {
    std::vector<Draw> forty;
    for (int k = 0; k < 40; ++k) {
        const int low = k % 40 + 1;
        forty.push_back({2001, k % 12 + 1, k / 12 + 1, 1, {low, low + 1, low + 2, low + 3, low + 4, low + 5, 49}});
    }
    std::string whole = dblBytes(forty);
    whole.resize(41 * 128, '\0');  // the last record padded to its end
    for (std::size_t intoRecord = 0; intoRecord <= 128; ++intoRecord) {
        const std::size_t length = 40 * 128 + intoRecord;
        const bool cut = intoRecord > 0 && intoRecord < 28;
        const std::string bytes = whole.substr(0, length);
        folder.write("tirages.dbl", bytes);
        services.messages.shown.clear();
        db.load();
        if (!cut) {
            EXPECT_TRUE(services.messages.shown.empty()) << length;
            EXPECT_EQ(db.Count(), intoRecord == 0 ? 39 : 40) << length;
            continue;
        }
        EXPECT_EQ(db.Count(), 0) << length;
        ASSERT_EQ(services.messages.shown.size(), 1u) << length;
        EXPECT_EQ(services.messages.shown[0].text,
                  "Impossible de charger le fichier tirages.dbl du répertoire " + folder.path() +
                      "\r\nLe fichier est endommagé\u00A0: le tirage N° 40 (enregistrement N° 41) est incomplet\u00A0: "
                      "le fichier s'arrête à l'octet " + std::to_string(length) +
                      ".\r\nLa base de données reste vide\u00A0; le fichier sera conservé sous un nom de sauvegarde "
                      "(tirages.dbl.bak, dans le répertoire " + folder.path() + ") avant le prochain enregistrement.")
            << length;
        ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr) << length;
        EXPECT_EQ(folder.read("tirages.dbl.bak"), bytes) << length;
        files::remove(folder.file("tirages.dbl.bak"));
    }
    const std::vector<std::pair<std::size_t, int>> allowed = {{86, 0}, {128, 0}, {39 * 128 + 28, 39}};
    for (const auto& [length, count] : allowed) {
        folder.write("tirages.dbl", whole.substr(0, length));
        services.messages.shown.clear();
        db.load();
        EXPECT_TRUE(services.messages.shown.empty()) << length;
        EXPECT_EQ(db.Count(), count) << length;
    }
}

// Every day the date dialog gives, 1 January 1753 to 31 December 9999, is a date the
// file reads back. A day before 30 December 1899 is a negative count whose fraction is
// the time of day, the day its integer part: 15/06/1800 at 6:00 is still 15/06/1800.
TEST_F(DrawFile, DrawsOfEveryDayTheDateDialogGivesAreReadBackWithTheirDates) {
    const std::vector<Draw> draws = {
        {1753, 1, 1, 1, {3, 14, 21, 30, 39, 45, 27}},   {1800, 6, 15, 1, {5, 12, 23, 34, 41, 45, 7}},
        {1800, 6, 15, 2, {1, 2, 3, 4, 5, 49, 48}},     {1899, 12, 29, 2, {6, 7, 8, 9, 10, 11, 12}},
        {1899, 12, 30, 1, {1, 2, 3, 4, 5, 6, 7}},      {1899, 12, 31, 1, {8, 9, 10, 11, 12, 13, 14}},
        {9999, 12, 31, 2, {43, 44, 45, 46, 47, 48, 49}},
    };
    std::string bytes = withSerial(dblBytes(draws), 3, day(1800, 6, 15) - 0.25);  // 6:00
    bytes = withSerial(bytes, 4, day(1899, 12, 29) - 0.75);                        // 18:00
    folder.write("tirages.dbl", bytes);
    db.load();
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_FALSE(db.loadRefused());
    const std::vector<std::string> expected = {
        "Date;Tirage;N1;N2;N3;N4;N5;N6;Complémentaire",
        "01/01/1753;1;3;14;21;30;39;45;27", "15/06/1800;1;5;12;23;34;41;45;7", "15/06/1800;2;1;2;3;4;5;49;48",
        "29/12/1899;2;6;7;8;9;10;11;12",    "30/12/1899;1;1;2;3;4;5;6;7",      "31/12/1899;1;8;9;10;11;12;13;14",
        "31/12/9999;2;43;44;45;46;47;48;49",
    };
    EXPECT_EQ(db.exportLines(), expected);
    // A sort keeps them in order: a time of day never moves a draw to another day.
    db.sort();
    EXPECT_EQ(db.exportLines(), expected);
    // Written by this version with one more draw of before 1900, the file loads the same
    // draws, their times of day kept.
    ASSERT_NE(db.Add(day(1850, 3, 3), 1, oneToSeven(), true), nullptr);
    dbCombs again;
    pointAt(again, folder);
    again.load();
    EXPECT_TRUE(services.messages.shown.empty());
    ASSERT_EQ(again.Count(), 8);
    EXPECT_EQ(again.exportLines(), db.exportLines());
    EXPECT_EQ(again.exportLines()[8], "03/03/1850;1;1;2;3;4;5;6;7");
    EXPECT_EQ(again.Item(3).day, day(1800, 6, 15) - 0.25);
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

// A cut file found beside files that bear backup names already (an earlier refused file
// kept aside): the start-up box names the backup the file will really be kept as, the
// first name free, and the next save keeps it there, the older ones untouched.
TEST_F(DrawFile, TheStartUpBoxNamesTheBackupTheFileWillBeKeptAs) {
    const std::string cut = dblBytes(kThree).substr(0, 3 * 128 + 25);
    struct Case {
        std::vector<std::string> older;
        std::string keptAs;
    };
    const Case cases[] = {
        {{}, "tirages.dbl.bak"},
        {{"tirages.dbl.bak"}, "tirages.dbl.bak1"},
        {{"tirages.dbl.bak", "tirages.dbl.bak1"}, "tirages.dbl.bak2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptAs);
        for (const std::string& name : c.older) folder.write(name, "older " + name);
        folder.write("tirages.dbl", cut);
        services.messages.shown.clear();
        db.load();
        ASSERT_EQ(services.messages.shown.size(), 1u);
        const std::string& said = services.messages.shown[0].text;
        EXPECT_NE(said.find("le fichier sera conservé sous un nom de sauvegarde (" + c.keptAs + ", dans le répertoire " +
                            folder.path() + ") avant le prochain enregistrement."),
                  std::string::npos)
            << said;

        ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
        EXPECT_EQ(folder.read(c.keptAs), cut);
        for (const std::string& name : c.older) EXPECT_EQ(folder.read(name), "older " + name);
        for (const std::string& name : folder.entries())
            if (name.rfind("tirages.dbl.bak", 0) == 0) files::remove(folder.file(name));
    }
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
// writes a new file, as every save does: a link stays and leads to the new file, a file
// without write permission is refused, and what could not be read is kept aside under
// the backup name only when the user agrees.
TEST_F(DrawFile, AFileThatCannotBeReadIsReportedAndNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;  // puts the entry in place of the file
        const char* title;                            // the system error it shows
        const char* cause;                            // in the box's text
        mode_t kind;
        const char* importSays;  // the last box of the import: its question, or why it was refused
        const char* keptAs;      // where the entry (or what its link leads to) is kept, or nothing
    };
    const Case cases[] = {
        // The link stays: the new file goes where it leads, and there is no such folder.
        {"BrokenLink", [](const TempFolder& f) { ::symlink(f.file("absent/tirages.dbl").c_str(), f.file("tirages.dbl").c_str()); },
         "N° 53", "lien symbolique vers un fichier absent", S_IFLNK, "Chemin d'accès introuvable", nullptr},
        {"NamedPipe", [](const TempFolder& f) { ::mkfifo(f.file("tirages.dbl").c_str(), 0600); }, "N° 75", "mais un tube nommé",
         S_IFIFO, "Continuer\u00A0?", "tirages.dbl.bak"},
        {"Folder", [](const TempFolder& f) { ::mkdir(f.file("tirages.dbl").c_str(), 0755); }, "N° 75", "mais un dossier",
         S_IFDIR, "Continuer\u00A0?", "tirages.dbl.bak"},
        // Root reads any file: the refusal of the system is injected.
        {"Permission",
         [](const TempFolder& f) {
             f.write("tirages.dbl", dblBytes(kThree));
             refuseReading(f.file("tirages.dbl"));
         },
         "N° 70", "Permission refusée", S_IFREG, "Continuer\u00A0?", "tirages.dbl.bak"},
        // Mode 000 as an ordinary user sees it: no reading, and no write permission.
        {"NoPermissionAtAll",
         [](const TempFolder& f) {
             ::chmod(f.write("tirages.dbl", dblBytes(kThree)).c_str(), 0);
             refuseReading(f.file("tirages.dbl"));
         },
         "N° 70", "Permission refusée", S_IFREG, "Permission refusée", nullptr},
        // A link to a file that cannot be read: that file is kept aside beside itself.
        {"LinkToUnreadable",
         [](const TempFolder& f) {
             ::mkdir(f.file("shared").c_str(), 0755);
             f.write("shared/base.dbl", dblBytes(kThree));
             ::symlink(f.file("shared/base.dbl").c_str(), f.file("tirages.dbl").c_str());
             refuseReading(f.file("tirages.dbl"));
         },
         "N° 70", "Permission refusée", S_IFLNK, "Continuer\u00A0?", "shared/base.dbl.bak"},
    };
    for (const Case& c : cases) {
        for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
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

            // An import writes the database when the save may replace the entry and the
            // user agrees that it is kept aside first.
            services.messages.shown.clear();
            services.messages.answers = {answer};
            const std::string results = dir.write("resultats.txt", resultsFile({kThree[1]}));
            const bool written = c.keptAs && answer == MsgResult::Yes;
            EXPECT_EQ(base.importFdjPath(results), written) << c.name;
            files::setReadHook(nullptr);
            ASSERT_FALSE(services.messages.shown.empty()) << c.name;
            const auto& said = services.messages.shown[written ? services.messages.shown.size() - 2 : services.messages.shown.size() - 1];
            EXPECT_NE(said.text.find(c.importSays), std::string::npos) << c.name << ": " << said.text;
            EXPECT_EQ(dir.kindOf("tirages.dbl"), written && c.kind != S_IFLNK ? S_IFREG : c.kind) << c.name;
            if (c.keptAs) {
                EXPECT_EQ(dir.kindOf(c.keptAs) != 0, written) << c.name;
            }
            EXPECT_EQ(base.Count(), written ? 1 : 0) << c.name;
            if (!written) continue;
            dbCombs again;
            pointAt(again, dir);
            again.load();
            EXPECT_EQ(again.Count(), 1) << c.name;
        }
    }
}

// Two program folders whose "tirages.dbl" links to one shared database: a copy never
// saves over draws another copy saved since it read the file. The other copy is a
// process of its own; every command that writes the database is refused the same way,
// changes nothing, and says how to reload.
TEST_F(DrawFile, NoCopySavesOverADatabaseAnotherCopyChangedSinceItWasRead) {
    struct Command {
        const char* name;
        std::function<bool(dbCombs&, const TempFolder&)> run;  // true when it saved
    };
    const Command commands[] = {
        {"Add", [](dbCombs& db, const TempFolder&) { return db.Add(day(2004, 1, 3), 1, oneToSeven(), true) != nullptr; }},
        {"Remove",
         [](dbCombs& db, const TempFolder&) {
             const auto count = db.Count();
             db.Remove(1);
             return db.Count() == count - 1;
         }},
        {"Correct",  // new numbers and a new date given (a correction given up writes nothing)
         [this](dbCombs& db, const TempFolder&) {
             services.prompts.numberAnswers.push_back(std::vector<std::int16_t>{1, 2, 3, 4, 5, 8, 9});
             services.prompts.dateAnswers.push_back(DrawDate{day(1976, 5, 20), 1});
             return db.modify(1);
         }},
        {"Import",
         [](dbCombs& db, const TempFolder& dir) {
             return db.importFdjPath(dir.write("resultats.txt", resultsFile({{2004, 1, 7, 1, {9, 8, 7, 6, 5, 4, 3}}})));
         }},
    };
    for (const Command& command : commands) {
        TempFolder shared, x, y;
        const std::string base = shared.write("base.dbl", dblBytes(kThree));
        for (const TempFolder* program : {&x, &y}) ASSERT_EQ(::symlink(base.c_str(), program->file("tirages.dbl").c_str()), 0);
        dbCombs mine;
        pointAt(mine, y);
        mine.load();
        ASSERT_EQ(mine.Count(), 3);

        // The other copy reads the shared file and saves one draw more.
        const int other = exitCodeOf([&] {
            dbCombs theirs;
            pointAt(theirs, x);
            theirs.load();
            return theirs.Add(day(2005, 5, 5), 2, oneToSeven(), true) && theirs.Count() == 4 ? 0 : 1;
        });
        ASSERT_EQ(other, 0) << command.name;
        const std::string theirs = shared.read("base.dbl");

        services.messages.shown.clear();
        EXPECT_FALSE(command.run(mine, y)) << command.name;
        EXPECT_EQ(mine.Count(), 3) << command.name;
        EXPECT_EQ(shared.read("base.dbl"), theirs) << command.name;
        EXPECT_EQ(y.kindOf("tirages.dbl"), S_IFLNK) << command.name;
        ASSERT_EQ(services.messages.shown.size(), 1u) << command.name;
        EXPECT_EQ(services.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(services.messages.shown[0].text,
                  "La base de données n'a pas été enregistrée\u00A0: le fichier " + y.file("tirages.dbl") +
                      " a changé depuis que le programme l'a lu (une autre copie du programme qui partage ce fichier, "
                      "ou un autre programme, l'a enregistré).\r\nL'enregistrer maintenant effacerait les tirages "
                      "qu'il a reçus. Quittez puis relancez Quorvante pour recharger la base de données, puis refaites "
                      "votre modification.");

        // Reloaded, the copy holds both copies' draws and saves again, and again.
        mine.load();
        ASSERT_EQ(mine.Count(), 4) << command.name;
        EXPECT_TRUE(command.run(mine, y)) << command.name;
        EXPECT_NE(mine.Add(day(2006, 6, 6), 1, oneToSeven(), true), nullptr) << command.name;
        dbCombs reread;
        pointAt(reread, x);
        reread.load();
        EXPECT_EQ(reread.Count(), mine.Count()) << command.name;
    }
}

// A database with other names (hard links) is split by its first save: this name
// takes the new file, the others keep the old one. Said once, before that save.
TEST_F(DrawFile, ADatabaseWithOtherNamesIsSaidOnceBeforeItsFirstSave) {
    const std::string bytes = dblBytes(kThree);
    folder.write("tirages.dbl", bytes);
    TempFolder other;
    ASSERT_EQ(::link(folder.file("tirages.dbl").c_str(), other.file("tirages.dbl").c_str()), 0);
    db.load();
    ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    expectOneWarning("Le fichier " + folder.file("tirages.dbl") +
                     " porte aussi d'autres noms (liens physiques) : 2 noms en tout.\r\nChaque enregistrement écrit "
                     "un nouveau fichier sous ce seul nom ; les autres noms garderont l'ancienne version et ne verront "
                     "pas les changements enregistrés ici.\r\nPour partager ce fichier entre plusieurs installations, "
                     "remplacez chaque nom par un lien symbolique vers un seul fichier.");
    ASSERT_NE(db.Add(day(2004, 1, 7), 1, oneToSeven(), true), nullptr);
    EXPECT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(other.read("tirages.dbl"), bytes);
}

// A folder bearing the lock file's name is said once, and the saves go on under the
// exclusive lock file; the stamp check stays: a file another copy changed is still
// never written over.
TEST_F(DrawFile, AFolderAtTheLockNameIsSaidOnceAndTheOtherLockServes) {
    folder.write("tirages.dbl", dblBytes(kThree));
    ASSERT_EQ(::mkdir(folder.file("tirages.dbl.lock").c_str(), 0755), 0);
    db.load();
    ASSERT_NE(db.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text,
              "Le nom " + folder.file("tirages.dbl.lock") + ", où le programme verrouille les enregistrements de " +
                  folder.file("tirages.dbl") + ", est pris par un dossier.\r\nLes enregistrements de ce fichier sont "
                  "verrouillés par le fichier " + folder.file("tirages.dbl.savelock") + " à la place.");
    ASSERT_NE(db.Add(day(2004, 1, 7), 1, oneToSeven(), true), nullptr);
    EXPECT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(folder.kindOf("tirages.dbl.savelock"), 0);

    ASSERT_EQ(exitCodeOf([&] {
                  dbCombs theirs;
                  pointAt(theirs, folder);
                  theirs.load();
                  return theirs.Add(day(2005, 5, 5), 2, oneToSeven(), true) ? 0 : 1;
              }),
              0);
    const std::string theirs = file();
    EXPECT_EQ(db.Add(day(2006, 6, 6), 1, oneToSeven(), true), nullptr);
    EXPECT_EQ(file(), theirs);
    ASSERT_EQ(services.messages.shown.size(), 2u);
    EXPECT_TRUE(services.messages.shown[1].text.starts_with("La base de données n'a pas été enregistrée"));
}

// A save that cannot have the lock is not made: the draw is taken back and one box
// says why, and to try again where that can help. Neither kind of lock can be had
// here (a folder bears each name: said, and no use trying again until it is gone);
// and a wait for another copy's save, shown at once by the wait cursor and past a
// second by its window, is cancelled.
TEST_F(DrawFile, ASaveWithoutTheLockIsNotMadeAndSaysWhy) {
    struct Case {
        const char* name;
        const char* cause;
        const char* ending;
    };
    const Case cases[] = {
        {"no lock", "le programme n'a pas pu le verrouiller par le fichier ",
         "ce nom est pris par un dossier.\r\nRenommez-le ou supprimez-le : les enregistrements se feront de "
         "nouveau.\r\nLa modification n'a pas été conservée."},
        {"cancelled", "une autre copie du programme est en train de l'enregistrer", "Réessayez dans un instant."},
    };
    for (const Case& c : cases) {
        TempFolder here;
        FakeServices fakes;
        dbCombs mine;
        pointAt(mine, here);
        const std::string bytes = dblBytes(kThree);
        here.write("tirages.dbl", bytes);
        mine.load();
        pid_t holder = -1;
        if (c.name == std::string("no lock")) {
            ::mkdir(here.file("tirages.dbl.lock").c_str(), 0755);
            ::mkdir(here.file("tirages.dbl.savelock").c_str(), 0755);
        } else {
            holder = holdingTheSaveLock(here.file("tirages.dbl"));
            ASSERT_GT(holder, 0);
            fakes.saveWaits.cancelAfterPolls = 2 * static_cast<int>(SaveLockWait::kWindowAfter / files::SaveLock::kRetry);
        }
        EXPECT_EQ(mine.Add(day(2004, 1, 3), 1, oneToSeven(), true), nullptr) << c.name;
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            waitChild(holder);
            EXPECT_EQ(fakes.saveWaits.begun, 1) << c.name;
            EXPECT_EQ(fakes.saveWaits.windows.size(), 1u) << c.name;
            EXPECT_EQ(fakes.saveWaits.openNow, 0) << c.name;
        }
        EXPECT_EQ(mine.Count(), 3) << c.name;
        EXPECT_EQ(here.read("tirages.dbl"), bytes) << c.name;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << c.name;
        const std::string& text = fakes.messages.shown[0].text;
        EXPECT_TRUE(text.starts_with("Le fichier " + here.file("tirages.dbl") + " n'a pas été enregistré : " + c.cause))
            << text;
        EXPECT_TRUE(text.ends_with(c.ending)) << text;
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
