// The lock a save takes beside the file it replaces.
#include "core/platform/saveLock.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

using namespace std::chrono_literals;

// A wait that gives up once it has lasted the time given.
class GiveUpAfter final : public files::LockWaiter {
public:
    explicit GiveUpAfter(std::chrono::milliseconds limit) : limit_(limit) {}
    bool keepWaiting(std::chrono::milliseconds waited) override { return waited < limit_; }

private:
    std::chrono::milliseconds limit_;
};

// Every name of the file leads to one lock, beside the file the links lead to; a lock
// lives only as long as its save.
TEST(SaveLock, EveryNameOfAFileTakesTheLockBesideTheFileItself) {
    TempFolder shared, program;
    shared.write("base.dbl", "x");
    ASSERT_EQ(::symlink(shared.file("base.dbl").c_str(), program.file("tirages.dbl").c_str()), 0);
    {
        const files::SaveLock lock(program.file("tirages.dbl"));
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(lock.lockPath(), shared.file("base.dbl.lock"));
        GiveUpAfter wait(100ms);
        const files::SaveLock second(shared.file("base.dbl"), &wait);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.error(), ECANCELED);
        EXPECT_TRUE(second.unavailable());
    }
    EXPECT_TRUE(files::SaveLock(shared.file("base.dbl")).held());
    EXPECT_EQ(program.kindOf("tirages.dbl.lock"), 0);
    EXPECT_EQ(shared.kindOf("base.dbl.lock"), S_IFREG);  // kept for the next save
}

// A copy waits for another copy's save to end, and has the lock then.
TEST(SaveLock, ACopyWaitsForTheOtherCopysSave) {
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    const std::string ready = dir.file("ready");
    const pid_t other = startChild([&] {
        const files::SaveLock lock(file);
        if (!lock.held()) return 1;
        dir.write("ready", "");
        ::usleep(500000);
        return 0;
    });
    while (dir.kindOf("ready") == 0) ::usleep(1000);
    const auto start = std::chrono::steady_clock::now();
    const files::SaveLock lock(file);
    EXPECT_TRUE(lock.held());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(waitChild(other), 0);
}

// A lock file's name that bears no file (a folder, a link, which is not followed, a
// pipe) gives the exclusive lock file "<file>.savelock" instead: held by one copy at a
// time, removed when the save lets it go.
TEST(SaveLock, ALockFileNameBearingNoFileGivesTheExclusiveLockFile) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> arrange;
        mode_t kind;
    };
    const Case cases[] = {
        {"folder", [](const TempFolder& d) { ::mkdir(d.file("tirages.dbl.lock").c_str(), 0755); }, S_IFDIR},
        {"link", [](const TempFolder& d) { ::symlink(d.file("elsewhere").c_str(), d.file("tirages.dbl.lock").c_str()); },
         S_IFLNK},
        {"pipe", [](const TempFolder& d) { ::mkfifo(d.file("tirages.dbl.lock").c_str(), 0644); }, S_IFIFO},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("tirages.dbl", "x");
        c.arrange(dir);
        {
            const files::SaveLock lock(dir.file("tirages.dbl"));
            EXPECT_TRUE(lock.held()) << c.name;
            EXPECT_EQ(lock.nameTakenBy(), c.kind) << c.name;
            EXPECT_EQ(lock.lockPath(), dir.file("tirages.dbl.savelock")) << c.name;
            GiveUpAfter wait(50ms);
            const files::SaveLock second(dir.file("tirages.dbl"), &wait);
            EXPECT_FALSE(second.held()) << c.name;
            EXPECT_EQ(second.error(), ECANCELED) << c.name;
        }
        EXPECT_EQ(dir.kindOf("tirages.dbl.savelock"), 0) << c.name;
        EXPECT_EQ(dir.kindOf("tirages.dbl.lock"), c.kind) << c.name;
    }
}

// An exclusive lock file left empty (its holder killed between making it and writing
// its record) is waited for while it is new, and taken over once it is older than the
// bound for a record that never came.
TEST(SaveLock, AnEmptyExclusiveLockFileIsStaleOnceOlderThanItsBound) {
    struct Case {
        const char* name;
        std::chrono::seconds age;
        bool held;
    };
    const auto bound = files::SaveLock::kUnwrittenStaleAfter;
    const Case cases[] = {{"just made", 0s, false}, {"past the bound", bound + 5s, true}};
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("tirages.dbl", "x");
        ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
        const std::string empty = dir.write("tirages.dbl.savelock", "");
        const std::time_t when = std::time(nullptr) - c.age.count();
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, empty.c_str(), times, 0), 0);
        GiveUpAfter wait(200ms);
        const files::SaveLock lock(dir.file("tirages.dbl"), &wait);
        EXPECT_EQ(lock.held(), c.held) << c.name;
        EXPECT_EQ(lock.error(), c.held ? 0 : ECANCELED) << c.name;
    }
}

// The lock file takes the data file's permission bits whatever the umask of the copy
// that makes it, so that every user who may write the data file may take the lock.
TEST(SaveLock, TheLockFileTakesTheDataFilesPermissions) {
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const mode_t umask = ::umask(077);
    { const files::SaveLock lock(file); }
    ::umask(umask);
    EXPECT_EQ(dir.entry("tirages.dbl.lock").st_mode & 07777, 0664u);
}

}  // namespace
}  // namespace qv::test
