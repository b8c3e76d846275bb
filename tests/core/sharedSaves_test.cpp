// Two installs sharing one draw database or one settings file (each program folder
// holding a symbolic link to it) and saving at nearly the same moment: every draw or
// key a copy is told is saved is in the file.
#include "drawFixtures.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/saveLockWait.h"
#include "core/platform/files.h"
#include "core/platform/folderGuard.h"
#include "core/platform/lockHolder.h"
#include "core/platform/profile.h"
#include "core/platform/recordLock.h"
#include "core/platform/saveLock.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/LockFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace qv::test {
namespace {

using Items = std::set<int>;

// One copy of the program and the shared file, as its commands see it: each command
// adds one item (a draw, a key) and saves.
class Copy {
public:
    virtual ~Copy() = default;
    // Starts on the file: reads it as a starting copy does.
    virtual void start(const std::string& path) = 0;
    // One command adding the item; true when the copy is told it is saved. A refused
    // save is followed by what its box asks (quit and start again).
    virtual bool save(int item) = 0;
    // The items the file holds, as a fresh copy reads them.
    virtual Items itemsIn(const std::string& path) const = 0;
};

// The draw database: an item is a draw on the item's day.
class DatabaseCopy : public Copy {
public:
    void start(const std::string& path) override {
        path_ = path;
        db_ = std::make_unique<dbCombs>();
        db_->dbFile().setFullName(path);
        db_->load();
    }
    bool save(int item) override {
        if (db_->Add(kFirstDay + item, 1, oneToSeven(), true)) return true;
        start(path_);
        return false;
    }
    Items itemsIn(const std::string& path) const override {
        dbCombs reader;
        reader.dbFile().setFullName(path);
        reader.load();
        Items items;
        for (const dbComb& draw : reader) items.insert(static_cast<int>(draw.day - kFirstDay));
        return items;
    }
    static std::string initialBytes() { return dblBytes({}); }

private:
    static constexpr double kFirstDay = 36526;  // 1 January 2000
    std::string path_;
    std::unique_ptr<dbCombs> db_;
};

// The settings file: an item is a key "k<item>". The copy keeps one reader of the file
// for its whole run, as a long command does.
class SettingsCopy : public Copy {
public:
    void start(const std::string& path) override {
        file_.emplace(path);
        file_->getString("partage", "k0", "");
    }
    bool save(int item) override { return file_->writeString("partage", "k" + std::to_string(item), "1"); }
    Items itemsIn(const std::string& path) const override {
        const ProfileFile reader(path);
        Items items;
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with("k")) {
                const int item = std::stoi(line.substr(1));
                if (reader.getString("partage", "k" + std::to_string(item), "") == "1") items.insert(item);
            }
        return items;
    }
    static std::string initialBytes() { return "[partage]\r\n"; }

private:
    std::optional<ProfileFile> file_;
};

struct SharedFile {
    const char* name;
    const char* fileName;
    std::function<std::unique_ptr<Copy>()> copy;
    std::string (*initialBytes)();
};

inline void PrintTo(const SharedFile& file, std::ostream* os) { *os << file.name; }

const SharedFile kFiles[] = {
    {"Database", "tirages.dbl", [] { return std::make_unique<DatabaseCopy>(); }, DatabaseCopy::initialBytes},
    {"Settings", "quorvante.ini", [] { return std::make_unique<SettingsCopy>(); }, SettingsCopy::initialBytes},
};

// The shared file in a folder of its own, and two program folders linking to it.
class TwoInstalls {
public:
    explicit TwoInstalls(const SharedFile& file) : file_(file) {
        shared.write("shared", file.initialBytes());
        for (const TempFolder* program : {&first, &second})
            EXPECT_EQ(::symlink(shared.file("shared").c_str(), program->file(file.fileName).c_str()), 0);
    }
    std::string firstPath() const { return first.file(file_.fileName); }
    std::string secondPath() const { return second.file(file_.fileName); }
    Items items() const { return file_.copy()->itemsIn(firstPath()); }

    TempFolder shared, first, second;

private:
    const SharedFile& file_;
};

Items readItems(const std::string& path) {
    Items items;
    std::ifstream in(path);
    for (int item; in >> item;) items.insert(item);
    return items;
}

void writeItems(const std::string& path, const Items& items) {
    std::ofstream out(path);
    for (int item : items) out << item << "\n";
}

// What two copies saving at once were told, and what of it the file lost.
struct Outcome {
    std::size_t reported = 0;
    std::size_t lost = 0;
};

// Two processes standing for two installs add items for a few seconds, a save at a
// time, with the given pause between commands; the second, when asked, as another
// user (nobody, when the tests run as the superuser).
Outcome twoCopiesSave(const SharedFile& file, const TwoInstalls& installs, std::chrono::seconds time, int pauseMs,
                      bool secondAsAnotherUser = false, void (*inSecondCopy)() = nullptr) {
    const auto end = std::chrono::steady_clock::now() + time;
    const auto run = [&](int copyNumber, const std::string& path, bool anotherUser) {
        return startChild([&, copyNumber, path, anotherUser] {
            if (anotherUser && !becomeOrdinaryUser()) return 100;
            if (copyNumber == 2 && inSecondCopy) inSecondCopy();
            auto copy = file.copy();
            copy->start(path);
            Items saved;
            for (int n = 1; std::chrono::steady_clock::now() < end; ++n) {
                const int item = copyNumber * 100000 + n;
                if (copy->save(item)) saved.insert(item);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            writeItems(installs.shared.file("saved" + std::to_string(copyNumber)), saved);
            return 0;
        });
    };
    const pid_t one = run(1, installs.firstPath(), false);
    const pid_t two = run(2, installs.secondPath(), secondAsAnotherUser);
    EXPECT_EQ(waitChild(one), 0);
    EXPECT_EQ(waitChild(two), 0);

    const Items inFile = installs.items();
    Outcome outcome;
    for (int copyNumber : {1, 2})
        for (int item : readItems(installs.shared.file("saved" + std::to_string(copyNumber)))) {
            ++outcome.reported;
            outcome.lost += inFile.count(item) == 0;
        }
    return outcome;
}

class TwoCopiesSaving : public ::testing::TestWithParam<std::tuple<SharedFile, int>> {
protected:
    FakeServices services;
};

TEST_P(TwoCopiesSaving, EveryItemReportedSavedIsInTheFile) {
    const auto& [file, pauseMs] = GetParam();
    initIdentity();
    TwoInstalls installs(file);
    const Outcome outcome = twoCopiesSave(file, installs, std::chrono::seconds(3), pauseMs);
    EXPECT_GT(outcome.reported, 10u);
    EXPECT_EQ(outcome.lost, 0u) << "of " << outcome.reported << " items reported saved";
}

INSTANTIATE_TEST_SUITE_P(Shared, TwoCopiesSaving,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::Values(0, 20)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_pause" +
                                    std::to_string(std::get<1>(info.param)) + "ms";
                         });

// Our save with the other copy's save made to land at one of its steps: what befalls
// ours there is done first, then the other copy starts (reading the file as it is at
// that moment), adds item 2 and saves, and ours goes on when the other copy is done,
// or after `otherTime` at most. Ours then saves once more. Every item a copy was told
// is saved is in the file.
void expectNothingLostWithAnotherSaveAt(const SharedFile& file, files::WriteStep step,
                                         std::chrono::milliseconds otherTime,
                                         const std::function<void(const TwoInstalls&)>& befallsOurs = {},
                                         const std::function<void(const TwoInstalls&)>& before = {}) {
    initIdentity();
    TwoInstalls installs(file);
    if (before) before(installs);
    auto mine = file.copy();
    mine->start(installs.firstPath());

    pid_t other = -1;
    std::optional<int> otherCode;
    files::setWriteHook([&](files::WriteStep at, const std::string&) {
        if (at != step || other >= 0) return 0;
        if (befallsOurs) befallsOurs(installs);
        other = startOtherProgram([&] {
            files::setWriteHook(nullptr);
            auto theirs = file.copy();
            theirs->start(installs.secondPath());
            return theirs->save(2) ? 0 : 1;
        });
        otherCode = waitChildFor(other, otherTime);
        return 0;
    });
    Items saved;
    if (mine->save(1)) saved.insert(1);
    files::setWriteHook(nullptr);
    ASSERT_GE(other, 0);
    if (!otherCode) otherCode = waitChild(other);
    ASSERT_TRUE(*otherCode == 0 || *otherCode == 1) << *otherCode;
    if (*otherCode == 0) saved.insert(2);
    if (mine->save(3)) saved.insert(3);

    const Items inFile = installs.items();
    for (int item : saved) EXPECT_EQ(inFile.count(item), 1u) << "item " << item;
    EXPECT_GE(saved.size(), 2u);
}

// The other copy's save made to land in the middle of ours: while our new file is
// flushed, or just after our rename; it is given time to land, unless it waits for
// ours.
class ASaveInTheMiddleOfOurs : public ::testing::TestWithParam<std::tuple<SharedFile, files::WriteStep>> {
protected:
    void TearDown() override { files::setWriteHook(nullptr); }
    FakeServices services;
};

TEST_P(ASaveInTheMiddleOfOurs, LosesNothingReportedSaved) {
    const auto& [file, step] = GetParam();
    expectNothingLostWithAnotherSaveAt(file, step, std::chrono::milliseconds(300));
}

INSTANTIATE_TEST_SUITE_P(Shared, ASaveInTheMiddleOfOurs,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::Values(files::WriteStep::Sync, files::WriteStep::SyncFolder)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == files::WriteStep::Sync ? "_whileOurFileIsFlushed"
                                                                                         : "_afterOurRename");
                         });

// What befalls our save while it stands at its rename, the new file written: it stalls
// there (a frozen process, a slow share) for longer than any fixed wait while the
// other copy saves or waits; or its lock file is removed (a clean-up of "*.lock") and
// the other copy saves; or the kind of lock changes: ours took the exclusive lock
// file (a folder bore the lock file's name), the folder is removed, and the other copy
// can take the system's lock.
struct AtOurRename {
    const char* name;
    void (*before)(const TwoInstalls&);
    void (*atRename)(const TwoInstalls&);
    std::chrono::milliseconds stall;  // at most: a stall ends when the other copy is done
};

void lockFileRemoved(const TwoInstalls& installs) { ::unlink(files::saveLockPath(installs.firstPath()).c_str()); }

void folderAtTheLockName(const TwoInstalls& installs) {
    ASSERT_EQ(::mkdir(installs.shared.file("shared.lock").c_str(), 0755), 0);
}

void folderAtTheLockNameRemoved(const TwoInstalls& installs) {
    ASSERT_EQ(::rmdir(installs.shared.file("shared.lock").c_str()), 0);
}

const AtOurRename kAtOurRename[] = {
    {"Stalled", nullptr, nullptr, std::chrono::milliseconds(6500)},
    {"LockFileRemoved", nullptr, lockFileRemoved, std::chrono::milliseconds(3000)},
    {"LockKindSwitched", folderAtTheLockName, folderAtTheLockNameRemoved, std::chrono::milliseconds(1500)},
};

inline void PrintTo(const AtOurRename& event, std::ostream* os) { *os << event.name; }

class WhileOurSaveStandsAtItsRename : public ::testing::TestWithParam<std::tuple<SharedFile, AtOurRename>> {
protected:
    void TearDown() override { files::setWriteHook(nullptr); }
    FakeServices services;
};

TEST_P(WhileOurSaveStandsAtItsRename, NothingReportedSavedIsLost) {
    const auto& [file, event] = GetParam();
    const auto call = [](void (*step)(const TwoInstalls&)) {
        return [step](const TwoInstalls& installs) {
            if (step) step(installs);
        };
    };
    expectNothingLostWithAnotherSaveAt(file, files::WriteStep::Rename, event.stall, call(event.atRename),
                                       call(event.before));
}

INSTANTIATE_TEST_SUITE_P(Shared, WhileOurSaveStandsAtItsRename,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kAtOurRename)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Where the file system's lock cannot serve (a folder bears the lock file's name, the
// file system has no locks, the lock file is another user's), or a lock was left by a
// holder that is gone: two copies saving at once for a few seconds lose nothing they
// were told saved, and both get their saves in.
struct LockSituation {
    const char* name;
    void (*arrange)(const TwoInstalls& installs);
    bool secondAsAnotherUser = false;
    void (*inSecondCopy)() = nullptr;  // the second copy's own situation
};

inline void PrintTo(const LockSituation& situation, std::ostream* os) { *os << situation.name; }

void fileSystemWithoutLocks(const TwoInstalls&) { files::setLockHook(failWithoutLocks); }

void noSystemLockHere() { files::setLockHook(failWithoutLocks); }

void asItIs(const TwoInstalls&) {}

// A copy killed in its save while it held the exclusive lock file.
void lockOfAKilledCopy(const TwoInstalls& installs) {
    folderAtTheLockName(installs);
    const pid_t copy = startOtherProgram([&] {
        const files::SaveLock lock(installs.firstPath());
        if (lock.held()) ::raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(waitChild(copy), -SIGKILL);
    ASSERT_EQ(installs.shared.kindOf("shared.savelock"), S_IFREG);
}

// The exclusive lock file of a copy on another host, older than the bound.
void oldLockOfAnotherHost(const TwoInstalls& installs) {
    folderAtTheLockName(installs);
    files::setChangeTimeFollowsModification(true);  // undone by the fixture
    const std::string lock = installs.shared.write("shared.savelock", "another-host 4242 0\n");
    const auto old = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count() + 60;
    const timespec times[2] = {{std::time(nullptr) - old, 0}, {std::time(nullptr) - old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
}

// The lock file made by a copy running under umask 077; the second copy is another
// user who may write the shared file.
void lockFileMadeUnderUmask077(const TwoInstalls& installs) {
    for (const TempFolder* folder : {&installs.shared, &installs.first, &installs.second})
        ASSERT_EQ(::chmod(folder->path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(installs.shared.file("shared").c_str(), 0666), 0);
    const mode_t mask = ::umask(077);
    { const files::SaveLock lock(installs.firstPath()); }
    ::umask(mask);
}

const LockSituation kLockSituations[] = {
    {"FolderAtTheLockName", folderAtTheLockName},
    {"FileSystemWithoutLocks", fileSystemWithoutLocks},
    {"LockOfAKilledCopy", lockOfAKilledCopy},
    {"OldLockOfAnotherHost", oldLockOfAnotherHost},
    {"AnotherUserUnderUmask077", lockFileMadeUnderUmask077, true},
    // The second copy's lock call fails (a share without a lock manager, a passing
    // failure) while the first has the system's lock.
    {"OneCopyWithoutTheSystemsLock", asItIs, false, noSystemLockHere},
};

class TwoCopiesWithoutTheUsualLock : public ::testing::TestWithParam<std::tuple<SharedFile, LockSituation>> {
protected:
    void TearDown() override {
        files::setLockHook(nullptr);
        files::setChangeTimeFollowsModification(false);
    }
    FakeServices services;
};

TEST_P(TwoCopiesWithoutTheUsualLock, EveryItemReportedSavedIsInTheFile) {
    const auto& [file, situation] = GetParam();
    if (situation.secondAsAnotherUser && ::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    initIdentity();
    TwoInstalls installs(file);
    situation.arrange(installs);
    const Outcome outcome = twoCopiesSave(file, installs, std::chrono::seconds(situation.inSecondCopy ? 3 : 2), 0,
                                          situation.secondAsAnotherUser, situation.inSecondCopy);
    EXPECT_GT(outcome.reported, 10u);
    EXPECT_EQ(outcome.lost, 0u) << "of " << outcome.reported << " items reported saved";
}

INSTANTIATE_TEST_SUITE_P(Shared, TwoCopiesWithoutTheUsualLock,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kLockSituations)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Where a folder bears the settings file's lock file name, the first save says so once
// and the keys are saved under the exclusive lock file.
TEST(SettingsSaveLock, AFolderAtItsNameIsSaidOnceAndTheKeysAreSavedUnderTheOtherLock) {
    TempFolder dir;
    FakeServices services;
    initIdentity();
    setProgramFolder(dir.path());
    ASSERT_EQ(::mkdir(dir.file("quorvante.ini.lock").c_str(), 0755), 0);
    ASSERT_TRUE(saveSettings("partage", {{"a", "1"}}));
    ASSERT_TRUE(saveSettings("partage", {{"b", "2"}}));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_TRUE(services.messages.shown[0].text.starts_with("Le nom " + dir.file("quorvante.ini.lock") + ", où"))
        << services.messages.shown[0].text;
    EXPECT_EQ(dir.read("quorvante.ini"), "[partage]\r\na=1\r\nb=2\r\n");
    EXPECT_EQ(dir.kindOf("quorvante.ini.savelock"), 0);
}

// Where no lock can be had, the keys are not saved and one box says why.
TEST(SettingsSaveLock, WithoutAnyLockTheKeysAreNotSavedAndOneBoxSaysWhy) {
    TempFolder dir;
    FakeServices services;
    initIdentity();
    setProgramFolder(dir.path());
    dir.write("quorvante.ini", "[partage]\r\n");
    ASSERT_EQ(::mkdir(dir.file("quorvante.ini.lock").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("quorvante.ini.savelock").c_str(), 0755), 0);
    EXPECT_FALSE(saveSettings("partage", {{"a", "1"}}));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_TRUE(services.messages.shown[0].text.starts_with("Le fichier " + dir.file("quorvante.ini") +
                                                             " n'a pas été enregistré : le programme n'a pas pu le "
                                                             "verrouiller"))
        << services.messages.shown[0].text;
    EXPECT_EQ(dir.read("quorvante.ini"), "[partage]\r\n");
}

// Whether another program can take the save lock of `path` at once: its first try
// finds it free, without waiting.
bool lockIsFree(const std::string& path) {
    struct NoWait final : files::LockWaiter {
        bool keepWaiting(std::chrono::milliseconds) override { return false; }
    };
    return exitCodeOf([&] {
        leaveThisProgramsFiles();
        NoWait noWait;
        const files::SaveLock lock(path, &noWait);
        return lock.held() ? 0 : 1;
    }) == 0;
}

// A settings file another copy made unreadable (past the reader's bound) after this
// copy read it: the save that finds it so says why in a box, and no save lock is held
// while the box waits for its user, so another copy's save meanwhile is not kept
// waiting.
TEST(SettingsSaveLock, NoBoxWaitsWithTheLockHeld) {
    TempFolder dir;
    FakeServices services;
    initIdentity();
    setProgramFolder(dir.path());
    const ProfileFile settings = settingsFile();
    dir.write("quorvante.ini", "[partage]\r\na=1\r\n");
    ASSERT_EQ(settings.getString("partage", "a", ""), "1");
    dir.write("grown", "[partage]\r\n" + std::string(ProfileFile::kMaxFileBytes, ';'));
    ASSERT_EQ(::rename(dir.file("grown").c_str(), settings.path().c_str()), 0);

    std::vector<bool> freeWhileShown;
    services.messages.whileShown = [&](const ShownMessage&) { freeWhileShown.push_back(lockIsFree(settings.path())); };
    EXPECT_FALSE(settings.writeString("partage", "b", "2"));
    setProgramFolder(".");
    ASSERT_FALSE(freeWhileShown.empty());
    for (std::size_t n = 0; n < freeWhileShown.size(); ++n)
        EXPECT_TRUE(freeWhileShown[n]) << "box " << n << ": " << services.messages.shown[n].text;
}

// An exclusive lock file of another user in a folder with the sticky bit, where only
// its owner may remove it, the system's lock out of use (a folder at its name): a
// stale one ends the save at once, refused with one box that names it; a live one is
// waited for until the user cancels. The stale one's box names its owner and the
// sticky bit, as the data file's box does in such a folder, and asks whom may remove
// it, never telling this user to remove it. Saved by an ordinary user (nobody) when
// the tests run as the superuser; the copy is given 20 s at most.
TEST(SharedSaveLock, AnotherUsersLockInAStickyFolderNeverHoldsTheSaveForever) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    struct Case {
        const char* name;
        long long age;  // seconds
        const char* says;
        const char* whose;   // or nothing to say of the owner
        const char* advice;  // or no advice
    };
    const long long stale = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count() + 60;
    const Case cases[] = {
        {"stale", stale, "est périmé, et le programme n'a pas pu le supprimer",
         "Ce fichier appartient à l'utilisateur « root », et son dossier porte le « sticky bit » : dans un tel "
         "dossier, seul le propriétaire d'un fichier (ou celui du dossier) peut le supprimer.",
         "\r\nDemandez à l'administrateur de cet ordinateur de supprimer ce fichier : les enregistrements se feront "
         "de nouveau."},
        {"live", 0, "une autre copie du programme est en train de l'enregistrer", "", ""},
    };
    const AgedFiles aged;
    for (const Case& c : cases) {
        FakeServices services;
        initIdentity();
        TempFolder dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        ASSERT_EQ(::chmod(data.c_str(), 0666), 0);
        ASSERT_EQ(::mkdir(dir.file("tirages.dbl.lock").c_str(), 0755), 0);
        const std::string lock = dir.write("tirages.dbl.savelock", "another-host 4242 0\n");
        const timespec times[2] = {{std::time(nullptr) - c.age, 0}, {std::time(nullptr) - c.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
        services.saveWaits.cancelAfterPolls = 20;
        const pid_t copy = startOtherProgram([&] {
            if (!becomeOrdinaryUser()) return 100;
            DatabaseCopy mine;
            mine.start(data);
            if (mine.save(1)) return 101;
            const auto& shown = services.messages.shown;
            if (shown.size() != 1) return 102;
            dir.write("said-" + std::to_string(::getpid()), shown[0].text);
            const std::string& text = shown[0].text;
            return text.find(c.says) != std::string::npos && text.find(lock) != std::string::npos &&
                           text.find(c.whose) != std::string::npos && text.find(c.advice) != std::string::npos &&
                           text.find("Supprimez") == std::string::npos
                       ? 0
                       : 103;
        });
        std::optional<int> code = waitChildFor(copy, std::chrono::seconds(20));
        if (!code) {
            ::kill(copy, SIGKILL);
            waitChild(copy);
        }
        EXPECT_EQ(code, std::optional<int>(0)) << c.name << " (nullopt: the save never ended): "
                                               << dir.read("said-" + std::to_string(copy));
        EXPECT_EQ(DatabaseCopy().itemsIn(data), Items{}) << c.name;
        EXPECT_EQ(dir.kindOf("tirages.dbl.savelock"), S_IFREG) << c.name;
    }
}

// The first save of a database that did not exist, made under umask 077, makes the
// database and its lock file private to their owner. Once the database is opened to
// every user, the owner's next save opens the lock file likewise, and another user's
// save is made.
TEST(SharedSaveLock, ALockFileFollowsItsDatabaseOpenedToAllUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    FakeServices services;
    initIdentity();
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string data = dir.file("tirages.dbl");
    DatabaseCopy owner;
    const mode_t mask = ::umask(077);
    owner.start(data);  // makes the file
    ::umask(mask);
    ASSERT_EQ(dir.entry("tirages.dbl").st_mode & 0777, 0600u);
    ASSERT_EQ(dir.entry("tirages.dbl.lock").st_mode & 0777, 0600u);
    ASSERT_EQ(::chmod(data.c_str(), 0666), 0);
    ASSERT_TRUE(owner.save(1));
    EXPECT_EQ(dir.entry("tirages.dbl.lock").st_mode & 0777, 0666u);
    const int code = exitCodeOf([&] {
        if (!becomeOrdinaryUser()) return 100;
        DatabaseCopy other;
        other.start(data);
        return other.save(2) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DatabaseCopy().itemsIn(data), (Items{1, 2}));
    EXPECT_TRUE(services.messages.shown.empty());
}

// Database names up to the longest name the file system takes (of "é", two bytes
// each, so that a cut falls inside a character): three saves in a row are made, and
// the only file left beside the database is its lock file, "<name>.lock", the name
// cut where the whole would not fit.
TEST(LongDatabaseNames, ThreeSavesInARowAreMadeAndLeaveOnlyTheLockFile) {
    for (const std::size_t length : {232u, 240u, 246u, 252u, 255u}) {
        FakeServices services;
        initIdentity();
        TempFolder dir;
        std::string name = "x";
        while (name.size() + 2 + 4 <= length) name += "é";
        name.resize(length - 4, 'y');
        name += ".dbl";
        ASSERT_EQ(name.size(), length);
        const std::string path = dir.write(name, DatabaseCopy::initialBytes());
        DatabaseCopy copy;
        copy.start(path);
        for (int item = 1; item <= 3; ++item) EXPECT_TRUE(copy.save(item)) << length << " bytes, save " << item;
        EXPECT_EQ(copy.itemsIn(path), (Items{1, 2, 3})) << length << " bytes";
        const std::string lockName = files::saveLockPath(path).substr(dir.path().size() + 1);
        EXPECT_TRUE(lockName.ends_with(".lock") && lockName.size() <= 255) << lockName;
        EXPECT_EQ(dir.entries(), (std::set<std::string>{name, lockName})) << length << " bytes";
        EXPECT_TRUE(services.messages.shown.empty()) << length << " bytes: " << services.messages.shown[0].text;
    }
}

// A file system that refuses to move a file held open (EBUSY, as some network clients
// do): each copy removes its own exclusive lock file all the same, and every save is
// made.
TEST(SharedSaveLock, EverySaveIsMadeWhereTheOwnLockFileCannotBeMoved) {
    for (const SharedFile& file : kFiles) {
        FakeServices services;
        initIdentity();
        TwoInstalls installs(file);
        folderAtTheLockName(installs);  // the exclusive lock file alone
        files::setLockMoveHook([](const std::string&) { return EBUSY; });
        auto copy = file.copy();
        copy->start(installs.firstPath());
        for (int item = 1; item <= 3; ++item) EXPECT_TRUE(copy->save(item)) << file.name << ", save " << item;
        files::setLockMoveHook(nullptr);
        EXPECT_EQ(installs.items(), (Items{1, 2, 3})) << file.name;
        EXPECT_EQ(installs.shared.kindOf("shared.savelock"), 0) << file.name;
    }
}

// The database made read-only for a moment by its owner (an ordinary user, nobody
// when the tests run as the superuser), a save tried meanwhile; or its lock file left
// read-only by an earlier version. Once the database may be written again, the owner's
// save still waits for a record lock another program holds on the lock file: the lock
// file did not turn into one its owner cannot lock.
TEST(SharedSaveLock, AReadOnlyMomentLeavesTheLockFileUsable) {
    struct Case {
        const char* name;
        bool saveTriedWhileReadOnly;  // else the lock file is left read-only
    };
    for (const Case c : {Case{"a save tried while read-only", true}, Case{"lock file left read-only", false}}) {
        FakeServices services;
        initIdentity();
        TempFolder dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        const std::string lockFile = dir.file("tirages.dbl.lock");
        if (::geteuid() == 0) ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
        const int arranged = exitCodeOf([&] {
            if (!becomeOrdinaryUser()) return 100;
            DatabaseCopy copy;
            copy.start(data);
            if (!copy.save(1)) return 101;  // makes the lock file
            if (!c.saveTriedWhileReadOnly) return ::chmod(lockFile.c_str(), 0444) == 0 ? 0 : 102;
            if (::chmod(data.c_str(), 0444) != 0 || copy.save(2)) return 103;
            return ::chmod(data.c_str(), 0644) == 0 ? 0 : 104;
        });
        ASSERT_EQ(arranged, 0) << c.name;
        const pid_t server = holdingARecordLock(lockFile, F_OFD_SETLK);
        ASSERT_GT(server, 0);
        services.saveWaits.cancelAfterPolls = 20;
        const int waited = exitCodeOf([&] {
            if (!becomeOrdinaryUser()) return 100;
            DatabaseCopy copy;
            copy.start(data);
            return copy.save(3) ? 1 : services.saveWaits.polls > 0 ? 0 : 2;
        });
        ::kill(server, SIGKILL);
        waitChild(server);
        EXPECT_EQ(waited, 0) << c.name << ": 1 saved past the record lock, 2 refused without a wait";
        EXPECT_EQ(DatabaseCopy().itemsIn(data), Items{1}) << c.name;
        EXPECT_NE(dir.entry("tirages.dbl.lock").st_mode & S_IWUSR, 0u) << c.name;
    }
}

// Sets or clears the immutable attribute of `path` (the superuser may); false where
// the file system has none.
bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// A lock file this user may not open for writing (the superuser's, private; or
// immutable): the saves are made under the exclusive lock file alone, and the first
// says so, once, with the real cause in the system's words, whose file it is and whom
// to ask (never to give the others a right this user cannot give).
TEST(SharedSaveLock, ALockFileThisUserMayNotWriteIsSaidOnceWithItsCause) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    struct Case {
        const char* name;
        bool immutable;  // else the superuser's, mode 600
    };
    for (const Case c : {Case{"another user's", false}, Case{"immutable", true}}) {
        FakeServices services;
        initIdentity();
        TempFolder dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        ASSERT_EQ(::chmod(data.c_str(), 0666), 0);
        const std::string lockFile = dir.write("tirages.dbl.lock", "");
        if (c.immutable) {
            ASSERT_EQ(::chmod(lockFile.c_str(), 0666), 0);
            if (!setImmutable(lockFile, true)) GTEST_SKIP() << "no immutable attribute on this file system";
        } else {
            forbidToOrdinaryUser(lockFile);
        }
        const int code = exitCodeOf([&] {
            if (!becomeOrdinaryUser()) return 100;
            DatabaseCopy copy;
            copy.start(data);
            if (!copy.save(1) || !copy.save(2)) return 101;
            const auto& shown = services.messages.shown;
            if (shown.size() != 1) return 102;
            dir.write("said", shown[0].text);
            return shown[0].text.starts_with("Le programme ne peut pas ouvrir en écriture le fichier " + lockFile) &&
                           shown[0].text.find(" (Permission refusée)") != std::string::npos &&
                           shown[0].text.find(dir.file("tirages.dbl.savelock")) != std::string::npos &&
                           shown[0].text.find("appartient à l'utilisateur « root »") != std::string::npos &&
                           shown[0].text.find("Donnez aux utilisateurs") == std::string::npos
                       ? 0
                       : 103;
        });
        if (c.immutable) setImmutable(lockFile, false);
        EXPECT_EQ(code, 0) << c.name << ": " << dir.read("said");
        EXPECT_EQ(DatabaseCopy().itemsIn(data), (Items{1, 2})) << c.name;
    }
}

// A copy's steps told to the test, each held until the test lets the copy go on (or
// for 2 s at most): the test orders the steps of several copies.
class Steps {
public:
    Steps() {
        EXPECT_EQ(::pipe(events_), 0);
        EXPECT_EQ(::pipe(resume_), 0);
    }
    // In the copy: tells the step, and waits to be let go on.
    void reached(char step) const {
        (void)!::write(events_[1], &step, 1);
        pollfd resume{resume_[0], POLLIN, 0};
        char x = 0;
        if (::poll(&resume, 1, 2000) > 0) (void)!::read(resume_[0], &x, 1);
    }
    // In the test: the copy's next step, waited for `limit` at most; 0 when none came.
    char next(std::chrono::milliseconds limit) const {
        pollfd event{events_[0], POLLIN, 0};
        char step = 0;
        if (::poll(&event, 1, static_cast<int>(limit.count())) > 0) (void)!::read(events_[0], &step, 1);
        return step;
    }
    void goOn() const { (void)!::write(resume_[1], "g", 1); }
    // Every step from now on goes on at once.
    void goOnFreely() const {
        const std::string many(256, 'g');
        (void)!::write(resume_[1], many.data(), many.size());
    }

private:
    int events_[2];
    int resume_[2];
};

// A copy takes the stale exclusive lock file of a killed copy over slowly (T, held at
// each move of a lock file); meanwhile another copy (A) takes it over too, its save
// held while its new file is flushed; a third copy (B) saves when T's first move is
// done. Every draw a copy was told saved is in the file.
TEST(SharedSaveLock, ASlowTakeoverNeverLetsTwoSavesRun) {
    FakeServices services;
    initIdentity();
    const SharedFile& file = kFiles[0];
    TwoInstalls installs(file);
    lockOfAKilledCopy(installs);
    Steps t, a, b;
    const auto copy = [&](const Steps& steps, int item, const std::string& path, const std::function<void()>& slow) {
        return startChild([&, item, path, slow] {  // the pipes of the steps kept open
            auto mine = file.copy();
            mine->start(path);
            slow();
            steps.reached('r');
            const bool saved = mine->save(item);
            files::setWriteHook(nullptr);
            files::setLockMoveHook(nullptr);
            return saved ? 0 : 1;
        });
    };
    const pid_t slowTakeover = copy(t, 3, installs.firstPath(), [&] {
        files::setLockMoveHook([&](const std::string&) {
            t.reached('m');
            return 0;
        });
    });
    const pid_t flushedSlowly = copy(a, 1, installs.secondPath(), [&] {
        files::setWriteHook([&](files::WriteStep step, const std::string&) {
            if (step == files::WriteStep::Sync) a.reached('f');
            return 0;
        });
    });
    const pid_t between = copy(b, 2, installs.secondPath(), [] {});
    for (const Steps* steps : {&t, &a, &b}) ASSERT_EQ(steps->next(std::chrono::seconds(10)), 'r');
    t.goOn();
    EXPECT_EQ(t.next(std::chrono::seconds(5)), 'm');  // T judged the file stale and moves it
    a.goOn();
    (void)a.next(std::chrono::seconds(1));  // A holds the lock and flushes its file, if it could take it
    t.goOn();
    (void)t.next(std::chrono::seconds(1));  // T's next move of a lock file
    b.goOn();
    std::optional<int> betweenCode = waitChildFor(between, std::chrono::seconds(1));
    for (const Steps* steps : {&t, &a, &b}) steps->goOnFreely();
    if (!betweenCode) betweenCode = waitChild(between);
    const int codes[] = {waitChild(flushedSlowly), *betweenCode, waitChild(slowTakeover)};
    const Items inFile = installs.items();
    for (int item = 1; item <= 3; ++item) {
        ASSERT_TRUE(codes[item - 1] == 0 || codes[item - 1] == 1) << "copy " << item << ": " << codes[item - 1];
        if (codes[item - 1] == 0) EXPECT_EQ(inFile.count(item), 1u) << "draw " << item << " told saved, lost";
    }
}

// Copies saving for a few seconds, one in four of their saves killed while it holds
// the lock (a copy started again in its place), the exclusive lock file alone in use:
// the dead ones' files are taken over by several copies at once, each takeover
// stalled a moment at its moves, and every draw a copy was told saved is in the file.
TEST(SharedSaveLock, CopiesDyingWithTheLockLoseNoSaveOfTheOthers) {
    FakeServices services;
    initIdentity();
    const SharedFile& file = kFiles[1];  // the settings: a copy's save merges the keys of the others'
    TwoInstalls installs(file);
    folderAtTheLockName(installs);
    constexpr int kCopies = 6;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    const std::string told = installs.shared.file("told");
    // The copy `life` (its draws numbered from life * 100000), each draw told saved
    // written down at once.
    const auto startCopy = [&](int life) {
        return startOtherProgram([&, life] {
            std::minstd_rand random(static_cast<unsigned>(life));
            // One copy in three on a slow share: each move of a lock file takes it 100 ms.
            if (life % 3 == 0)
                files::setLockMoveHook([](const std::string&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return 0;
                });
            files::setWriteHook([&](files::WriteStep step, const std::string&) {
                if (step == files::WriteStep::Sync && random() % 3 == 0) ::raise(SIGKILL);
                return 0;
            });
            auto copy = file.copy();
            copy->start(life % 2 ? installs.firstPath() : installs.secondPath());
            const int out = ::open(told.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            for (int k = 1; std::chrono::steady_clock::now() < end; ++k)
                if (copy->save(life * 100000 + k)) {
                    const std::string line = std::to_string(life * 100000 + k) + "\n";
                    (void)!::write(out, line.data(), line.size());
                }
            return 0;
        });
    };
    int lives = 0, died = 0;
    std::set<pid_t> running;
    while (lives < kCopies) running.insert(startCopy(++lives));
    while (!running.empty()) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (!running.erase(ended)) continue;
        EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));
        if (!WIFSIGNALED(status)) continue;
        ++died;
        if (std::chrono::steady_clock::now() < end) running.insert(startCopy(++lives));
    }
    const Items inFile = installs.items();
    std::size_t reported = 0, lost = 0;
    for (const int item : readItems(told)) {
        ++reported;
        lost += inFile.count(item) == 0;
    }
    EXPECT_GT(died, 3);
    EXPECT_GT(reported, 10u);
    EXPECT_EQ(lost, 0u) << "of " << reported << " draws told saved, " << died << " copies killed";
}

// What a copy killed in the middle of a save leaves beside the settings file, made as
// it leaves it: the next save removes it once its maker is gone, and never a file of
// a copy still at work.
TEST(SaveLeftovers, TheNextSaveRemovesWhatAKilledCopyLeftAndNothingOfALiveOne) {
    struct Case {
        const char* name;
        std::string file;  // left in the program folder
        bool makerKilled;   // else it still runs
        bool removed;
    };
    const Case cases[] = {
        // The lock file of a copy killed in its save, moved aside by a copy killed
        // before it removed it.
        {"lock file moved aside", "quorvante.ini.savelock.~out.AbCdEfGh", true, true},
        {"clock probe", "quorvante.ini.savelock.~clock.AbCdEfGh", true, true},
        {"break file", "quorvante.ini.savelock.~break", true, true},
        {"clock probe of a copy at work", "quorvante.ini.savelock.~clock.AbCdEfGh", false, false},
        {"break file of a copy at work", "quorvante.ini.savelock.~break", false, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        FakeServices services;
        initIdentity();
        setProgramFolder(dir.path());
        dir.write("quorvante.ini", "[partage]\r\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t maker = startChild([&] {
            dir.write(c.file, files::recordOfThisProcess(false));
            (void)!::write(ready[1], "x", 1);
            if (c.makerKilled) ::raise(SIGKILL);
            for (;;) ::pause();
            return 0;
        });
        char x = 0;
        ASSERT_EQ(::read(ready[0], &x, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (c.makerKilled) ASSERT_EQ(waitChild(maker), -SIGKILL);
        EXPECT_TRUE(saveSettings("partage", {{"a", "1"}})) << c.name;
        EXPECT_EQ(dir.kindOf(c.file), c.removed ? 0 : S_IFREG) << c.name;
        if (!c.makerKilled) {
            ::kill(maker, SIGKILL);
            waitChild(maker);
        }
        setProgramFolder(".");
    }
}

// A settings save killed while its new file is flushed: the next save leaves no
// temporary file, also one that changes no line (a setting saved with the value it
// has, the most common save), which writes nothing.
TEST(SaveLeftovers, TheNextSettingsSaveRemovesTheTemporaryOfAKilledOne) {
    TempFolder dir;
    FakeServices services;
    initIdentity();
    setProgramFolder(dir.path());
    dir.write("quorvante.ini", "[partage]\r\nb=2\r\n");
    const pid_t killed = startOtherProgram([&] {
        files::setWriteHook([](files::WriteStep step, const std::string&) {
            if (step == files::WriteStep::Sync) ::raise(SIGKILL);
            return 0;
        });
        return saveSettings("partage", {{"a", "1"}}) ? 0 : 1;
    });
    ASSERT_EQ(waitChild(killed), -SIGKILL);
    ASSERT_EQ(dir.countStartingWith("quorvante.ini.~new."), 1);
    EXPECT_TRUE(saveSettings("partage", {{"b", "2"}}));
    EXPECT_EQ(dir.countStartingWith("quorvante.ini.~new."), 0);
    EXPECT_EQ(dir.countStartingWith("quorvante.ini.savelock"), 0);
    setProgramFolder(".");
}

// On a share that gives no record lock, the temporary a killed save left is told from
// one a save at work writes by its age: the next save removes the one untouched for
// the save lock's bound, and keeps a fresh one.
TEST(SaveLeftovers, WithoutRecordLocksATemporaryUntouchedPastTheBoundIsRemoved) {
    TempFolder dir;
    FakeServices services;
    initIdentity();
    setProgramFolder(dir.path());
    dir.write("quorvante.ini", "[partage]\r\n");
    const std::string prefix = files::temporaryPrefix(dir.file("quorvante.ini"));
    const std::string killed = dir.write(files::nameOf(prefix) + "AbCdEf", "[partage]\r\na=0\r\n");
    const std::string atWork = dir.write(files::nameOf(prefix) + "GhIjKl", "[partage]\r\na=0\r\n");
    const auto old = std::chrono::duration_cast<std::chrono::seconds>(files::SaveLock::kStaleAfter).count() + 60;
    const timespec times[2] = {{std::time(nullptr) - old, 0}, {std::time(nullptr) - old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, killed.c_str(), times, 0), 0);
    files::setRecordLockHook([](int) { return ENOLCK; });
    files::setLockHook(failWithoutLocks);
    EXPECT_TRUE(saveSettings("partage", {{"a", "1"}}));
    files::setRecordLockHook(nullptr);
    files::setLockHook(nullptr);
    EXPECT_EQ(dir.kindOf(files::nameOf(killed)), 0);
    EXPECT_EQ(dir.kindOf(files::nameOf(atWork)), S_IFREG);
    setProgramFolder(".");
}

// A database with another name (a hard link) read by two copies, one through each
// name: each is told before its first save that the save splits the file, the second
// too, although the first one's save has left its file with one name.
TEST(HardLinkedDatabase, EveryCopyThatReadItLinkedIsToldBeforeItsFirstSave) {
    FakeServices services;
    initIdentity();
    TempFolder shared, first, second;  // `shared` for the copies' signals
    first.write("tirages.dbl", DatabaseCopy::initialBytes());
    ASSERT_EQ(::link(first.file("tirages.dbl").c_str(), second.file("tirages.dbl").c_str()), 0);
    const TempFolder* programs[] = {&first, &second};
    const auto waitFor = [](const TempFolder& folder, const std::string& name) {
        while (folder.kindOf(name) == 0) ::usleep(1000);
    };
    // Each copy reads the file, then saves when told to: 0 when it was told of the
    // other names before its save.
    std::vector<pid_t> copies;
    for (int n = 0; n < 2; ++n)
        copies.push_back(startOtherProgram([&, n] {
            DatabaseCopy copy;
            copy.start(programs[n]->file("tirages.dbl"));
            shared.write("read" + std::to_string(n), "");
            waitFor(shared, "go" + std::to_string(n));
            const auto toldOfNames = [&] {
                return std::any_of(services.messages.shown.begin(), services.messages.shown.end(),
                                   [](const ShownMessage& m) { return m.text.find("liens physiques") != std::string::npos; });
            };
            const bool told = copy.save(n + 1) && toldOfNames();
            return told ? 0 : 1;
        }));
    waitFor(shared, "read0");
    waitFor(shared, "read1");
    for (int n = 0; n < 2; ++n) {
        shared.write("go" + std::to_string(n), "");
        EXPECT_EQ(waitChild(copies[static_cast<std::size_t>(n)]), 0) << "copy " << n + 1;
    }
}

// The wait's window names the holder of now: when the copy it named ends and another
// copy takes the lock before this one, the holder line names the new one.
TEST(SaveWaitText, TheHolderLineFollowsTheHolder) {
    FakeServices services;
    TempFolder dir;
    const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
    pid_t holder = holdingTheSaveLock(data);
    ASSERT_GT(holder, 0);
    const pid_t first = holder;
    const int windowPolls = static_cast<int>(SaveLockWait::kWindowAfter / files::SaveLock::kRetry);
    services.saveWaits.onPoll = [&](int poll) {
        if (poll != 2 * windowPolls) return;
        // This copy stands still: the holder ends, and another takes the lock first.
        ::kill(holder, SIGKILL);
        waitChild(holder);
        holder = holdingTheSaveLock(data);
    };
    services.saveWaits.cancelAfterPolls = 3 * windowPolls;
    SaveLockWait wait(data);
    const files::SaveLock lock(data, &wait);
    const pid_t second = holder;
    ::kill(second, SIGKILL);
    waitChild(second);
    ASSERT_GT(second, 0);
    EXPECT_EQ(lock.error(), ECANCELED);
    const auto names = [](pid_t pid) { return "Il est tenu par le processus " + std::to_string(pid) + " de l'ordinateur"; };
    ASSERT_EQ(services.saveWaits.windows.size(), 2u);
    EXPECT_NE(services.saveWaits.windows[0].find(names(first)), std::string::npos) << services.saveWaits.windows[0];
    EXPECT_NE(services.saveWaits.windows[1].find(names(second)), std::string::npos) << services.saveWaits.windows[1];
}

// Another program touching the exclusive lock file at the data file's rename, without
// moving it (a sync client's attribute, its mode set again, a backup putting its times
// back, another hard link): the save is made, with the system's lock and without it.
// The file removed there refuses the save, and the box names it, the file that
// changed; under the system's lock, no other copy can have saved meanwhile.
TEST(SharedSaveLock, OnlyALockFileTakenOffItsNameRefusesTheSave) {
    struct Case {
        const char* name;
        void (*touch)(const std::string& lockFile);
        bool saved;
    };
    const Case cases[] = {
        {"attribute", [](const std::string& f) {
             if (::setxattr(f.c_str(), "user.sync", "1", 1, 0) != 0) {
                 ASSERT_EQ(::setxattr(f.c_str(), "trusted.sync", "1", 1, 0), 0);
             }
         }, true},
        {"mode set again", [](const std::string& f) {
             struct stat st{};
             ASSERT_EQ(::stat(f.c_str(), &st), 0);
             ASSERT_EQ(::chmod(f.c_str(), st.st_mode & 07777), 0);
         }, true},
        {"times put back", [](const std::string& f) {
             struct stat st{};
             ASSERT_EQ(::stat(f.c_str(), &st), 0);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
         }, true},
        {"hard link", [](const std::string& f) { ASSERT_EQ(::link(f.c_str(), (f + ".copie").c_str()), 0); }, true},
        {"removed", [](const std::string& f) { ASSERT_EQ(::unlink(f.c_str()), 0); }, false},
    };
    for (const bool systemLock : {true, false})
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (systemLock ? "" : ", the exclusive lock file alone");
            FakeServices services;
            initIdentity();
            TempFolder dir;
            const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
            files::setLockHook(systemLock ? nullptr : failWithoutLocks);  // a share without a lock manager
            DatabaseCopy copy;
            copy.start(data);
            files::setWriteHook([&](files::WriteStep step, const std::string&) {
                if (step == files::WriteStep::Rename) {
                    ::usleep(20000);  // a change time apart from the lock file's creation
                    c.touch(dir.file("tirages.dbl.savelock"));
                }
                return 0;
            });
            const bool saved = copy.save(1);
            files::setWriteHook(nullptr);
            files::setLockHook(nullptr);
            EXPECT_EQ(saved, c.saved) << name;
            EXPECT_EQ(DatabaseCopy().itemsIn(data), c.saved ? Items{1} : Items{}) << name;
            if (c.saved) {
                EXPECT_TRUE(services.messages.shown.empty()) << name << ": " << services.messages.shown[0].text;
                continue;
            }
            ASSERT_EQ(services.messages.shown.size(), 1u) << name;
            const std::string& text = services.messages.shown[0].text;
            EXPECT_NE(text.find("son verrou " + dir.file("tirages.dbl.savelock") + " a été supprimé"), std::string::npos)
                << name << ": " << text;
            if (systemLock) {
                EXPECT_EQ(text.find("a pu enregistrer"), std::string::npos) << name << ": " << text;
            }
        }
}

// Two databases whose names of 255 bytes share their first 248 saved at once, each by
// its copy: their locks are their own, and no save is refused.
TEST(LongDatabaseNames, TwoNamesDifferingPastTheCutHaveLocksOfTheirOwn) {
    FakeServices services;
    initIdentity();
    TempFolder dir;
    const std::string common(248, 'n');
    const std::string names[] = {common + "abc.dbl", common + "xyz.dbl"};
    std::vector<pid_t> copies;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (const std::string& name : names) {
        ASSERT_EQ(name.size(), 255u);
        const std::string path = dir.write(name, DatabaseCopy::initialBytes());
        copies.push_back(startOtherProgram([&, path] {
            DatabaseCopy copy;
            copy.start(path);
            int refused = 0;
            for (int item = 1; std::chrono::steady_clock::now() < end; ++item) refused += !copy.save(item);
            return std::min(refused, 100);
        }));
    }
    for (const pid_t copy : copies) EXPECT_EQ(waitChild(copy), 0) << "saves refused";
    EXPECT_NE(files::saveLockPath(dir.file(names[0])), files::saveLockPath(dir.file(names[1])));
}

// A run as the superuser in the folder of an ordinary user (nobody), on the user's
// database: the lock files it makes are the user's, and so become those an earlier
// run left as the superuser's. The owner's copy then holds the system's lock on
// "tirages.dbl.lock" and is shown no box, and holds the program folder's lock file
// open for writing.
TEST(SharedSaveLock, ARunAsTheSuperuserLeavesTheLockFilesToTheirOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "the superuser is needed";
    for (const bool leftByAnEarlierRun : {false, true}) {
        const char* name = leftByAnEarlierRun ? "left by an earlier run" : "made by the superuser";
        FakeServices services;
        initIdentity();
        TempFolder dir;
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        for (const std::string& path : {dir.path(), data}) ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        if (leftByAnEarlierRun)
            for (const char* left : {"tirages.dbl.lock", FolderGuard::kLockName}) dir.write(left, "");
        {
            FolderGuard guard;
            ASSERT_EQ(guard.take(dir.path()), FolderGuard::Outcome::Held) << name;
            DatabaseCopy root;
            root.start(data);
            ASSERT_TRUE(root.save(1)) << name;
        }
        const int code = exitCodeOf([&] {
            if (!becomeOrdinaryUser()) return 100;
            FolderGuard guard;
            if (guard.take(dir.path()) != FolderGuard::Outcome::Held) return 101;
            const int folderLock = ::open(dir.file(FolderGuard::kLockName).c_str(), O_RDWR);
            if (folderLock < 0) return 102;
            ::close(folderLock);
            {
                const files::SaveLock lock(data);
                if (!lock.held() || lock.lockPath() != dir.file("tirages.dbl.lock")) return 103;
            }
            DatabaseCopy owner;
            owner.start(data);
            if (!owner.save(2)) return 104;
            if (!services.messages.shown.empty()) {
                dir.write("said", services.messages.shown[0].text);
                return 105;
            }
            return 0;
        });
        EXPECT_EQ(code, 0) << name << ": " << (code == 105 ? dir.read("said") : "");
        EXPECT_EQ(DatabaseCopy().itemsIn(data), (Items{1, 2})) << name;
        for (const char* lockFile : {"tirages.dbl.lock", FolderGuard::kLockName})
            EXPECT_EQ(dir.entry(lockFile).st_uid, 65534u) << name << ", " << lockFile;
    }
}

// A copy whose own exclusive lock file can be neither moved nor removed at the end of
// its save (EBUSY for the move; the removal refused: the file turned another user's
// at that moment, in a folder with the sticky bit), on a share without a lock manager.
// Another copy then saves without waiting for it: the copy is idle, not saving. Its
// own next save that cannot remove the file says it is its own leftover, never its
// own process as a dead holder. The copy runs as an ordinary user (nobody).
TEST(SharedSaveLock, AnOwnLockFileLeftBehindIsSaidAsSuch) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    FakeServices services;
    initIdentity();
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    const std::string lockFile = dir.file("tirages.dbl.savelock");
    Steps copySteps;
    const pid_t copy = startChild([&] {
        if (!becomeOrdinaryUser()) return 100;
        files::setLockHook(failWithoutLocks);
        files::setLockMoveHook([&](const std::string&) {
            copySteps.reached('m');  // the test takes the file from this user
            return EBUSY;
        });
        DatabaseCopy mine;
        mine.start(data);
        if (!mine.save(1) || dir.kindOf("tirages.dbl.savelock") != S_IFREG) return 101;
        copySteps.reached('l');  // the other copy saves meanwhile
        mine.start(data);
        if (!mine.save(3)) return 102;  // leaves its file again
        if (mine.save(4) || services.messages.shown.size() != 1) return 103;
        const std::string& text = services.messages.shown[0].text;
        dir.write("said", text);
        return text.find("que cette copie du programme a laissé") != std::string::npos &&
                       text.find("le processus " + std::to_string(::getpid())) == std::string::npos
                   ? 0
                   : 104;
    });
    int other = -1;
    std::optional<int> code;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(code = waitChildFor(copy, std::chrono::milliseconds(1))) && std::chrono::steady_clock::now() < end) {
        const char step = copySteps.next(std::chrono::milliseconds(50));
        if (step == 'm') ::chown(lockFile.c_str(), 0, 0);
        if (step == 'l') {
            services.saveWaits.cancelAfterPolls = 20;
            other = exitCodeOf([&] {
                files::setLockHook(failWithoutLocks);
                DatabaseCopy theirs;
                theirs.start(data);
                return theirs.save(2) ? 0 : services.saveWaits.polls > 0 ? 1 : 2;
            });
        }
        if (step != 0) copySteps.goOn();
    }
    if (!code) {
        ::kill(copy, SIGKILL);
        code = waitChild(copy);
    }
    EXPECT_EQ(other, 0) << "1: waited for the idle copy, 2: refused";
    EXPECT_EQ(code, std::optional<int>(0)) << dir.read("said");
    EXPECT_EQ(DatabaseCopy().itemsIn(data), (Items{1, 2, 3}));
}

// A sync tool copying the exclusive lock file aside and back during a save (a new file
// with the holder's record, at its name): the save is refused, and the copy that let
// it go leaves no file with its record; another copy's next save is made without a
// wait while this copy stays open. With the system's lock and without.
TEST(SharedSaveLock, ALockFileCopiedAsideAndBackIsNotLeftBehind) {
    for (const bool systemLock : {true, false}) {
        const std::string name = systemLock ? "with the system's lock" : "the exclusive lock file alone";
        FakeServices services;
        initIdentity();
        TempFolder dir;
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        const std::string lockFile = dir.file("tirages.dbl.savelock");
        files::setLockHook(systemLock ? nullptr : failWithoutLocks);  // a share without a lock manager
        DatabaseCopy copy;
        copy.start(data);
        std::string record;
        files::setWriteHook([&](files::WriteStep step, const std::string&) {
            if (step == files::WriteStep::Rename) {
                record = dir.read("tirages.dbl.savelock");
                dir.write("tirages.dbl.savelock.sync", record);
                ::unlink(lockFile.c_str());
                ::rename(dir.file("tirages.dbl.savelock.sync").c_str(), lockFile.c_str());
            }
            return 0;
        });
        EXPECT_FALSE(copy.save(1)) << name;
        files::setWriteHook(nullptr);
        EXPECT_FALSE(record.empty()) << name;
        EXPECT_EQ(dir.kindOf("tirages.dbl.savelock"), 0) << name << ": " << dir.read("tirages.dbl.savelock");
        services.saveWaits.cancelAfterPolls = 20;
        const int other = exitCodeOf([&] {
            DatabaseCopy theirs;
            theirs.start(data);
            return theirs.save(2) ? services.saveWaits.polls > 0 ? 1 : 0 : 2;
        });
        files::setLockHook(nullptr);
        EXPECT_EQ(other, 0) << name << ": 1 waited for the idle copy, 2 refused";
        EXPECT_EQ(DatabaseCopy().itemsIn(data), Items{2}) << name;
    }
}

// The time a box says a lock will be taken for abandoned ("... abandonné à partir du
// 16/12/2026 à 09:42:07."), on this machine's clock; 0 when it says none.
std::time_t abandonedFromIn(const std::string& box) {
    const std::string words = "abandonné à partir du ";
    const std::size_t at = box.find(words);
    if (at == std::string::npos) return 0;
    std::tm local{};
    if (!::strptime(box.substr(at + words.size()).c_str(), "%d/%m/%Y à %H:%M:%S", &local)) return 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The dead lock of a copy on another computer, which a backup or sync tool touches
// every second (its mode set, an attribute, a copy put aside and back in its place),
// on a share without a lock manager and with the bound shortened to a few seconds: the
// time the box of a wait given up states does not move with the touches, and a wait
// for the lock gets it at that time.
TEST(SharedSaveLock, AnotherComputersDeadLockTouchedIsTakenOverAtTheTimeTheBoxStated) {
    using namespace std::chrono_literals;
    const WithoutRecordLocks share;
    const ShortStaleBound bound(6s);
    FakeServices services;
    initIdentity();
    TempFolder dir;
    const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
    const std::string lockFile = dir.write("tirages.dbl.savelock", "another-host 4242 " + std::to_string(std::time(nullptr)) +
                                                                        " 0f0f0f0f-0000-4000-8000-000000000000 1 fichier\n");
    int touches = 0;
    auto lastTouch = std::chrono::steady_clock::now();
    services.saveWaits.onPoll = [&](int) {
        if (std::chrono::steady_clock::now() - lastTouch < 1s) return;
        lastTouch = std::chrono::steady_clock::now();
        switch (touches++ % 3) {
        case 0: ASSERT_EQ(::chmod(lockFile.c_str(), touches % 2 ? 0664 : 0644), 0); break;
        case 1:
            if (::setxattr(lockFile.c_str(), "user.sync", &touches, sizeof touches, 0) != 0) {
                ASSERT_EQ(::setxattr(lockFile.c_str(), "trusted.sync", &touches, sizeof touches, 0), 0);
            }
            break;
        default:
            dir.write("tirages.dbl.savelock.sync", dir.read("tirages.dbl.savelock"));
            ASSERT_EQ(::rename(dir.file("tirages.dbl.savelock.sync").c_str(), lockFile.c_str()), 0);
        }
    };
    DatabaseCopy copy;
    copy.start(data);
    // A wait given up at once, then one given up after three seconds of touches: both
    // boxes state one time.
    std::vector<std::time_t> stated;
    for (const int polls : {10, 600}) {
        services.messages.shown.clear();
        services.saveWaits.cancelAfterPolls = polls;
        EXPECT_FALSE(copy.save(1));
        ASSERT_EQ(services.messages.shown.size(), 1u);
        stated.push_back(abandonedFromIn(services.messages.shown[0].text));
        ASSERT_NE(stated.back(), 0) << services.messages.shown[0].text;
    }
    EXPECT_GE(touches, 2);
    EXPECT_LE(std::abs(static_cast<long long>(stated[1] - stated[0])), 1) << "the time stated moved with the touches";
    // A wait that lasts: the lock is taken over at the time stated, not later (given up
    // a few seconds past it, where the touches would keep the lock for ever).
    services.saveWaits.cancelAfterPolls = -1;
    services.saveWaits.onPoll = [&, touch = services.saveWaits.onPoll](int polls) {
        touch(polls);
        if (std::time(nullptr) > stated[0] + 4) services.saveWaits.cancelAfterPolls = 0;
    };
    services.messages.shown.clear();
    EXPECT_TRUE(copy.save(2)) << (services.messages.shown.empty() ? "" : services.messages.shown[0].text);
    const std::time_t taken = std::time(nullptr);
    EXPECT_GE(taken + 1, stated[0]);
    EXPECT_LE(taken, stated[0] + 2);
    EXPECT_EQ(DatabaseCopy().itemsIn(data), Items{2});
}

std::string bootIdOfThisMachine() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// What the box of a save not made says of the holder of its lock: a copy that has just
// made its lock file and not written its record yet is starting its save; a copy of
// this computer in a process namespace of its own, or a sandboxed one that cannot say
// its own, is named as such, with when its lock will be taken for abandoned; a lock
// file taken over during the save by a copy without the system's lock names that copy.
TEST(SaveLockWords, TheBoxSaysWhoHoldsTheLock) {
    const std::string host = files::thisHost();
    const std::string now = std::to_string(std::time(nullptr));
    const std::string boot = bootIdOfThisMachine();
    struct Case {
        const char* name;
        std::string record;  // found at "<file>.savelock" before the save
        std::string takenOverBy;  // put at its name at the save's rename, under the system's lock
        std::vector<std::string> says;
        std::vector<std::string> never;
    };
    const std::vector<std::string> sandboxed = {"une copie du programme isolée sur cet ordinateur",
                                                "où elle est le processus 2)",
                                                "si cette copie s'est arrêtée, son verrou sera tenu pour abandonné à "
                                                "partir du "};
    const std::vector<std::string> notAProcessOfThisComputer = {"le processus 2 de l'ordinateur",
                                                                "Réessayez dans un instant"};
    const Case cases[] = {
        {"a copy starting its save", "", "",
         {"Une copie du programme commence son enregistrement", "Réessayez dans un instant."},
         {"Ce fichier ne dit pas quelle copie du programme le tient."}},
        {"a copy of another process namespace", host + " 2 " + now + " " + boot + " 1 fichier 4026531000\n", "",
         sandboxed, notAProcessOfThisComputer},
        {"a sandboxed copy without its namespace", host + " 2 " + now + " " + boot + " 0 fichier -\n", "", sandboxed,
         notAProcessOfThisComputer},
        {"a copy that took the lock over", "", host + " 4242 " + now + " " + boot + " 1 fichier 4026531000\n",
         {"a été pris pendant l'enregistrement par une autre copie du programme"},
         {"par un autre programme ou une autre personne"}},
    };
    for (const Case& c : cases) {
        FakeServices services;
        initIdentity();
        TempFolder dir;
        const std::string data = dir.write("tirages.dbl", DatabaseCopy::initialBytes());
        const bool takeover = !c.takenOverBy.empty();
        files::setLockHook(takeover ? nullptr : failWithoutLocks);  // a share without a lock manager
        if (!takeover) dir.write("tirages.dbl.savelock", c.record);
        services.saveWaits.cancelAfterPolls = 5;
        files::setWriteHook([&](files::WriteStep step, const std::string&) {
            if (step == files::WriteStep::Rename && takeover) {
                ::unlink(dir.file("tirages.dbl.savelock").c_str());
                dir.write("tirages.dbl.savelock", c.takenOverBy);
            }
            return 0;
        });
        DatabaseCopy copy;
        copy.start(data);
        EXPECT_FALSE(copy.save(1)) << c.name;
        files::setWriteHook(nullptr);
        files::setLockHook(nullptr);
        ASSERT_EQ(services.messages.shown.size(), 1u) << c.name;
        const std::string& text = services.messages.shown[0].text;
        for (const std::string& said : c.says) EXPECT_NE(text.find(said), std::string::npos) << c.name << ": " << text;
        for (const std::string& wrong : c.never) EXPECT_EQ(text.find(wrong), std::string::npos) << c.name << ": " << text;
    }
}

}  // namespace
}  // namespace qv::test
