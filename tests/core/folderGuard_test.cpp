// One copy of the program per program folder.
#include "core/platform/folderGuard.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

using Outcome = FolderGuard::Outcome;

TEST(FolderGuard, ASecondGuardOnTheFolderIsRefusedUntilTheFirstLetsGo) {
    test::TempFolder dir, other;
    FolderGuard first, second, elsewhere;
    ASSERT_EQ(first.take(dir.path()), Outcome::Held);
    EXPECT_EQ(second.take(dir.path()), Outcome::HeldByAnother);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(elsewhere.take(other.path()), Outcome::Held);  // another folder is another program
    // The same folder reached through a link is the same folder.
    ASSERT_EQ(::symlink(dir.path().c_str(), other.file("link").c_str()), 0);
    EXPECT_EQ(second.take(other.file("link")), Outcome::HeldByAnother);
    first.release();
    EXPECT_EQ(second.take(dir.path()), Outcome::Held);
    EXPECT_EQ(first.take(dir.path()), Outcome::HeldByAnother);
}

// A copy that dies (killed, crashed) holds nothing: the system lets go of its lock and
// the next copy starts without anything to clean by hand.
TEST(FolderGuard, TheSystemLetsGoWhenTheHolderDies) {
    test::TempFolder dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderGuard guard;
        const char held = guard.take(dir.path()) == Outcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    FolderGuard guard;
    EXPECT_EQ(guard.take(dir.path()), Outcome::HeldByAnother);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(guard.take(dir.path()), Outcome::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A copy of the program that runs on a folder in a process of its own, as an ordinary
// user (nobody when the tests run as the superuser), until it is destroyed: it takes the folder and tells what it got.
class RunningCopy {
public:
    explicit RunningCopy(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            FolderGuard guard;
            const int told[2] = {test::becomeOrdinaryUser() ? static_cast<int>(guard.take(folder)) : -1, guard.error()};
            (void)!::write(ready[1], told, sizeof told);
            for (;;) ::pause();
        }
        int told[2] = {-1, 0};
        if (pid_ > 0 && ::read(ready[0], told, sizeof told) == static_cast<ssize_t>(sizeof told)) {
            outcome = static_cast<Outcome>(told[0]);
            error = told[1];
        }
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~RunningCopy() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    Outcome outcome = static_cast<Outcome>(-1);
    int error = 0;

private:
    pid_t pid_ = -1;
};

// What a second copy started on the folder gets, in a process of its own.
Outcome secondCopyOn(const std::string& folder) {
    return static_cast<Outcome>(test::exitCodeOf([&] {
        FolderGuard guard;
        return test::becomeOrdinaryUser() ? static_cast<int>(guard.take(folder)) : 100;
    }));
}

// A lock file that cannot serve (a link, which is not followed, a folder, another
// user's file) leaves the folder's own lock: the first copy holds the folder and a
// second is refused. Where neither can be locked, nothing is guarded: said as such,
// or as a read-only folder when nothing can be written there either.
struct LockFileCase {
    const char* name;
    std::function<void(const test::TempFolder&, const std::string& lock)> prepare;
    mode_t folderMode;
    int error;  // why the lock file cannot serve
    Outcome first, second;
};
inline void PrintTo(const LockFileCase& c, std::ostream* os) { *os << c.name; }

class UnusableLockFile : public ::testing::TestWithParam<LockFileCase> {};

TEST_P(UnusableLockFile, TheFolderStillKeepsASecondCopyOutWhereItCanBeLocked) {
    const LockFileCase& c = GetParam();
    test::TempFolder dir;
    const std::string target = dir.write("target", "kept");
    c.prepare(dir, dir.file(FolderGuard::kLockName));
    ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
    {
        const RunningCopy first(dir.path());
        EXPECT_EQ(first.outcome, c.first);
        EXPECT_EQ(first.error, c.error);
        EXPECT_EQ(secondCopyOn(dir.path()), c.second);
    }
    EXPECT_EQ(secondCopyOn(dir.path()), c.first);  // the first copy ended
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.read("target"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableLockFile,
    ::testing::Values(
        LockFileCase{"Usable", [](const test::TempFolder&, const std::string&) {}, 0777, 0, Outcome::Held,
                     Outcome::HeldByAnother},
        LockFileCase{"Link",
                     [](const test::TempFolder& dir, const std::string& lock) {
                         ASSERT_EQ(::symlink(dir.file("target").c_str(), lock.c_str()), 0);
                     },
                     0777, ELOOP, Outcome::Held, Outcome::HeldByAnother},
        LockFileCase{"Folder", [](const test::TempFolder&, const std::string& lock) { ASSERT_EQ(::mkdir(lock.c_str(), 0777), 0); },
                     0777, EISDIR, Outcome::Held, Outcome::HeldByAnother},
        LockFileCase{"AnotherUsersFile",
                     [](const test::TempFolder& dir, const std::string&) { test::forbidToOrdinaryUser(dir.write(FolderGuard::kLockName, "")); },
                     0777, EACCES, Outcome::Held, Outcome::HeldByAnother},
        // A folder its copies may write but not list cannot be locked: the file holds.
        LockFileCase{"FolderNotListed", [](const test::TempFolder&, const std::string&) {}, 0333, 0, Outcome::Held,
                     Outcome::HeldByAnother},
        LockFileCase{"AnotherUsersFileInAFolderNotListed",
                     [](const test::TempFolder& dir, const std::string&) { test::forbidToOrdinaryUser(dir.write(FolderGuard::kLockName, "")); },
                     0333, EACCES, Outcome::Unavailable, Outcome::Unavailable},
        LockFileCase{"ReadOnlyFolder",
                     [](const test::TempFolder& dir, const std::string&) { test::forbidToOrdinaryUser(dir.write(FolderGuard::kLockName, "")); },
                     0111, EACCES, Outcome::ReadOnly, Outcome::ReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
