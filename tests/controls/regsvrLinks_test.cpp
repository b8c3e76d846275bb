// The registration tool run by the superuser (as registering a library often is) in the
// program folder of an ordinary user writes nothing through a link found there.
#include "controlhost/Registry.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

constexpr uid_t kFolderOwner = 65534;  // nobody, the user whose program folder it is

// The folder of the built tools and control libraries.
std::string buildFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// Starts the built qvregsvr on the control library `library` of this build folder with
// the registry given, its messages written to `said`: its process id.
pid_t startRegsvr(const std::string& registry, const std::string& said, const std::string& library = "Dresmulet.so") {
    const std::string tool = buildFolder() + "/qvregsvr", libraryPath = buildFolder() + "/" + library;
    return startOtherProgram([&] {
        ::freopen(said.c_str(), "w", stderr);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl(tool.c_str(), tool.c_str(), libraryPath.c_str(), registry.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

int runRegsvr(const std::string& registry, const std::string& said) { return waitChild(startRegsvr(registry, said)); }

// How many processes wait for a record lock on the file `path`, as the system's lock
// table shows them ("->" lines, the file named by its inode).
int waitersOn(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return 0;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    int waiters = 0;
    for (std::string line; std::getline(locks, line);)
        waiters += line.find("->") != std::string::npos && line.find(inode) != std::string::npos;
    return waiters;
}

// The folder owner's link to nothing at the lock file's name, leading into a folder only
// the superuser may open: the registration is refused and says why, and nothing is made
// where the link leads.
TEST(RegsvrLinks, ALinkAtTheLockFileNameIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    TempFolder program, closed, out;
    ASSERT_EQ(::chmod(closed.path().c_str(), 0700), 0);
    const std::string registry = program.file(host::kRegistryFileName);
    const std::string lock = host::lockPathOf(registry);
    ASSERT_EQ(::symlink(closed.file("made").c_str(), lock.c_str()), 0);
    ASSERT_EQ(::lchown(lock.c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(::chown(program.path().c_str(), kFolderOwner, kFolderOwner), 0);

    EXPECT_EQ(runRegsvr(registry, out.file("said")), 1);

    EXPECT_TRUE(closed.entries().empty());
    EXPECT_EQ(program.kindOf(std::string(host::kRegistryFileName) + ".lock"), S_IFLNK);
    EXPECT_NE(out.read("said").find("Le nom " + lock + ", où qvregsvr verrouille le registre, est un lien symbolique"),
              std::string::npos)
        << out.read("said");
}

// Two program folders whose registries are links to one registry: their registrations
// take the one lock of that registry, whichever link they go through, so that neither
// rewrites it from what it read before the other's. While the lock is held (as by a
// registration through the first link), both wait for it; then both libraries are in
// the registry.
TEST(RegsvrLinks, RegistrationsThroughTwoLinksToOneRegistryTakeItsOneLock) {
    TempFolder shared, first, second, out;
    const std::string registry = shared.file(host::kRegistryFileName);
    const std::string viaFirst = first.file(host::kRegistryFileName), viaSecond = second.file(host::kRegistryFileName);
    ASSERT_EQ(::symlink(registry.c_str(), viaFirst.c_str()), 0);
    ASSERT_EQ(::symlink(registry.c_str(), viaSecond.c_str()), 0);
    const std::string lock = host::lockPathOf(viaFirst);
    const pid_t holder = holdingARecordLock(lock, F_OFD_SETLK);
    ASSERT_GT(holder, 0);

    const pid_t firstRun = startRegsvr(viaFirst, out.file("first"), "Dresmulet.so");
    const pid_t secondRun = startRegsvr(viaSecond, out.file("second"), "Plavorin.so");
    // Both come to wait for the lock, unless one ends first (it took another lock).
    std::optional<int> firstEnded, secondEnded;
    for (int pass = 0; pass < 60000 && waitersOn(lock) < 2 && !firstEnded && !secondEnded; ++pass) {
        firstEnded = waitChildFor(firstRun, std::chrono::milliseconds(1));
        secondEnded = waitChildFor(secondRun, std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(secondEnded) << "the second registration did not wait for the first one's lock";
    EXPECT_EQ(waitersOn(lock), 2);
    const std::set<std::string> whileHeld = shared.entries();

    ::kill(holder, SIGKILL);
    waitChild(holder);
    EXPECT_EQ(firstEnded ? *firstEnded : waitChild(firstRun), 0) << out.read("first");
    EXPECT_EQ(secondEnded ? *secondEnded : waitChild(secondRun), 0) << out.read("second");

    EXPECT_EQ(whileHeld, std::set<std::string>{std::string(host::kRegistryFileName) + ".lock"});
    std::set<std::string> libraries;
    for (const host::RegistryEntry& entry : host::Registry(registry).entries())
        libraries.insert(std::filesystem::path(entry.library).filename().string());
    EXPECT_EQ(libraries, (std::set<std::string>{"Dresmulet.so", "Plavorin.so"}));
    EXPECT_EQ(first.entries(), std::set<std::string>{host::kRegistryFileName});
    EXPECT_EQ(second.entries(), std::set<std::string>{host::kRegistryFileName});
}

}  // namespace
}  // namespace qv::test
