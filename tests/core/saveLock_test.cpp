// The lock a save takes beside the file it replaces.
#include "core/platform/lockHolder.h"
#include "core/platform/saveLock.h"
#include "support/Child.h"
#include "support/LockFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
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
    const AgedFiles aged;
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

// A file of the user's own linked at the lock file's name (another of their files, read
// only) is locked as it is, or not at all: its mode is never given the data file's, by
// the superuser, who may open it for writing, nor by an ordinary user (nobody), who
// could give it back its write bit.
TEST(SaveLock, AnOwnFileLinkedAtTheLockFilesNameKeepsItsMode) {
    for (const bool ordinaryUser : {false, true}) {
        if (ordinaryUser && ::geteuid() != 0) continue;  // the tests' user is the ordinary one
        TempFolder dir;
        const std::string file = dir.write("tirages.dbl", "x");
        const std::string other = dir.write("own.txt", "the user's own");
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        ASSERT_EQ(::chmod(other.c_str(), 0400), 0);
        if (ordinaryUser)
            for (const std::string& path : {dir.path(), file, other}) ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::link(other.c_str(), dir.file("tirages.dbl.lock").c_str()), 0);
        const int code = exitCodeOf([&] {
            if (ordinaryUser && !becomeOrdinaryUser()) return 100;
            const files::SaveLock lock(file);
            if (!lock.held()) return 101;
            return ordinaryUser || lock.lockFileKeptAsFound() == EMLINK ? 0 : 102;
        });
        EXPECT_EQ(code, 0) << (ordinaryUser ? "ordinary user" : "this user");
        EXPECT_EQ(dir.entry("own.txt").st_mode & 07777, 0400u) << (ordinaryUser ? "ordinary user" : "this user");
        EXPECT_EQ(dir.read("own.txt"), "the user's own");
    }
}

// A whole-file record lock on the lock file, the kind a file server takes for its
// clients, and the save lock exclude each other, whichever comes first.
TEST(SaveLock, ARecordLockOnTheLockFileAndTheSaveLockExcludeEachOther) {
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    const std::string lockFile = file + ".lock";
    // Tries a record lock on the lock file in another program, as a server's client
    // would have it: 0 when it is refused, 1 when it is granted.
    const auto recordLockRefused = [&] {
        return exitCodeOf([&] {
            ::close_range(3, ~0U, 0);
            const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0666);
            struct flock lock{};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES) ? 0 : 1;
        });
    };
    {
        const files::SaveLock held(file);
        ASSERT_TRUE(held.held());
        EXPECT_EQ(recordLockRefused(), 0) << "a record lock granted while the save lock is held";
    }
    const pid_t server = holdingARecordLock(lockFile);  // this process holds no lock now
    ASSERT_GT(server, 0);
    GiveUpAfter wait(300ms);
    const files::SaveLock lock(file, &wait);
    ::kill(server, SIGKILL);
    waitChild(server);
    EXPECT_FALSE(lock.held()) << "the save lock taken while a record lock was held";
    EXPECT_EQ(lock.error(), ECANCELED);
}

std::string bootIdOfThisMachine() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// Field 22 of a process's stat line: its start, in clock ticks since the boot.
std::string startOfProcess(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int n = 3; n <= 22; ++n) fields >> field;
    return field;
}

long long bootTimeOfThisMachine() {
    std::ifstream in("/proc/stat");
    std::string word;
    long long value = 0;
    while (in >> word)
        if (word == "btime" && in >> value) break;
    return value;
}

std::string hostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// An exclusive lock file is waited for only while the process that wrote it runs:
// not after the machine started again, nor once its process id is another process's
// (its records with and without the boot id and start time); nor one of another host
// stamped past the bound in the future of the file system's clock. One of another
// boot written since this one is another machine's of the same name, judged by its
// age.
TEST(SaveLock, AHolderIsAliveOnlyWhileTheProcessThatWroteItRuns) {
    const pid_t running = startChild([] {
        for (;;) ::pause();
        return 0;
    });
    ::usleep(20000);  // so that it started a tick after the records written "now" - 1 s
    const std::string host = hostName();
    const std::string boot = bootIdOfThisMachine();
    const std::string otherBoot = "0f0f0f0f-0000-4000-8000-000000000000";
    const std::string now = std::to_string(std::time(nullptr) - 1);
    const std::string runningPid = std::to_string(running);
    const std::string runningStart = startOfProcess(running);
    const auto future = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count() + 60;
    const AgedFiles aged;  // a stamp in the future of the file system's own clock
    struct Case {
        const char* name;
        std::string record;
        long long stampAhead;  // seconds
        bool alive;
    };
    const Case cases[] = {
        {"earlier version's, before the boot, id in use", host + " 1 " + std::to_string(bootTimeOfThisMachine() - 3600) + "\n", 0, false},
        {"another boot, id in use", host + " 1 " + std::to_string(bootTimeOfThisMachine() - 3600) + " " + otherBoot + " 1 fichier\n", 0, false},
        {"another machine of the same name, just now", host + " 1 " + now + " " + otherBoot + " 1 fichier\n", 0, true},
        {"id now another process's", host + " " + runningPid + " " + now + " " + boot + " " +
                                         std::to_string(std::stoull(runningStart) + 7) + " fichier\n", 0, false},
        {"earlier version's, its id taken since", host + " " + runningPid + " " + std::to_string(std::time(nullptr) - 600) + "\n", 0, false},
        {"another host's, stamped in the future", "another-host 4242 0\n", future, false},
        {"its process runs", host + " " + runningPid + " " + now + " " + boot + " " + runningStart + " fichier\n", 0, true},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("tirages.dbl", "x");
        ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
        const std::string record = dir.write("tirages.dbl.savelock", c.record);
        if (c.stampAhead) {
            const timespec times[2] = {{std::time(nullptr) + c.stampAhead, 0}, {std::time(nullptr) + c.stampAhead, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, record.c_str(), times, 0), 0);
        }
        GiveUpAfter wait(300ms);
        const files::SaveLock lock(dir.file("tirages.dbl"), &wait);
        EXPECT_EQ(lock.held(), !c.alive) << c.name;
    }
    ::kill(running, SIGKILL);
    waitChild(running);
}

// The holder of the system's lock is a copy on another computer whose clock is 3 hours
// behind: the wait names it since the time its lock file was written, on this
// machine's clock, not on its own.
TEST(SaveLock, TheHolderOfAnotherComputerIsShownSinceWhenOnThisMachinesClock) {
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    const pid_t server = holdingARecordLock(dir.write("tirages.dbl.lock", ""), F_OFD_SETLK);
    ASSERT_GT(server, 0);
    const std::time_t now = std::time(nullptr);
    dir.write("tirages.dbl.savelock", "another-host 4242 " + std::to_string(now - 3 * 3600) +
                                          " 0f0f0f0f-0000-4000-8000-000000000000 1 systeme\n");
    struct Seen final : files::LockWaiter {
        files::LockHolder holder;
        void heldBy(const files::LockHolder& h) override { holder = h; }
        bool keepWaiting(std::chrono::milliseconds waited) override { return waited < 50ms; }
    } seen;
    const files::SaveLock lock(file, &seen);
    ::kill(server, SIGKILL);
    waitChild(server);
    EXPECT_FALSE(lock.held());
    ASSERT_TRUE(seen.holder.known);
    EXPECT_EQ(seen.holder.host, "another-host");
    EXPECT_LE(std::abs(static_cast<long long>(seen.holder.since - now)), 60) << "shown on the holder's clock";
}

// Two copies finding one stale exclusive lock file at the same moment, round after
// round: one takes it over, the other waits for it; no copy ever removes the live lock
// of the other (each holder finds its lock on the name at the end of its hold, and
// never are both inside at once).
TEST(SaveLock, TwoCopiesTakingOverOneStaleFileNeverRemoveALiveLock) {
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
    const std::string inside = dir.file("inside");
    constexpr int kRounds = 300;
    const AgedFiles aged;
    int go[2][2], done[2][2];
    std::vector<pid_t> copies;
    for (int n = 0; n < 2; ++n) {
        ASSERT_EQ(::pipe(go[n]), 0);
        ASSERT_EQ(::pipe(done[n]), 0);
    }
    for (int n = 0; n < 2; ++n)
        copies.push_back(startChild([&, n] {
            char x = 0;
            for (int round = 0; round < kRounds && ::read(go[n][0], &x, 1) == 1; ++round) {
                char result = 'k';
                {
                    GiveUpAfter wait(5s);
                    files::SaveLock lock(file, &wait);
                    if (!lock.held()) {
                        result = 'n';
                    } else {
                        const int fd = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                        if (fd < 0) result = 'o';
                        ::usleep(2000);
                        if (lock.confirm() != 0) result = 'r';
                        if (fd >= 0) {
                            ::close(fd);
                            ::unlink(inside.c_str());
                        }
                    }
                }
                (void)!::write(done[n][1], &result, 1);
            }
            return 0;
        }));
    // Left empty by a copy killed before it wrote its record, long ago.
    const long long old = files::SaveLock::kUnwrittenStaleAfter.count() + 60;
    std::map<char, int> results;
    for (int round = 0; round < kRounds; ++round) {
        const std::string stale = dir.write("tirages.dbl.savelock", "");
        const timespec times[2] = {{std::time(nullptr) - old, 0}, {std::time(nullptr) - old, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
        for (int n = 0; n < 2; ++n) ASSERT_EQ(::write(go[n][1], "g", 1), 1);
        for (int n = 0; n < 2; ++n) {
            char result = 0;
            ASSERT_EQ(::read(done[n][0], &result, 1), 1);
            ++results[result];
        }
    }
    for (const pid_t copy : copies) EXPECT_EQ(waitChild(copy), 0);
    EXPECT_EQ(results['k'], 2 * kRounds) << "removed: " << results['r'] << ", both inside: " << results['o']
                                         << ", never held: " << results['n'];
}

// Stamps a file as made `age` ago.
void ageFile(const std::string& path, std::chrono::seconds age) {
    const std::time_t when = std::time(nullptr) - age.count();
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A folder with the data file, the system's lock out of use (a folder at its name),
// and the exclusive lock file of a copy on another computer, long abandoned.
void withAnAbandonedLockOfAnotherComputer(const TempFolder& dir) {
    dir.write("tirages.dbl", "x");
    ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
    const std::string stale = dir.write("tirages.dbl.savelock", "another-host 4242 0\n");
    ageFile(stale, std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter) + 60s);
}

// The break file of a copy on another computer breaking the abandoned lock (a copy
// stalled in its move on a slow share) is respected as long as the lock file would
// be: one bound for every file of the lock.
TEST(SaveLock, AnotherComputersBreakFileIsJudgedByTheLockFilesBound) {
    struct Case {
        const char* name;
        std::chrono::seconds age;
        bool taken;
    };
    const Case cases[] = {{"15 s old", 15s, false}, {"5 min old", 300s, false}, {"11 min old", 660s, true}};
    const AgedFiles aged;
    for (const Case& c : cases) {
        TempFolder dir;
        withAnAbandonedLockOfAnotherComputer(dir);
        ageFile(dir.write("tirages.dbl.savelock.~break", "another-host 4343 0\n"), c.age);
        GiveUpAfter wait(300ms);
        const files::SaveLock lock(dir.file("tirages.dbl"), &wait);
        EXPECT_EQ(lock.held(), c.taken) << c.name;
    }
}

// A folder at the break file's name (no copy makes one) ends the takeover of an
// abandoned lock with the name said; it is never moved aside, where it would stay.
TEST(SaveLock, AFolderAtTheBreakFilesNameIsSaidNeverMovedAside) {
    const AgedFiles aged;
    TempFolder dir;
    withAnAbandonedLockOfAnotherComputer(dir);
    ASSERT_EQ(::mkdir(dir.file("tirages.dbl.savelock.~break").c_str(), 0755), 0);
    const auto abandoned = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter) + 60s;
    ageFile(dir.file("tirages.dbl.savelock.~break"), abandoned);
    GiveUpAfter wait(300ms);
    const files::SaveLock lock(dir.file("tirages.dbl"), &wait);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.exclusiveNameTakenBy(), S_IFDIR);
    EXPECT_EQ(lock.lockPath(), dir.file("tirages.dbl.savelock.~break"));
    EXPECT_EQ(dir.kindOf("tirages.dbl.savelock.~break"), S_IFDIR);
    EXPECT_EQ(dir.countStartingWith("tirages.dbl.savelock.~out."), 0);
}

// A copy waiting while another copy breaks an abandoned lock (its break file held)
// is told of the copy that breaks it, not of the ended holder of the stale file.
TEST(SaveLock, TheWaitNamesTheCopyBreakingAStaleLock) {
    const AgedFiles aged;
    TempFolder dir;
    withAnAbandonedLockOfAnotherComputer(dir);
    const pid_t breaker = startHolding([&] {
        dir.write("tirages.dbl.savelock.~break", files::recordOfThisProcess(false));
        return true;
    });
    ASSERT_GT(breaker, 0);
    struct Seen final : files::LockWaiter {
        files::LockHolder holder;
        void heldBy(const files::LockHolder& h) override { holder = h; }
        bool keepWaiting(std::chrono::milliseconds waited) override { return waited < 100ms; }
    } seen;
    const files::SaveLock lock(dir.file("tirages.dbl"), &seen);
    ::kill(breaker, SIGKILL);
    waitChild(breaker);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(seen.holder.pid, breaker);
    EXPECT_EQ(seen.holder.lockPath, dir.file("tirages.dbl.savelock.~break"));
}

// An abandoned break file that this user may not remove (another user's, in a folder
// with the sticky bit) ends the save, blamed on its own maker, not on the holder of
// the stale lock file it was made to break. Taken by an ordinary user (nobody).
TEST(SaveLock, AStaleBreakFileLeftIsBlamedOnItsMaker) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    const AgedFiles aged;
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    withAnAbandonedLockOfAnotherComputer(dir);
    const auto abandoned = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter) + 60s;
    ageFile(dir.write("tirages.dbl.savelock.~break", "another-host 4343 0\n"), abandoned);
    const int code = exitCodeOf([&] {
        if (!becomeOrdinaryUser()) return 100;
        GiveUpAfter wait(300ms);
        const files::SaveLock lock(dir.file("tirages.dbl"), &wait);
        if (lock.held() || !lock.staleLockLeft()) return 101;
        return lock.holder().pid == 4343 && lock.lockPath() == dir.file("tirages.dbl.savelock.~break") ? 0 : 102;
    });
    EXPECT_EQ(code, 0);
}

// Starts the body as the first process of a new process and mount namespace (a
// sandbox: its own process ids, the same host and boot) with `proc` mounted at /proc:
// "proc" for its own, "tmpfs" for an empty one. The sandbox leaves with the body's
// code; 90 or 91 when it could not be made.
pid_t startSandboxed(const char* proc, const std::function<int()>& body) {
    return startChild([proc, &body] {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return 90;
        const pid_t first = startChild([&] {
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(proc, "/proc", proc, 0, nullptr) != 0)
                return 91;
            return body();
        });
        return waitChild(first);
    });
}

// A copy in a process namespace of its own (a sandbox: its own process ids, the same
// host and boot) holding the exclusive lock file alone: a copy outside cannot ask its
// process, and waits for its lock while it holds it; it saves once the lock is let go.
TEST(SaveLock, ACopyInAnotherProcessNamespaceIsWaitedFor) {
    if (::geteuid() != 0) GTEST_SKIP() << "a process namespace needs the superuser";
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
    int held[2], letGo[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    // The sandbox's first process takes the lock, says so, and lets it go when told.
    const pid_t sandbox = startSandboxed("proc", [&] {
        {
            const files::SaveLock lock(file);
            if (!lock.held()) return 92;
            (void)!::write(held[1], "h", 1);
            char x = 0;
            (void)!::read(letGo[0], &x, 1);
        }
        (void)!::write(held[1], "r", 1);
        return 0;
    });
    char step = 0;
    ASSERT_EQ(::read(held[0], &step, 1), 1);
    if (step != 'h') {
        ASSERT_EQ(waitChild(sandbox), 90) << "the sandbox failed";
        GTEST_SKIP() << "no process namespace here";
    }
    {
        GiveUpAfter wait(300ms);
        const files::SaveLock outside(file, &wait);
        EXPECT_FALSE(outside.held()) << "the sandboxed copy's live lock taken over";
    }
    ASSERT_EQ(::write(letGo[1], "g", 1), 1);
    ASSERT_EQ(::read(held[0], &step, 1), 1);
    EXPECT_EQ(step, 'r');
    EXPECT_EQ(waitChild(sandbox), 0);
    GiveUpAfter wait(300ms);
    EXPECT_TRUE(files::SaveLock(file, &wait).held());
    for (const int fd : {held[0], held[1], letGo[0], letGo[1]}) ::close(fd);
}

// Puts a lock file's record time and its file times back by `age`, in place (the same
// file): a holder that wrote it so long ago.
void putRecordBack(const std::string& path, std::chrono::seconds age) {
    std::ifstream in(path);
    std::string host, pid, time, rest;
    ASSERT_TRUE(in >> host >> pid >> time) << path;
    std::getline(in, rest);
    in.close();
    std::ofstream(path, std::ios::in | std::ios::trunc)
        << host << ' ' << pid << ' ' << std::time(nullptr) - age.count() << rest << '\n';
    ageFile(path, age);
}

// A fresh lock of a copy on another computer whose times another program put back 15
// minutes (a backup restoring times, a copy keeping them), on a share without a lock
// manager: it is judged by what no program sets back, its change time, or its record's
// time where the file system's change times follow its modification times; no save
// is made while it holds.
TEST(SaveLock, ALockWhoseTimesArePutBackIsNotTakenOver) {
    struct Case {
        const char* name;
        bool changeTimeFollows;
        const char* file;        // the file whose times are put back
        bool recordTimePutBack;  // its record's time too
    };
    const Case cases[] = {
        {"lock file", false, "tirages.dbl.savelock", false},
        {"lock file, its record's time put back too", false, "tirages.dbl.savelock", true},
        {"lock file, change times following", true, "tirages.dbl.savelock", false},
        {"break file of an abandoned lock, change times following", true, "tirages.dbl.savelock.~break", false},
    };
    const auto putBack = 15min;
    for (const Case& c : cases) {
        const WithoutRecordLocks share;
        std::optional<AgedFiles> aged;
        if (c.changeTimeFollows) aged.emplace();
        TempFolder dir;
        const std::string file = dir.write("tirages.dbl", "x");
        const std::string now = std::to_string(std::time(nullptr));
        if (std::string(c.file) != "tirages.dbl.savelock")
            ageFile(dir.write("tirages.dbl.savelock", "another-host 4242 0\n"),
                    std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter) + 60s);
        const std::string judged = dir.write(c.file, "another-host 4343 " + now + "\n");
        if (c.recordTimePutBack) putRecordBack(judged, putBack);
        else ageFile(judged, putBack);
        GiveUpAfter wait(300ms);
        const files::SaveLock lock(file, &wait);
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_EQ(lock.error(), ECANCELED) << c.name;
        EXPECT_EQ(lock.holder().pid, 4343) << c.name;
    }
}

// A fresh lock of a copy on another computer whose stamp is ahead of the file system's
// clock (its record written by a host whose clock is fast, or its modification time set
// forward by a program) is taken for abandoned no later than one stamped now: the bound
// from now, however far ahead the stamp.
TEST(SaveLock, AStampAheadOfTheClockHoldsNoLongerThanOneTakenNow) {
    struct Case {
        const char* name;
        std::chrono::seconds recordAhead;
        std::chrono::seconds modifiedAhead;
    };
    const Case cases[] = {
        {"stamped now", 0s, 0s},
        {"its host's clock 9 minutes ahead", 9min, 0s},
        {"its host's clock 11 minutes ahead", 11min, 0s},
        {"modified 9 minutes ahead", 0s, 9min},
    };
    const auto bound = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count();
    for (const Case& c : cases) {
        const WithoutRecordLocks share;
        TempFolder dir;
        const std::string file = dir.write("tirages.dbl", "x");
        const std::time_t now = std::time(nullptr);
        const std::string lockFile = dir.write("tirages.dbl.savelock", "another-host 4242 " +
                                                                           std::to_string(now + c.recordAhead.count()) + "\n");
        if (c.modifiedAhead > 0s) {
            const timespec times[2] = {{now + c.modifiedAhead.count(), 0}, {now + c.modifiedAhead.count(), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, lockFile.c_str(), times, 0), 0);
        }
        GiveUpAfter wait(50ms);
        const files::SaveLock lock(file, &wait);
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_NEAR(static_cast<double>(lock.holder().abandonedFrom), static_cast<double>(now + bound), 5) << c.name;
    }
}

// A copy killed by a signal whose parent has not reaped it yet (its process entry stays,
// a zombie) holds nothing: the next save takes its lock without a wait.
TEST(SaveLock, AHolderKilledAndNotReapedIsGone) {
    const WithoutRecordLocks share;
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    const pid_t holder = startHolding([&] { return (new files::SaveLock(file))->held(); });
    ASSERT_GT(holder, 0);
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    const std::string stat = "/proc/" + std::to_string(holder) + "/stat";
    const auto stateOf = [&] {
        std::ifstream in(stat);
        std::string line;
        std::getline(in, line);
        return line.size() > line.rfind(')') + 2 ? line[line.rfind(')') + 2] : '?';
    };
    for (int n = 0; n < 2000 && stateOf() != 'Z'; ++n) ::usleep(1000);
    ASSERT_EQ(stateOf(), 'Z');
    GiveUpAfter noLongWait(200ms);
    const files::SaveLock lock(file, &noLongWait);
    EXPECT_TRUE(lock.held()) << "waited for a killed holder";
    EXPECT_EQ(waitChild(holder), -SIGKILL);
}

// A sandboxed copy with an empty /proc of its own (a process namespace of its own, its
// process ids its sandbox's) cannot ask the process of an ordinary copy holding the
// lock, on a share without a lock manager: it takes it for alive, and makes no save
// while it holds. Its own record, which cannot say its namespace nor its start, is
// judged by its age once it is killed holding the lock, as another computer's:
// waited for while fresh, with the time it will be taken for abandoned, and taken then.
TEST(SaveLock, ASandboxedCopyWithoutItsProcessesIsJudgedByAge) {
    if (::geteuid() != 0) GTEST_SKIP() << "a process namespace needs the superuser";
    const WithoutRecordLocks share;
    TempFolder dir;
    const std::string file = dir.write("tirages.dbl", "x");
    int said[2], go[2];
    ASSERT_EQ(::pipe(said), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::optional<files::SaveLock> ordinary(std::in_place, file);
    ASSERT_TRUE(ordinary->held());
    const pid_t sandbox = startSandboxed("tmpfs", [&] {
        {
            GiveUpAfter wait(300ms);
            if (files::SaveLock(file, &wait).held()) return 1;
        }
        (void)!::write(said[1], "w", 1);
        char x = 0;
        if (::read(go[0], &x, 1) != 1) return 2;
        // In a process of its own: the first process of a namespace is not killed by
        // its own signal.
        return waitChild(startChild([&] {
            const files::SaveLock lock(file);
            if (lock.held()) ::raise(SIGKILL);
            return 3;
        }));
    });
    ::close(said[1]);
    ::close(go[0]);
    char step = 0;
    if (::read(said[0], &step, 1) != 1) {
        const int code = waitChild(sandbox);
        if (code == 90 || code == 91) GTEST_SKIP() << "no process namespace here";
        FAIL() << "the sandboxed copy took the live lock (" << code << ")";
    }
    EXPECT_EQ(ordinary->confirm(), 0) << "the ordinary copy's lock taken over";
    ordinary.reset();
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    EXPECT_EQ(waitChild(sandbox), 256 - SIGKILL);  // killed holding the lock
    for (const int fd : {said[0], go[1]}) ::close(fd);
    ASSERT_EQ(dir.kindOf("tirages.dbl.savelock"), S_IFREG);
    {
        GiveUpAfter wait(300ms);
        const files::SaveLock lock(file, &wait);
        EXPECT_FALSE(lock.held()) << "a fresh lock of a copy that cannot be asked";
        EXPECT_TRUE(lock.holder().isolated);
        const auto bound = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count();
        EXPECT_NEAR(static_cast<double>(lock.holder().abandonedFrom), static_cast<double>(std::time(nullptr) + bound), 60);
    }
    const AgedFiles aged;
    putRecordBack(dir.file("tirages.dbl.savelock"), std::chrono::duration_cast<std::chrono::seconds>(
                                                        files::SaveLock::kStaleAfter) + 60s);
    GiveUpAfter wait(300ms);
    EXPECT_TRUE(files::SaveLock(file, &wait).held()) << "the killed sandboxed copy waited for past the bound";
}

}  // namespace
}  // namespace qv::test
