// Dates, whole-file access, safe replacement and little-endian records.
#include "core/platform/files.h"
#include "core/platform/oledate.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qv {
namespace {

// The temporary files of a save of `name` in the folder.
int temporariesOf(const test::TempFolder& dir, const std::string& name) { return dir.countStartingWith(name + ".~new"); }

TEST(OleDate, CountsDaysFrom30December1899) {
    const std::pair<oledate::CivilDate, double> cases[] = {
        {{1899, 12, 30}, 0}, {{1899, 12, 31}, 1}, {{1900, 1, 1}, 2}, {{1900, 3, 1}, 61},
        {{2000, 1, 1}, 36526}, {{2026, 12, 14}, 46370}, {{1899, 12, 29}, -1}, {{1800, 6, 15}, -36357},
        {{1753, 1, 1}, -53688}, {{9999, 12, 31}, 2958465}};
    for (const auto& [date, serial] : cases) {
        EXPECT_EQ(oledate::fromCivil(date), serial);
        EXPECT_EQ(oledate::toCivil(serial), date);
    }
    EXPECT_EQ(oledate::toCivil(36526.75), (oledate::CivilDate{2000, 1, 1}));
}

// Before day 0 a serial counts its days backwards and its time of day forwards: the
// day is the integer part toward zero, the time the fraction's absolute value.
TEST(OleDate, TheDayOfASerialDropsItsTimeTowardZero) {
    const std::pair<double, oledate::CivilDate> cases[] = {
        {36526.75, {2000, 1, 1}}, {0.5, {1899, 12, 30}},   {-0.5, {1899, 12, 30}},
        {-1.25, {1899, 12, 29}},  {-1.75, {1899, 12, 29}}, {-36357.25, {1800, 6, 15}},
    };
    for (const auto& [serial, date] : cases) {
        EXPECT_EQ(oledate::toCivil(serial), date) << serial;
        EXPECT_EQ(oledate::dayOf(serial), oledate::fromCivil(date)) << serial;
        EXPECT_EQ(oledate::formatDdMmYyyy(serial), oledate::formatDdMmYyyy(oledate::fromCivil(date))) << serial;
    }
}

TEST(OleDate, FormatsAndParsesFrenchDates) {
    EXPECT_EQ(oledate::formatDdMmYyyy(36526), "01/01/2000");
    EXPECT_EQ(oledate::shortDate(46370), "14/12/2026");
    EXPECT_EQ(oledate::parseDdMmYyyy("14/12/2026"), 46370);
    EXPECT_EQ(oledate::parseYyyymmdd("20261214"), 46370);
    for (const char* bad : {"20260230", "2026121", "2026121x", "20261301", "00000000", ""})
        EXPECT_FALSE(oledate::parseYyyymmdd(bad)) << bad;
    for (const char* bad : {"31/04/2026", "1/1/26", "aa/bb/cccc", "12-12-2026"})
        EXPECT_FALSE(oledate::parseDdMmYyyy(bad)) << bad;
}

// The long date names the weekday and the month in French; the first of a month is "1er".
TEST(OleDate, WritesTheLongDateAsFrenchWritesIt) {
    const std::pair<oledate::CivilDate, const char*> cases[] = {
        {{2025, 4, 1}, "mardi 1er avril 2025"},       {{2025, 4, 14}, "lundi 14 avril 2025"},
        {{2026, 12, 14}, "lundi 14 décembre 2026"},   {{2024, 2, 29}, "jeudi 29 février 2024"},
        {{1753, 1, 1}, "lundi 1er janvier 1753"},     {{1899, 12, 30}, "samedi 30 décembre 1899"},
        {{9999, 12, 31}, "vendredi 31 décembre 9999"}, {{2005, 8, 15}, "lundi 15 août 2005"},
    };
    for (const auto& [date, written] : cases) EXPECT_EQ(oledate::longDate(oledate::fromCivil(date)), written);
}

// A pipe without a writer, a device or a folder picked in a file dialog is refused at
// once: opening it neither waits for a writer nor reads without end.
TEST(Files, OnlyOrdinaryFilesAreRead) {
    test::TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0755);
    for (const std::string& path : {dir.file("pipe"), std::string("/dev/zero"), std::string("/dev/null"),
                                   dir.file("folder"), dir.file("missing")}) {
        EXPECT_EQ(files::openForReading(path), nullptr) << path;
        EXPECT_FALSE(files::readAll(path)) << path;
    }
    dir.write("plain.bin", std::string("a\0b", 3));
    EXPECT_EQ(files::readAll(dir.file("plain.bin")), (files::Bytes{'a', 0, 'b'}));
}

TEST(Files, ReplaceAtomicallyWritesAndKeepsTheOldFileOnFailure) {
    test::TempFolder dir;
    const std::string path = dir.file("data.bin");
    ASSERT_TRUE(files::replaceAtomically(path, std::string_view("first")));
    ASSERT_TRUE(files::replaceAtomically(path, std::string_view("second")));
    EXPECT_EQ(dir.read("data.bin"), "second");
    EXPECT_EQ(temporariesOf(dir, "data.bin"), 0);

    // A folder that cannot take the new file: the save fails and the old file stays whole.
    ::mkdir(dir.file("locked").c_str(), 0755);
    dir.write("locked/keep.bin", "old");
    files::setWriteHook([](files::WriteStep step, const std::string&) { return step == files::WriteStep::Create ? EACCES : 0; });
    EXPECT_FALSE(files::replaceAtomically(dir.file("locked/keep.bin"), std::string_view("new")));
    files::setWriteHook(nullptr);
    EXPECT_EQ(files::lastWriteError(), EACCES);
    EXPECT_EQ(dir.read("locked/keep.bin"), "old");
}

// A failure at each step of a save: before the rename the old file stays and the save
// failed; after it (the folder's flush) the new content bears the name and the save
// is reported as made, with the flush's cause.
TEST(Files, ASaveReportsWhatItDidAtEachFailingStep) {
    using Outcome = files::SaveResult::Outcome;
    struct Case {
        files::WriteStep step;
        Outcome outcome;
        const char* content;
    };
    const Case cases[] = {
        {files::WriteStep::Create, Outcome::Failed, "old"},   {files::WriteStep::Write, Outcome::Failed, "old"},
        {files::WriteStep::Sync, Outcome::Failed, "old"},     {files::WriteStep::Rename, Outcome::Failed, "old"},
        {files::WriteStep::SyncFolder, Outcome::SavedUnflushed, "new"},
    };
    test::TempFolder dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("data.bin", "old");
        files::setWriteHook([&c](files::WriteStep step, const std::string&) { return step == c.step ? EIO : 0; });
        const files::SaveResult result = files::replaceAtomically(path, std::string_view("new"));
        files::setWriteHook(nullptr);
        EXPECT_EQ(result.outcome(), c.outcome) << static_cast<int>(c.step);
        EXPECT_EQ(static_cast<bool>(result), c.outcome != Outcome::Failed) << static_cast<int>(c.step);
        EXPECT_EQ(result.error(), EIO) << static_cast<int>(c.step);
        EXPECT_EQ(files::lastWriteError(), EIO) << static_cast<int>(c.step);
        EXPECT_EQ(dir.read("data.bin"), c.content) << static_cast<int>(c.step);
        EXPECT_EQ(temporariesOf(dir, "data.bin"), 0) << static_cast<int>(c.step);
    }
    const files::SaveResult complete = files::replaceAtomically(dir.file("data.bin"), std::string_view("again"));
    EXPECT_EQ(complete.outcome(), Outcome::Saved);
    EXPECT_EQ(complete.error(), 0);
    EXPECT_EQ(files::lastWriteError(), 0);
}

TEST(Files, TheNewFileKeepsTheOldPermissionBits) {
    test::TempFolder dir;
    const std::string path = dir.write("private.ini", "old");
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(files::replaceAtomically(path, std::string_view("new")));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A save killed midway leaves its temporary file; the next save of that file clears
// it (and only the temporaries of that file).
TEST(Files, ASaveKilledMidwayLeavesTheOldFileAndTheNextSaveClearsItsTemporary) {
    test::TempFolder dir;
    const std::string path = dir.write("tirages.dbl", "old draws");
    dir.write("other.dbl.~new.AbC123", "another file's");
    const int code = test::exitCodeOf([&] {
        files::replaceAtomically(path, [](const files::PieceWriter& write) {
            write("half", 4);
            ::_exit(0);  // killed before the rest
            return true;
        });
        return 1;
    });
    ASSERT_NE(code, -1000);
    EXPECT_EQ(dir.read("tirages.dbl"), "old draws");
    EXPECT_EQ(temporariesOf(dir, "tirages.dbl"), 1);

    ASSERT_TRUE(files::replaceAtomically(path, std::string_view("new draws")));
    EXPECT_EQ(dir.read("tirages.dbl"), "new draws");
    EXPECT_EQ(temporariesOf(dir, "tirages.dbl"), 0);
    EXPECT_EQ(dir.read("other.dbl.~new.AbC123"), "another file's");
}

// A save that may not replace what bears the name refuses with the real cause and
// leaves it as it is, also for the superuser.
struct Refusal {
    const char* name;
    std::function<void(const test::TempFolder&, const std::string& path)> prepare;
    int error;
};
inline void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class SaveRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SaveRefusal, NamesTheCauseAndKeepsWhatIsThere) {
    test::TempFolder dir;
    const std::string path = dir.file("kept.ini");
    GetParam().prepare(dir, path);
    const struct stat before = dir.entry("kept.ini");
    EXPECT_FALSE(files::replaceAtomically(path, std::string_view("new")));
    EXPECT_EQ(files::lastWriteError(), GetParam().error);
    const struct stat after = dir.entry("kept.ini");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(dir.read("kept.ini"), "old");
    }
    EXPECT_EQ(dir.countStartingWith("kept.ini.~new"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefusal,
    ::testing::Values(
        Refusal{"ReadOnlyFile",
                [](const test::TempFolder& dir, const std::string& path) {
                    dir.write("kept.ini", "old");
                    ::chmod(path.c_str(), 0444);
                },
                EACCES},
        Refusal{"ReadOnlyFileNoBitAtAll",
                [](const test::TempFolder& dir, const std::string& path) {
                    dir.write("kept.ini", "old");
                    ::chmod(path.c_str(), 0);
                },
                EACCES},
        Refusal{"ReadOnlyTargetOfALink",
                [](const test::TempFolder& dir, const std::string& path) {
                    ::chmod(dir.write("target.ini", "old").c_str(), 0444);
                    ASSERT_EQ(::symlink("target.ini", path.c_str()), 0);
                },
                EACCES},
        Refusal{"Folder",
                [](const test::TempFolder&, const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
                EISDIR},
        Refusal{"NamedPipe",
                [](const test::TempFolder&, const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
                EISDIR},
        Refusal{"LinkIntoAFolderThatIsGone",
                [](const test::TempFolder& dir, const std::string& path) {
                    ASSERT_EQ(::symlink(dir.file("unmounted/volume/kept.ini").c_str(), path.c_str()), 0);
                },
                ENOENT},
        Refusal{"LinkLoop",
                [](const test::TempFolder&, const std::string& path) {
                    ASSERT_EQ(::symlink("kept.ini", path.c_str()), 0);
                },
                ELOOP}),
    [](const auto& info) { return std::string(info.param.name); });

// A save through a symbolic link replaces the link's target beside the target (the
// rename stays within its folder) and keeps the link; relative links count from the
// link's folder.
TEST(Files, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    test::TempFolder dir;
    ::mkdir(dir.file("volume").c_str(), 0755);
    dir.write("volume/tirages.dbl", "old");
    ASSERT_EQ(::symlink("volume/tirages.dbl", dir.file("hop").c_str()), 0);
    ASSERT_EQ(::symlink("hop", dir.file("tirages.dbl").c_str()), 0);
    ASSERT_TRUE(files::replaceAtomically(dir.file("tirages.dbl"), std::string_view("new")));
    EXPECT_EQ(dir.kindOf("tirages.dbl"), S_IFLNK);
    EXPECT_EQ(dir.read("volume/tirages.dbl"), "new");
    EXPECT_EQ(dir.countStartingWith("tirages.dbl.~new"), 0);
    // A link to a file not there yet, in a folder that is: the target is created.
    ASSERT_EQ(::symlink("volume/new.ini", dir.file("quorvante.ini").c_str()), 0);
    ASSERT_TRUE(files::replaceAtomically(dir.file("quorvante.ini"), std::string_view("[grille]")));
    EXPECT_EQ(dir.read("volume/new.ini"), "[grille]");
}

// Another user's link (nobody's, met by the superuser) is followed where its owner could
// make the save themselves: through their group, or an ACL that names them; not where
// they may not write in the target's folder, nor over another's file in a folder with
// the sticky bit. A refused save leaves the target as it was and names the link.
TEST(Files, AnotherUsersLinkIsFollowedOnlyWhereItsOwnerCouldSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    constexpr uid_t kNobody = 65534;
    // An access ACL as the system stores it: the owner rwx, the user nobody `named`,
    // the owning group r-x, mask rwx, others r-x.
    const auto namingNobody = [](unsigned named) {
        std::string acl = {2, 0, 0, 0};
        const auto entry = [&](unsigned tag, unsigned perm, std::uint32_t id) {
            for (const unsigned v : {tag & 0xFF, tag >> 8, perm, 0u, id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, id >> 24})
                acl += static_cast<char>(v);
        };
        entry(0x01, 7, ~0u);
        entry(0x02, named, kNobody);
        entry(0x04, 5, ~0u);
        entry(0x10, 7, ~0u);
        entry(0x20, 5, ~0u);
        return acl;
    };
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        gid_t group;         // of the folder and the file
        int aclOnBoth;       // an ACL naming nobody with these bits on both, or -1
        bool followed;
    };
    const Case cases[] = {
        {"the owner's group may write", 0775, 0664, 65534, -1, true},
        {"a folder closed to the owner", 0755, 0666, 0, -1, false},
        {"another's file in a sticky folder", 01777, 0666, 0, -1, false},
        {"a file the owner may not write", 0777, 0644, 0, -1, false},
        {"an ACL lets the owner write", 0755, 0644, 0, 7, true},
        {"an ACL takes the owner's writing away", 0777, 0666, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir, target;
        const std::string file = target.write("base.dbl", "old");
        for (const std::string& place : {target.path(), file}) ASSERT_EQ(::chown(place.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(target.path().c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        if (c.aclOnBoth >= 0) {
            for (const std::string& place : {target.path(), file}) {
                const std::string acl = namingNobody(static_cast<unsigned>(c.aclOnBoth) | (place == file ? 0 : 1));
                if (::setxattr(place.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                    GTEST_SKIP() << "no ACLs on this file system";
            }
        }
        const std::string link = dir.file("tirages.dbl");
        ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
        const files::SaveResult saved = files::replaceAtomically(link, std::string_view("new"));
        EXPECT_EQ(static_cast<bool>(saved), c.followed);
        EXPECT_EQ(target.read("base.dbl"), c.followed ? "new" : "old");
        EXPECT_EQ(dir.kindOf("tirages.dbl"), S_IFLNK);
        if (!c.followed) {
            EXPECT_EQ(saved.error(), files::kLinkRefused);
            EXPECT_EQ(target.entries(), std::set<std::string>{"base.dbl"});
            const auto refused = files::refusedLink(link);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->link, link);
            EXPECT_EQ(refused->owner, kNobody);
            EXPECT_EQ(refused->leadsTo, file);
        }
    }
}

// The new file takes the saved name alone: another hard link keeps the old content.
TEST(Files, ASaveOfAHardLinkedFileLeavesTheOtherNameWithTheOldContent) {
    test::TempFolder dir;
    const std::string path = dir.write("essai.lst", "old");
    ASSERT_EQ(::link(path.c_str(), dir.file("copie.lst").c_str()), 0);
    ASSERT_TRUE(files::replaceAtomically(path, std::string_view("new")));
    EXPECT_EQ(dir.read("essai.lst"), "new");
    EXPECT_EQ(dir.read("copie.lst"), "old");
}

// Every name the file system takes can be saved: the temporary name is cut to fit,
// between two characters of a UTF-8 name.
TEST(Files, ALongestLegalNameCanBeSaved) {
    std::string accented;
    for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // "é" 125 times: 250 bytes
    test::TempFolder dir;
    for (const std::string& name : {std::string(246, 'a') + ".lst", std::string(255, 'b'), accented + ".gam"}) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(files::replaceAtomically(path, std::string_view("one"))) << name.size();
        ASSERT_TRUE(files::replaceAtomically(path, std::string_view("two"))) << name.size();
        EXPECT_EQ(dir.read(name), "two");
        const std::string stem = files::temporaryPrefix(path).substr(dir.path().size() + 1);
        EXPECT_LE(stem.size() + 6, 255u);
        EXPECT_NE(static_cast<unsigned char>(stem[stem.size() - 7]) & 0xC0, 0xC0u);  // no character cut in two
        EXPECT_EQ(dir.countStartingWith(stem), 0);
    }
}

// A temporary file whose save is still running in another process (it holds a write
// record lock on the file: an open-file-description one, as the program's saves take
// it, or a process's one, as a file server holds it for a save of one of its
// clients) is not taken for a killed save's leftover.
TEST(Files, ASaveLeavesTheTemporaryOfALiveSaveAlone) {
    for (const int command : {F_OFD_SETLK, F_SETLK}) {
        test::TempFolder dir;
        const std::string path = dir.write("tirages.dbl", "old");
        const std::string live = dir.write("tirages.dbl.~new.Live01", "half of another copy's save");
        const std::string dead = dir.write("tirages.dbl.~new.Dead01", "left by a killed save");
        const int fd = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, command, &lock), 0);
        ASSERT_TRUE(files::replaceAtomically(path, std::string_view("new")));
        EXPECT_EQ(dir.read("tirages.dbl"), "new");
        EXPECT_EQ(dir.read("tirages.dbl.~new.Live01"), "half of another copy's save") << command;
        EXPECT_EQ(dir.countStartingWith("tirages.dbl.~new.Dead01"), 0);
        ::close(fd);  // the other save is over (here: died) and its leftover goes next time
        ASSERT_TRUE(files::replaceAtomically(path, std::string_view("again")));
        EXPECT_EQ(dir.countStartingWith("tirages.dbl.~new"), 0);
    }
}

// A file-size limit makes the write fail (the signal is ignored), never kills the program.
TEST(Files, AFileSizeLimitIsAWriteErrorAndKeepsTheOldFile) {
    test::TempFolder dir;
    const std::string path = dir.write("big.lst", "old grids");
    const int code = test::exitCodeOf([&] {
        test::limitFileSize(1024);
        const std::string bytes(64 * 1024, 'x');
        const files::SaveResult written = files::replaceAtomically(path, std::string_view(bytes));
        return !written && files::lastWriteError() == EFBIG ? 0 : 1;
    });
    ASSERT_GE(code, 0) << "no child, or killed by signal " << -code;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.read("big.lst"), "old grids");
    EXPECT_EQ(temporariesOf(dir, "big.lst"), 0);
}

TEST(Files, TextFilesAreCodePage1252WithCrLf) {
    EXPECT_EQ(files::textFileBytes({"Date;Tirage", "Complémentaire"}), "Date;Tirage\r\nCompl\xE9mentaire\r\n");
}

TEST(Files, ByteRecordsAreLittleEndianAndReadersStopAtTheEnd) {
    files::Bytes bytes;
    files::ByteWriter out(bytes);
    out.i16(-2);
    out.i32(0x01020304);
    out.f64(1.5);
    out.fixedText("é", 3);
    out.varText("ab");
    ASSERT_EQ(bytes.size(), 2u + 4 + 8 + 3 + 4);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x04);

    files::ByteReader in(bytes);
    EXPECT_EQ(in.i16(), -2);
    EXPECT_EQ(in.i32(), 0x01020304);
    EXPECT_EQ(in.f64(), 1.5);
    EXPECT_EQ(in.fixedText(3), "é  ");
    EXPECT_EQ(in.varText(), "ab");
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.i32(), 0);  // past the end
    EXPECT_FALSE(in.ok());

    const files::Bytes shortText = {0x10, 0x00, 'a'};  // announces 16 characters, holds 1
    files::ByteReader truncated(shortText);
    EXPECT_EQ(truncated.varText(), "");
    EXPECT_FALSE(truncated.ok());
}

}  // namespace
}  // namespace qv
