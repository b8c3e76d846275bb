// A run of the program as the superuser (sudo) in the program folder of an ordinary
// user: it leaves no file of another user changed, and the files it makes to that user.
#include "drawFixtures.h"
#include "core/appState.h"
#include "core/debugLog.h"
#include "core/fileFailureCause.h"
#include "core/modMain.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "core/platform/folderGuard.h"
#include "support/Child.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

constexpr uid_t kFolderOwner = 65534;  // nobody, the user whose program folder it is
constexpr uid_t kThirdUser = 4242;      // a user the program has nothing to do with

// One start of the program on `folder` that makes or saves each of its files: the draw
// database (made when missing, then the draw of `day` saved), a setting, the default
// payouts, and the debug log. Whether it ran to its end. The folder stays taken until
// the process ends or starts the program again.
bool runOnce(const std::string& folder, double day) {
    modMain::Startup startup;
    startup.commandLine = "-debug";
    startup.programFolder = folder;
    startup.steps = {
        {"base", true,
         [day] {
             drawDB().dbFile().setPath(programFolder());
             drawDB().dbFile().setName("tirages.dbl");
             drawDB().load();
             drawDB().Add(day, 1, oneToSeven(), true);
         }},
        {"paramètres", true, [] { saveSettings("partage", {{"k1", "1"}}); }},
        {"rapports", true, [] { curRapport().save(files::join(programFolder(), rapport::kDefaultFile)); }},
    };
    const bool ran = modMain::Main(startup);
    debugLog().close();
    return ran;
}

// A start of the program in a process of its own, as the superuser with `mask` or as the
// folder's owner: empty when it ran and said nothing, else the first box it showed (or
// that it did not start).
std::string startInItsOwnProcess(const TempFolder& program, double day, bool asOwner, mode_t mask = 022) {
    FakeServices services;
    const int code = exitCodeOf([&] {
        if (asOwner && !becomeOrdinaryUser()) return 100;
        ::umask(mask);
        if (!runOnce(program.path(), day)) return 101;
        if (services.messages.shown.empty()) return 0;
        program.write("said", services.messages.shown[0].text);
        return 102;
    });
    if (code == 102) {
        const std::string said = program.read("said");
        ::unlink(program.file("said").c_str());
        return said;
    }
    return code == 0 ? std::string() : "no start (" + std::to_string(code) + ")";
}

// The user's program folder with their database and settings.
void preparedFolder(const TempFolder& program) {
    for (const std::string& path : {program.path(), program.write("tirages.dbl", dblBytes({})),
                                    program.write("quorvante.ini", "[partage]\r\n")})
        ASSERT_EQ(::chown(path.c_str(), kFolderOwner, kFolderOwner), 0);
}

struct FoundAtALockName {
    const char* lockFile;
    bool linked;  // another name of the file (a hard link); else its only name, moved there
};
inline void PrintTo(const FoundAtALockName& c, std::ostream* os) {
    *os << c.lockFile << (c.linked ? ", linked" : ", moved there");
}

class SuperuserRunFinding : public ::testing::TestWithParam<FoundAtALockName> {};

// A private file of a third user (a group's file the folder's owner may read and write)
// put at a lock file's name in the folder: the superuser's run locks it as it is, its
// owner, group, mode and bytes kept, says so, and saves.
TEST_P(SuperuserRunFinding, AThirdUsersFileAtALockFileNameIsKeptAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    const FoundAtALockName& c = GetParam();
    FakeServices services;
    initIdentity();
    TempFolder program, elsewhere;
    preparedFolder(program);
    const std::string bytes = "the group's own bytes";
    const std::string original = elsewhere.write("shared.dat", bytes);
    ASSERT_EQ(::chown(original.c_str(), kThirdUser, kThirdUser), 0);
    ASSERT_EQ(::chmod(original.c_str(), 0600), 0);
    const std::string atLockName = program.file(c.lockFile);
    ASSERT_EQ(c.linked ? ::link(original.c_str(), atLockName.c_str()) : ::rename(original.c_str(), atLockName.c_str()), 0);

    ASSERT_TRUE(runOnce(program.path(), 36527));

    const struct stat after = program.entry(c.lockFile);
    EXPECT_EQ(after.st_uid, kThirdUser);
    EXPECT_EQ(after.st_gid, kThirdUser);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_nlink, c.linked ? 2u : 1u);
    EXPECT_EQ(program.read(c.lockFile), bytes);
    const std::string cause = c.linked ? "porte aussi d'autres noms (liens physiques)"
                                       : "appartient à l'utilisateur " + userName(kThirdUser);
    int said = 0;
    for (const ShownMessage& shown : services.messages.shown)
        said += shown.text.starts_with("Le fichier " + atLockName + ", ") && shown.text.find(cause) != std::string::npos;
    EXPECT_EQ(said, 1) << (services.messages.shown.empty() ? std::string() : services.messages.shown[0].text);
    dbCombs saved;
    pointAt(saved, program);
    saved.load();
    EXPECT_EQ(saved.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    LockFiles, SuperuserRunFinding,
    ::testing::Values(FoundAtALockName{"tirages.dbl.lock", true}, FoundAtALockName{"tirages.dbl.lock", false},
                      FoundAtALockName{"quorvante.ini.lock", true}, FoundAtALockName{FolderGuard::kLockName, true},
                      FoundAtALockName{FolderGuard::kLockName, false}),
    [](const auto& info) {
        std::string name = info.param.lockFile;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name + (info.param.linked ? "_linked" : "_moved");
    });

// The first start, as the superuser with umask 077, in the program folder of an ordinary
// user that holds none of the program's files yet: every file it makes is the folder
// owner's, who may read and write it, and the owner's next start reads and saves them
// all without a word.
TEST(SuperuserRun, TheFilesOfAFirstStartAreTheFolderOwners) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    initIdentity();
    TempFolder program;
    ASSERT_EQ(::chown(program.path().c_str(), kFolderOwner, kFolderOwner), 0);
    EXPECT_EQ(startInItsOwnProcess(program, 36527, false, 077), "");

    const std::set<std::string> made = program.entries();
    for (const char* name : {"tirages.dbl", "quorvante.ini", rapport::kDefaultFile, "quorvante.log", "tirages.dbl.lock",
                             "quorvante.ini.lock", FolderGuard::kLockName})
        EXPECT_EQ(made.count(name), 1u) << name << " not made";
    for (const std::string& name : made) {
        const struct stat st = program.entry(name);
        EXPECT_EQ(st.st_uid, kFolderOwner) << name;
        EXPECT_EQ(st.st_gid, kFolderOwner) << name;
        EXPECT_EQ(st.st_mode & 0600, 0600u) << name;
    }
    EXPECT_EQ(startInItsOwnProcess(program, 36528, true), "");
    dbCombs saved;
    pointAt(saved, program);
    saved.load();
    EXPECT_EQ(saved.Count(), 2);
}

}  // namespace
}  // namespace qv::test
