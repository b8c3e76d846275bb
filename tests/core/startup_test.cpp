// Start-up: command line, debug log, identity, splash and the ordered steps.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/debugLog.h"
#include "core/errors.h"
#include "core/modMain.h"
#include "core/platform/files.h"
#include "core/platform/folderGuard.h"
#include "core/platform/oledate.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

struct CommandLineCase {
    const char* text;
    int limit;
    std::vector<std::string> args;
};
// Lets gtest name a failing row by its text and limit.
inline void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.text << "\" limit " << c.limit; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SplitsAtBlanksAndTabs) {
    EXPECT_EQ(modMain::getCommandLine(GetParam().text, GetParam().limit), GetParam().args);
}

// The first slot is "" in every row, and the limit caps how many words follow it. For "a b c" with
// limit 2 the result is "", "a", "b", so "c" is dropped. Empty text gives {"", ""} whether the
// limit is 1 or 2. Leading blanks and tabs are skipped. Quotes do not group words, so "\"a b\""
// splits into "\"a" and "b\"". A limit above the word count, as for "one" with 3, gives only the
// words present.
INSTANTIATE_TEST_SUITE_P(Texts, CommandLine,
                         ::testing::Values(CommandLineCase{"a b c", 2, {"", "a", "b"}},
                                           CommandLineCase{"", 1, {"", ""}}, CommandLineCase{"", 2, {"", ""}},
                                           CommandLineCase{" \t-debug x", 1, {"", "-debug"}},
                                           CommandLineCase{"\"a b\"", 3, {"", "\"a", "b\""}},
                                           CommandLineCase{"one", 3, {"", "one"}}));

TEST(AppInfo, VersionAndFullName) {
    curAppInfo().init("d", "a", "c", 2003);
    EXPECT_EQ(curAppInfo().name, "Quorvante");
    EXPECT_EQ(curAppInfo().version, "4.0.3");
    EXPECT_EQ(curAppInfo().fullName, "Quorvante Version 4.0.3");
    EXPECT_EQ(curAppInfo().copyright, 2003);
    // Joins the three numbers with dots and pads none of them: 4, 12, 105 gives "4.12.105".
    EXPECT_EQ(appInfo::versionText(4, 12, 105), "4.12.105");
}

class StartupTest : public ::testing::Test {
protected:
    // debugLog() is shared by every test, so closing it here keeps a log opened by one test from
    // staying open into the next.
    void TearDown() override { debugLog().close(); }

    // Builds a start-up on the temporary folder with two steps whose labels are the lines the log
    // should hold. The flag is true only for the Cnk step, because only its label lacks "élim".
    modMain::Startup startup(const std::string& commandLine) {
        modMain::Startup s;
        s.commandLine = commandLine;
        s.programFolder = dir.path();
        for (const char* line : {"modMain.Main: Précalcul des Cnk", "modMain.Main: Initialisation des éliminateurs"})
            s.steps.push_back({line, std::string(line).find("élim") == std::string::npos, [this, line] {
                                   // Each step records its label, with " after events" added when
                                   // the fake event pump has already run. The order vector
                                   // therefore shows both the sequence and whether events came
                                   // before each action.
                                   order.push_back(std::string(line) + (fakes.events.count > 0 ? " after events" : ""));
                               }});
        // Stands for the main window's load: it marks the window shown and writes the line the log
        // test expects last.
        s.showMainWindow = [this] {
            mainShown = true;
            debugLog().write("frmMain.Load: Chargement de la fenêtre");
        };
        return s;
    }

    test::TempFolder dir;
    test::FakeServices fakes;
    std::vector<std::string> order;
    bool mainShown = false;
};

TEST_F(StartupTest, DebugLogHoldsTheExactLines) {
    ASSERT_TRUE(modMain::Main(startup("-debug")));
    // Closing flushes the log, so the file read below holds every line.
    debugLog().close();
    // Lines end in CRLF and accented letters are single Latin-1 bytes. The escapes are split, as
    // in "\xE9\x63\x61lcul" and "\xE9\x65s", because a hex escape would otherwise swallow the
    // following hex digits c, a and e. The end marker is framed by blank lines.
    const std::string expected = "Fichier g\xE9n\xE9r\xE9 par Quorvante Version 4.0.3 le " +
                                 oledate::formatDdMmYyyy(oledate::today()) +
                                 "\r\n"
                                 "modMain.Main: Pr\xE9\x63\x61lcul des Cnk\r\n"
                                 "modMain.Main: Initialisation des \xE9liminateurs\r\n"
                                 "\r\nmodMain.Main: *** Initialisations termin\xE9\x65s ***\r\n\r\n"
                                 "frmMain.Load: Chargement de la fen\xEAtre\r\n";
    EXPECT_EQ(dir.read("quorvante.log"), expected);
    EXPECT_TRUE(mainShown);
    // Main also sets both the current folder and the program folder to the folder it was given.
    EXPECT_EQ(curFolder(), dir.path());
    EXPECT_EQ(programFolder(), dir.path());
}

TEST_F(StartupTest, StepsRunInOrderWithEventsBeforeOrAfter) {
    ASSERT_TRUE(modMain::Main(startup("")));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "modMain.Main: Précalcul des Cnk after events");  // events before the action
    // The pump runs twice during a start with two steps, and the first step already sees it run.
    EXPECT_EQ(fakes.events.count, 2);
    EXPECT_EQ(fakes.splash.shows, 1);
    // The splash is shown exactly once and is hidden again before Main returns.
    EXPECT_FALSE(fakes.splash.visible);
    EXPECT_EQ(fakes.splash.shownTexts.productName, "Quorvante");
    EXPECT_EQ(fakes.splash.shownTexts.warning, identity::kDisclaimer);
}

TEST_F(StartupTest, OnlyAnExactFirstArgumentTurnsTheLogOn) {
    // A different case, a missing dash, extra letters or a second position each leave the log off,
    // and no log file is left at the name.
    for (const char* commandLine : {"", "-Debug", "debug", "-debugx", "x -debug"}) {
        ASSERT_TRUE(modMain::Main(startup(commandLine)));
        EXPECT_FALSE(debugMode()) << commandLine;
        EXPECT_EQ(dir.read("quorvante.log"), "") << commandLine;
    }
    // Blanks or tabs before the first argument, and words after it, do not stop it from turning
    // the log on.
    for (const char* commandLine : {"  -debug", "\t-debug other"}) {
        ASSERT_TRUE(modMain::Main(startup(commandLine)));
        EXPECT_TRUE(debugMode()) << commandLine;
    }
}

TEST_F(StartupTest, ASecondStartReplacesTheLog) {
    ASSERT_TRUE(modMain::Main(startup("-debug")));
    debugLog().write("extra line");
    ASSERT_TRUE(modMain::Main(startup("-debug")));
    debugLog().close();
    // The second start rewrites the log from its beginning, so the line written between the two
    // starts is gone.
    EXPECT_EQ(dir.read("quorvante.log").find("extra line"), std::string::npos);
}

TEST_F(StartupTest, AFailingStepShowsTheSystemErrorAndNoMainWindow) {
    auto s = startup("-debug");
    // The failing step goes in at index 1, after the Cnk step and before the eliminator step. That
    // is why only one entry reaches order.
    s.steps.insert(s.steps.begin() + 1, {"modMain.Main: Etape", true, [] { raiseSystemError(kErrFileNotFound); }});
    EXPECT_FALSE(modMain::Main(s));
    EXPECT_FALSE(mainShown);
    EXPECT_FALSE(debugMode());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    // The box title carries the error number raised, 53 for kErrFileNotFound, and the text is its
    // French message.
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante Erreur système N° 53");
    EXPECT_EQ(fakes.messages.shown[0].text, "Fichier introuvable");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(order.size(), 1u);
}

// A second copy on the same folder says so and stops before it opens anything for
// writing (the first copy's debug log stays whole); the first runs on.
TEST_F(StartupTest, ASecondCopyOnTheFolderSaysSoAndStops) {
    // The test takes the guard itself to play the first copy already running on the folder.
    FolderGuard firstCopy;
    ASSERT_EQ(firstCopy.take(dir.path()), FolderGuard::Outcome::Held);
    dir.write("quorvante.log", "the first copy's log");
    EXPECT_FALSE(modMain::Main(startup("-debug")));
    EXPECT_FALSE(mainShown);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(fakes.splash.shows, 0);
    EXPECT_FALSE(debugMode());
    EXPECT_EQ(dir.read("quorvante.log"), "the first copy's log");
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fakes.messages.shown[0].text, "Quorvante est déjà lancé depuis le répertoire " + dir.path() +
                                                ".\r\nUne seule copie du programme peut travailler sur ses fichiers "
                                                "à la fois\u00A0: cette copie s'arrête.");

    firstCopy.release();  // the first copy ended
    EXPECT_TRUE(modMain::Main(startup("")));
    EXPECT_TRUE(mainShown);
    FolderGuard thirdCopy;
    // After its successful start, the second run holds the folder, so a further take is refused.
    EXPECT_EQ(thirdCopy.take(dir.path()), FolderGuard::Outcome::HeldByAnother);  // the running copy holds it
}

// Where the program folder cannot be guarded (its lock file is another user's and the
// folder cannot be listed to lock it), the copy says so once and runs; a read-only
// folder, where no copy can change anything, runs without a word. Started as an
// ordinary user (nobody) when the tests run as the superuser.
TEST_F(StartupTest, AnUnguardedFolderIsSaidOnceAndAReadOnlyOneRunsSilently) {
    struct Case {
        mode_t folderMode;
        bool said;
    };
    // Mode 0333 lets the user write but not list the folder, so neither lock can be taken and the
    // warning is expected. Mode 0111 allows no writing, so the run stays silent. Mode 0777 can be
    // listed, so the folder itself can be locked and the run also stays silent.
    for (const Case c : {Case{0333, true}, Case{0111, false}, Case{0777, false}}) {
        test::forbidToOrdinaryUser(dir.write(FolderGuard::kLockName, ""));
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
        // Runs in a child so the switch to the ordinary user stays out of the test process. Codes
        // 100 to 103 name the check that failed; 0 passes.
        const int code = test::exitCodeOf([&] {
            if (!test::becomeOrdinaryUser()) return 100;
            if (!modMain::Main(startup("")) || !mainShown || order.size() != 2) return 101;
            const auto& shown = fakes.messages.shown;
            if (!c.said) return shown.empty() ? 0 : 102;
            const std::string expected =
                "Rien n'empêche une deuxième copie de Quorvante de travailler en même temps que celle-ci sur les "
                "fichiers du répertoire " + dir.path() + "\u00A0: ni le répertoire ni son fichier de verrou quorvante.lock ne "
                "peuvent être verrouillés (Permission refusée).\r\nNe lancez qu'une copie du programme à la fois depuis "
                "ce répertoire\u00A0: deux copies perdraient chacune les modifications de l'autre.";
            return shown.size() == 1 && shown[0].text == expected && shown[0].title == "Quorvante" &&
                           shown[0].icon == MsgIcon::Warning
                       ? 0
                       : 103;
        });
        ::chmod(dir.path().c_str(), 0700);
        // Prints the failing mode in octal, as written in the table.
        EXPECT_EQ(code, 0) << std::oct << c.folderMode;
    }
}

// The debug log is opened as every written file: what it cannot be opened over is
// left as it is, the box says why, and start-up goes on without the log.
struct LogRefusal {
    const char* name;
    // Puts in place whatever should bear the log's name before Main runs.
    std::function<void(const test::TempFolder&, const std::string& path)> prepare;
    const char* title;
    const char* cause;
    // The expected box text is cause, CRLF, path, then this.
    const char* more = "";  // what the box says after the path
};
inline void PrintTo(const LogRefusal& r, std::ostream* os) { *os << r.name; }

class DebugLogRefusal : public StartupTest, public ::testing::WithParamInterface<LogRefusal> {};

TEST_P(DebugLogRefusal, KeepsWhatBearsTheNameAndStartsWithoutTheLog) {
    const std::string path = dir.file("quorvante.log");
    GetParam().prepare(dir, path);
    // The same inode and size afterwards show that the entry at the name was neither replaced nor
    // truncated.
    const struct stat before = dir.entry("quorvante.log");
    ASSERT_TRUE(modMain::Main(startup("-debug")));
    EXPECT_TRUE(mainShown);
    EXPECT_FALSE(debugMode());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, GetParam().title);
    EXPECT_EQ(fakes.messages.shown[0].text, std::string(GetParam().cause) + "\r\n" + path + GetParam().more);
    const struct stat after = dir.entry("quorvante.log");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    // The untouched target shows that nothing was written through a link at the name.
    EXPECT_EQ(dir.read("target.txt"), "planted");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugLogRefusal,
    ::testing::Values(
        LogRefusal{"PlantedLink",
                   [](const test::TempFolder& dir, const std::string& path) {
                       // The log's name becomes a symbolic link to target.txt, which Main must
                       // refuse with error 75 instead of following it.
                       ASSERT_EQ(::symlink(dir.write("target.txt", "planted").c_str(), path.c_str()), 0);
                   },
                   "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier"},
        LogRefusal{"ReadOnlyLog",
                   [](const test::TempFolder& dir, const std::string& path) {
                       dir.write("target.txt", "planted");
                       dir.write("quorvante.log", "kept");
                       ::chmod(path.c_str(), 0444);
                   },
                   "Quorvante Erreur système N° 70", "Permission refusée",
                   "\r\nCe fichier est en lecture seule. Donnez-vous le droit d'écrire dans ce fichier (dans ses "
                   "propriétés), puis réessayez."},
        LogRefusal{"Folder",
                   [](const test::TempFolder& dir, const std::string& path) {
                       dir.write("target.txt", "planted");
                       ::mkdir(path.c_str(), 0755);
                   },
                   "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier"},
        LogRefusal{"NamedPipe",
                   [](const test::TempFolder& dir, const std::string& path) {
                       dir.write("target.txt", "planted");
                       ::mkfifo(path.c_str(), 0644);
                   },
                   "Quorvante Erreur système N° 75", "Erreur d'accès au chemin/fichier"}),
    [](const auto& info) { return std::string(info.param.name); });

// An old log with another hard link: the other name keeps its content.
TEST_F(StartupTest, AHardLinkedLogIsNotEmptiedUnderItsOtherName) {
    // Both names share one inode. The old content surviving under tirages.dbl, while quorvante.log
    // starts with the header, shows the log was written as a new file at its name rather than
    // emptied in place.
    const std::string other = dir.write("tirages.dbl", "the user's draws");
    ASSERT_EQ(::link(other.c_str(), dir.file("quorvante.log").c_str()), 0);
    ASSERT_TRUE(modMain::Main(startup("-debug")));
    debugLog().close();
    EXPECT_EQ(dir.read("tirages.dbl"), "the user's draws");
    // rfind with a start position of 0 tests only whether the content begins with the header.
    EXPECT_EQ(dir.read("quorvante.log").rfind("Fichier g\xE9n\xE9r\xE9 par", 0), 0u);
}

// A write that fails (here the file-size limit) closes the log and says why once; the
// later lines are dropped without a word.
TEST_F(StartupTest, AFailedLogWriteClosesTheLogAndSaysWhyOnce) {
    // The file-size limit applies to the whole process, so it is set in a child. If the write
    // raised an unhandled SIGXFSZ, the child would die, and the code checked below would be
    // negative.
    const int code = test::exitCodeOf([&] {
        test::limitFileSize(100);
        DebugLog log;
        bool ok = log.open(dir.file("quorvante.log"));
        for (int i = 0; i < 10; ++i) log.write("modMain.Main: une ligne de trente caractères");
        ok = ok && !log.isOn() && fakes.messages.shown.size() == 1 &&
             fakes.messages.shown[0].text == "Disque plein\r\n" + dir.file("quorvante.log");
        return ok ? 0 : 1;
    });
    ASSERT_GE(code, 0) << "no child, or killed by signal " << -code;
    EXPECT_EQ(code, 0);
    // Nothing is written past the 100-byte limit.
    EXPECT_LE(dir.read("quorvante.log").size(), 100u);
}

}  // namespace
}  // namespace qv
