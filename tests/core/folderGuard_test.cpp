// One copy of the program per program folder.
#include "core/platform/folderGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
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

// The lock file is opened as every written file: a link or anything but an ordinary
// file under its name is not followed nor used; nothing is guarded then.
TEST(FolderGuard, ALinkOrAFolderUnderTheLockNameIsNotUsed) {
    test::TempFolder dir;
    const std::string lock = dir.file(FolderGuard::kLockName);
    const std::string target = dir.write("target", "kept");
    ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
    FolderGuard guard;
    EXPECT_EQ(guard.take(dir.path()), Outcome::Unavailable);
    EXPECT_EQ(guard.error(), ELOOP);
    EXPECT_EQ(dir.read("target"), "kept");
    ::unlink(lock.c_str());
    ASSERT_EQ(::mkdir(lock.c_str(), 0755), 0);
    EXPECT_EQ(guard.take(dir.path()), Outcome::Unavailable);
    EXPECT_FALSE(guard.held());
}

}  // namespace
}  // namespace qv
