// A run of the superuser in the program folder of an ordinary user whose folders and
// links change under it: each save lands only in the folder judged, held open from the
// check to the rename (the program's own folder from its start), every link on the
// way is judged, among the folders as at the last name, and no file of the
// superuser's changes nor gives a byte to a file the user may read.
#include "drawFixtures.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "core/platform/saveLock.h"
#include "support/AccessListBytes.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "userFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace qv::test {
namespace {

const std::vector<Draw> kTwoDraws = {{2003, 10, 22, 1, {5, 12, 23, 34, 41, 45, 7}},
                                     {2003, 10, 25, 1, {1, 2, 3, 4, 5, 6, 7}}};

// The bytes of the superuser's files that only they may read.
constexpr const char* kRootOnlyMarker = "ROOT-ONLY-SECRET ";

// A folder of the user's (nobody) with what it holds given to them, and a folder only
// the superuser may open, holding files of the names the program writes.
struct Places {
    TempFolder user, rootClosed;
    Places() {
        giveTo(user.path(), kFolderOwner);
        ::chmod(user.path().c_str(), 0755);
        ::chmod(rootClosed.path().c_str(), 0700);
        for (const char* name : {"quorvante.ini", "secret.txt", "export.txt"})
            rootClosed.write(name, std::string("root's own ") + name + "\r\n");
    }
    // A folder of the user's in theirs, made now.
    std::string userFolder(const std::string& name) const {
        const std::string path = user.file(name);
        EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
        giveTo(path, kFolderOwner);
        return path;
    }
    // A file of the user's.
    std::string userFile(const std::string& path, const std::string& bytes) const {
        const std::string written = user.write(path.substr(user.path().size() + 1), bytes);
        giveTo(written, kFolderOwner);
        return written;
    }
    // The user's link at `path`, leading to `target`, put there at once (in place of
    // whatever bore the name).
    // A file in the superuser's folder that only they may read, of `size` bytes, each run
    // of them kRootOnlyMarker.
    std::string rootOnlyFile(const std::string& name, std::size_t size) const {
        std::string bytes;
        while (bytes.size() < size) bytes += kRootOnlyMarker;
        const std::string path = rootClosed.write(name, bytes);
        EXPECT_EQ(::chmod(path.c_str(), 0600), 0) << path;
        return path;
    }
    void userLink(const std::string& target, const std::string& path) const {
        const std::string made = path + ".~link";
        ASSERT_EQ(::symlink(target.c_str(), made.c_str()), 0) << made;
        giveTo(made, kFolderOwner);
        ASSERT_EQ(::rename(made.c_str(), path.c_str()), 0) << path;
    }
};

// Whether a box said the save was refused for the link `link`.
bool linkRefusalShown(const FakeServices& services, const std::string& link) {
    for (const ShownMessage& shown : services.messages.shown)
        if (shown.text.find(link) != std::string::npos && shown.text.find("lien symbolique") != std::string::npos)
            return true;
    return false;
}

// The program folder renamed by its owner after the start, and a link to a folder only
// the superuser may open put at its name: a draw deleted and a setting saved leave the
// superuser's folder as it was (no new file, no lock file, its settings not appended
// to), and are saved in the folder the program started in.
TEST(SuperuserRunHeldFolder, TheProgramFolderSwappedAfterTheStartKeepsItsFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    FakeServices services;
    initIdentity();
    Places places;
    const std::string program = places.userFolder("programme");
    places.userFile(program + "/tirages.dbl", dblBytes(kTwoDraws));
    places.userFile(program + "/quorvante.ini", "[partage]\r\n");
    const std::string before = contentOf(places.rootClosed);
    setProgramFolder(program);
    dbCombs db;
    db.dbFile().setPath(program);
    db.dbFile().setName("tirages.dbl");
    db.load();
    ASSERT_EQ(db.Count(), 2);

    const std::string moved = places.user.file("programme.ancien");
    ASSERT_EQ(::rename(program.c_str(), moved.c_str()), 0);
    places.userLink(places.rootClosed.path(), program);
    const bool removed = db.Remove(1);
    const bool saved = saveSettings("partage", {{"k1", "1"}});
    setProgramFolder(".");

    EXPECT_EQ(contentOf(places.rootClosed), before);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(saved);
    dbCombs again;
    again.dbFile().setFullName(moved + "/tirages.dbl");
    again.load();
    EXPECT_EQ(again.Count(), 1);
    EXPECT_EQ(ProfileFile(moved + "/quorvante.ini").getString("partage", "k1", ""), "1");
    for (const ShownMessage& shown : services.messages.shown) ADD_FAILURE() << shown.text;
}

// A save through a folder of the user's way, or through the user's link at its name.
struct UserSave {
    const char* name;
    std::function<void(FakeServices&, const std::string& path)> save;
};

inline void PrintTo(const UserSave& c, std::ostream* os) { *os << c.name; }

const UserSave kSaves[] = {
    {"Draws",
     [](FakeServices&, const std::string& path) {
         dbCombs db;
         db.dbFile().setFullName(path);
         db.load();
         db.Add(day(2004, 1, 3), 1, oneToSeven(), true);
     }},
    {"Settings",
     [](FakeServices&, const std::string& path) {
         reportSave(ProfileFile(path).writeKeys("partage", {{"k1", "1"}}), path);
     }},
    {"Export",
     [](FakeServices& services, const std::string& path) {
         services.fileDialogs.answers.push_back(path);
         dbCombs db;
         db.ExportDB();
     }},
};

class SuperuserRunFolderLink : public ::testing::TestWithParam<std::tuple<UserSave, const char*>> {};

// The user's link among the folders ("data", leading to the superuser's folder): a save
// of a new name there, and one over a file of the superuser's, are refused with a box
// naming the link, and the superuser's folder is left as it was.
TEST_P(SuperuserRunFolderLink, IsJudgedAsALinkAtTheName) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const auto& [save, fileName] = GetParam();
    FakeServices services;
    initIdentity();
    Places places;
    const std::string before = contentOf(places.rootClosed);
    const std::string link = places.user.file("data");
    places.userLink(places.rootClosed.path(), link);

    save.save(services, link + "/" + fileName);

    EXPECT_EQ(contentOf(places.rootClosed), before);
    EXPECT_TRUE(linkRefusalShown(services, link))
        << (services.messages.shown.empty() ? std::string("no box") : services.messages.shown.back().text);
}

INSTANTIATE_TEST_SUITE_P(Saves, SuperuserRunFolderLink,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::Values("nouveau", "secret.txt")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "nouveau" ? "_NewName" : "_OverRootsFile");
                         });

class SuperuserRunMissingFolder : public ::testing::TestWithParam<UserSave> {};

// The user's link at the file's name leads into a folder of theirs that is missing when
// the save looks, and that becomes a link to the superuser's folder at the save's first
// step: nothing is made there, neither the file, nor a lock file, nor a temporary.
TEST_P(SuperuserRunMissingFolder, NeverLeadsTheSaveIntoTheFolderItBecomes) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const UserSave& save = GetParam();
    FakeServices services;
    initIdentity();
    Places places;
    const std::string before = contentOf(places.rootClosed);
    const std::string missing = places.user.file("plus-tard");
    const std::string name = places.user.file("fichier");
    places.userLink(missing + "/fichier", name);
    bool made = false;
    files::setWriteHook([&](files::WriteStep, const std::string&) {
        if (!made) {
            places.userLink(places.rootClosed.path(), missing);
            made = true;
        }
        return 0;
    });

    save.save(services, name);
    files::setWriteHook({});

    EXPECT_EQ(contentOf(places.rootClosed), before);
    EXPECT_EQ(places.user.kindOf("fichier"), S_IFLNK);
}

INSTANTIATE_TEST_SUITE_P(Saves, SuperuserRunMissingFolder, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a file of the folder, or of one of its folders, holds the bytes (a link is
// not followed).
bool anyFileHolds(const std::string& folder, const std::string& bytes) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        std::string content;
        if (std::FILE* f = std::fopen(it->path().c_str(), "rb")) {
            char buffer[1 << 16];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) content.append(buffer, n);
            std::fclose(f);
        }
        if (content.find(bytes) != std::string::npos) return true;
    }
    return false;
}

// A save that keeps the tail of the file it replaces (the payouts), through the user's
// link to a file of theirs, re-pointed by the user at a file only the superuser may
// read at the save's first step: the tail comes from the file judged, and no byte of
// the superuser's file reaches any file of the user's.
TEST(SuperuserRunKeptTail, IsReadFromTheFileJudged) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    FakeServices services;
    initIdentity();
    Places places;
    const std::string secret = places.rootOnlyFile("secret.bin", 64 * 1024);
    const std::string data = places.userFolder("donnees");
    const std::string payouts = data + "/gains.rap";
    rapport table;
    ASSERT_TRUE(table.save(payouts));
    // Past the records the program writes, the file goes on with bytes of the user's.
    const std::string tail = "the user's own tail\r\n";
    std::string bytes = places.user.read("donnees/gains.rap");
    bytes.resize(8192, ' ');
    places.userFile(payouts, bytes + tail);
    const std::string name = places.user.file("gains.rap");
    places.userLink(payouts, name);
    bool repointed = false;
    files::setWriteHook([&](files::WriteStep step, const std::string&) {
        if (step == files::WriteStep::Create && !repointed) {
            places.userLink(secret, name);
            repointed = true;
        }
        return 0;
    });

    table.setValue(3, 12.5f);
    table.save(name);
    files::setWriteHook({});

    EXPECT_TRUE(repointed);

    EXPECT_FALSE(anyFileHolds(places.user.path(), kRootOnlyMarker));
    const std::string saved = places.user.read("donnees/gains.rap");
    EXPECT_EQ(saved.substr(saved.size() - std::min(saved.size(), tail.size())), tail);
}

// The user flips their link, in a child of theirs, between their payouts file and a
// file only the superuser may read, while the superuser saves the payouts through it
// (which keeps the old file's bytes past its records) hundreds of times: the old bytes
// are read from the file each save judged, so no byte of the superuser's file ever
// reaches a file of the user's.
TEST(SuperuserRunKeptBytesRace, NoByteOfAFileTheUserMayNotReadReachesTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    FakeServices services;
    initIdentity();
    Places places;
    const std::string secret = places.rootOnlyFile("secret.bin", 16 * 1024);
    const std::string payouts = places.user.file("gains.rap");
    rapport table;
    ASSERT_TRUE(table.save(payouts));
    giveTo(payouts, kFolderOwner);
    const std::string link = places.user.file("l");
    places.userLink(payouts, link);
    const pid_t flipper = startChild([&] {
        if (!becomeOrdinaryUser() || ::chdir(places.user.path().c_str()) != 0) return 1;
        for (unsigned round = 0;; ++round) {
            (void)!::symlink(round % 2 == 0 ? secret.c_str() : "gains.rap", "l.~link");
            (void)!::rename("l.~link", "l");
        }
        return 0;
    });
    ASSERT_GT(flipper, 0);

    int saved = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int n = 0; n < 2000 && std::chrono::steady_clock::now() < end; ++n) {
        table.setValue(n % 11, static_cast<float>(n));
        saved += table.save(link) ? 1 : 0;
    }
    ::kill(flipper, SIGKILL);
    waitChild(flipper);

    EXPECT_GT(saved, 0);
    EXPECT_FALSE(anyFileHolds(places.user.path(), kRootOnlyMarker));
}

// A folder of the superuser's whose access list holds 130 named users, the link's
// owner among them without the right to write, the others' entry granting it: the
// user's link there is refused, read from the whole list, and nothing is written.
TEST(SuperuserRunLongAccessList, RefusesALinkWhereItsOwnerMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    FakeServices services;
    initIdentity();
    Places places;
    TempFolder listed;
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    files::AccessList list = {{files::kAclUserObj, 7, kNoId}};
    for (std::uint32_t id = 5000; id < 5129; ++id) list.push_back({files::kAclUser, 7, id});
    list.push_back({files::kAclUser, 5, kFolderOwner});  // read and search, no write
    for (const unsigned tag : {files::kAclGroupObj, files::kAclMask, files::kAclOther}) list.push_back({tag, 7, kNoId});
    const std::string bytes = accessListBytes(list);
    if (::setxattr(listed.path().c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) != 0)
        GTEST_SKIP() << "no access list on this file system";
    // The system refuses the link's owner the right to write there indeed.
    EXPECT_NE(exitCodeOf([&] {
                  if (!becomeOrdinaryUser()) return 2;
                  return ::access(listed.path().c_str(), W_OK) == 0 ? 0 : 1;
              }),
              0);
    const std::string before = contentOf(listed);
    const std::string name = places.user.file("export.txt");
    places.userLink(listed.file("export.txt"), name);

    services.fileDialogs.answers.push_back(name);
    dbCombs db;
    db.ExportDB();

    EXPECT_EQ(contentOf(listed), before);
    EXPECT_TRUE(linkRefusalShown(services, name))
        << (services.messages.shown.empty() ? std::string("no box") : services.messages.shown.back().text);
}

// In a child, hides /proc (a file system of nothing mounted over it, in a mount
// namespace of the child's own).
bool withoutProc() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") == 0 && !files::entryExists("/proc/self");
}

struct OwnLink {
    const char* name;
    bool atFolder;  // the link leads to the folder ("data/tirages.dbl"); else to the file
    bool proc;      // /proc there
};

inline void PrintTo(const OwnLink& c, std::ostream* os) { *os << c.name; }

class SuperuserRunOwnersLink : public ::testing::TestWithParam<OwnLink> {};

// The user's own link to another folder of theirs, at a folder of the way or at the
// database's name: the superuser's save goes through it, with or without /proc, the
// new file the user's, the link left a link.
TEST_P(SuperuserRunOwnersLink, LeadsTheSaveIntoTheirOtherFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const OwnLink& c = GetParam();
    initIdentity();
    Places places;
    const std::string program = places.userFolder("programme");
    const std::string other = places.userFolder("ailleurs");
    places.userFile(other + "/tirages.dbl", dblBytes(kTwoDraws));
    const std::string link = c.atFolder ? program + "/data" : program + "/tirages.dbl";
    places.userLink(c.atFolder ? other : other + "/tirages.dbl", link);
    const std::string path = program + (c.atFolder ? "/data/tirages.dbl" : "/tirages.dbl");

    const std::optional<std::string> said = saidByChild([&]() -> std::string {
        if (!c.proc && !withoutProc()) return "/proc still there";
        FakeServices services;
        setProgramFolder(program);
        dbCombs db;
        db.dbFile().setFullName(path);
        db.load();
        const bool saved = db.Add(day(2004, 1, 3), 1, oneToSeven(), true) != nullptr;
        setProgramFolder(".");
        if (!services.messages.shown.empty()) return services.messages.shown.back().text;
        return saved ? "saved" : "not saved";
    });

    EXPECT_EQ(said, "saved");
    EXPECT_EQ(places.user.kindOf(c.atFolder ? "programme/data" : "programme/tirages.dbl"), S_IFLNK);
    EXPECT_EQ(places.user.entry("ailleurs/tirages.dbl").st_uid, kFolderOwner);
    dbCombs again;
    again.dbFile().setFullName(other + "/tirages.dbl");
    again.load();
    EXPECT_EQ(again.Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Links, SuperuserRunOwnersLink,
                         ::testing::Values(OwnLink{"AtAFolder", true, true}, OwnLink{"AtAFolderWithoutProc", true, false},
                                           OwnLink{"AtTheFile", false, true},
                                           OwnLink{"AtTheFileWithoutProc", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user flips their folders and links, in a child of theirs, between their own and
// links to the superuser's folder, while the superuser saves through them thousands of
// times (a few seconds at most), under the save lock and without it: nothing lands in
// the superuser's folder, and saves are made where the user may write.
TEST(SuperuserRunRace, NothingLandsOutsideWhatTheUserMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    Places places;
    const std::string before = contentOf(places.rootClosed);
    const std::string folder = places.userFolder("d");
    places.userFile(folder + "/f", "the user's own file\r\n");
    places.userLink("d/f", places.user.file("l"));
    const std::string root = places.rootClosed.path();
    const pid_t flipper = startChild([&] {
        if (!becomeOrdinaryUser() || ::chdir(places.user.path().c_str()) != 0) return 1;
        for (unsigned round = 0;; ++round) {
            // "d": the user's folder, or a link to the superuser's folder at its name.
            if (round % 2 == 0) {
                (void)!::symlink(root.c_str(), "d.~link");
                (void)!::rename("d", "d.real");
                (void)!::rename("d.~link", "d");
            } else {
                (void)!::rename("d", "d.~old");
                (void)!::rename("d.real", "d");
                (void)!::unlink("d.~old");
            }
            // "l": a link into "d", or to the superuser's file.
            (void)!::symlink(round % 3 == 0 ? (root + "/secret.txt").c_str() : "d/f", "l.~link");
            (void)!::rename("l.~link", "l");
        }
        return 0;
    });
    ASSERT_GT(flipper, 0);

    int saved = 0, refused = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int n = 0; n < 4000 && std::chrono::steady_clock::now() < end; ++n) {
        const std::string path = places.user.file(n % 2 == 0 ? "d/f" : "l");
        const std::string bytes = "save " + std::to_string(n) + "\r\n";
        files::SaveResult result(files::SaveResult::Outcome::Failed, 0);
        if (n % 4 < 2) {
            const files::SaveLock lock(path);
            result = files::replaceAtomically(path, bytes, nullptr, [&] { return lock.held() ? lock.confirm() : 0; });
        } else {
            result = files::replaceAtomically(path, bytes);
        }
        (result ? saved : refused) += 1;
    }
    ::kill(flipper, SIGKILL);
    waitChild(flipper);

    EXPECT_EQ(contentOf(places.rootClosed), before);
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qv::test
