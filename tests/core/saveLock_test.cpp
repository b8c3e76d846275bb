// The lock a save takes beside the file it replaces.
#include "core/platform/saveLock.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv::test {
namespace {

using namespace std::chrono_literals;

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
        const files::SaveLock second(shared.file("base.dbl"), 100ms);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.error(), ETIMEDOUT);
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

// A lock file that cannot serve leaves the save without a lock, and says why; a
// folder where nothing can be written is no reason to say anything (the save itself
// fails there).
TEST(SaveLock, ALockFileThatCannotServeLeavesTheSaveUnlocked) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> arrange;
        int error;
    };
    const Case cases[] = {
        {"folder", [](const TempFolder& d) { ::mkdir(d.file("tirages.dbl.lock").c_str(), 0755); }, EISDIR},
        {"link", [](const TempFolder& d) { ::symlink(d.file("elsewhere").c_str(), d.file("tirages.dbl.lock").c_str()); },
         ELOOP},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("tirages.dbl", "x");
        c.arrange(dir);
        const files::SaveLock lock(dir.file("tirages.dbl"));
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_EQ(lock.error(), c.error) << c.name;
        EXPECT_TRUE(lock.unavailable()) << c.name;
    }
}

}  // namespace
}  // namespace qv::test
