// The registration tool run by the superuser (as registering a library often is) in the
// program folder of an ordinary user writes nothing through a link found there.
#include "controlhost/Registry.h"
#include "support/Child.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {
namespace {

constexpr uid_t kFolderOwner = 65534;  // nobody, the user whose program folder it is

// Runs the built qvregsvr on the library of this build folder with the registry given,
// its messages written to `said`: its exit code.
int runRegsvr(const std::string& registry, const std::string& said) {
    const std::string bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    const std::string tool = bin + "/qvregsvr", library = bin + "/Dresmulet.so";
    return waitChild(startChild([&] {
        ::freopen(said.c_str(), "w", stderr);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl(tool.c_str(), tool.c_str(), library.c_str(), registry.c_str(), static_cast<char*>(nullptr));
        return 127;
    }));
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

}  // namespace
}  // namespace qv::test
