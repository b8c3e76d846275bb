// Start-up: command line, debug log, identity, splash and the ordered steps.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/debugLog.h"
#include "core/errors.h"
#include "core/modMain.h"
#include "core/platform/oledate.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct CommandLineCase {
    const char* text;
    int limit;
    std::vector<std::string> args;
};
inline void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.text << "\" limit " << c.limit; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SplitsAtBlanksAndTabs) {
    EXPECT_EQ(modMain::getCommandLine(GetParam().text, GetParam().limit), GetParam().args);
}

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
    EXPECT_EQ(appInfo::versionText(4, 12, 105), "4.12.105");
}

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override { debugLog().close(); }

    modMain::Startup startup(const std::string& commandLine) {
        modMain::Startup s;
        s.commandLine = commandLine;
        s.programFolder = dir.path();
        for (const char* line : {"modMain.Main: Précalcul des Cnk", "modMain.Main: Initialisation des éliminateurs"})
            s.steps.push_back({line, std::string(line).find("élim") == std::string::npos, [this, line] {
                                   order.push_back(std::string(line) + (fakes.events.count > 0 ? " after events" : ""));
                               }});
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
    debugLog().close();
    const std::string expected = "Fichier g\xE9n\xE9r\xE9 par Quorvante Version 4.0.3 le " +
                                 oledate::formatDdMmYyyy(oledate::today()) +
                                 "\r\n"
                                 "modMain.Main: Pr\xE9\x63\x61lcul des Cnk\r\n"
                                 "modMain.Main: Initialisation des \xE9liminateurs\r\n"
                                 "\r\nmodMain.Main: *** Initialisations termin\xE9\x65s ***\r\n\r\n"
                                 "frmMain.Load: Chargement de la fen\xEAtre\r\n";
    EXPECT_EQ(dir.read("quorvante.log"), expected);
    EXPECT_TRUE(mainShown);
    EXPECT_EQ(curFolder(), dir.path());
    EXPECT_EQ(programFolder(), dir.path());
}

TEST_F(StartupTest, StepsRunInOrderWithEventsBeforeOrAfter) {
    ASSERT_TRUE(modMain::Main(startup("")));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "modMain.Main: Précalcul des Cnk after events");  // events before the action
    EXPECT_EQ(fakes.events.count, 2);
    EXPECT_EQ(fakes.splash.shows, 1);
    EXPECT_FALSE(fakes.splash.visible);
    EXPECT_EQ(fakes.splash.shownTexts.productName, "Quorvante");
    EXPECT_EQ(fakes.splash.shownTexts.warning, identity::kDisclaimer);
}

TEST_F(StartupTest, OnlyAnExactFirstArgumentTurnsTheLogOn) {
    for (const char* commandLine : {"", "-Debug", "debug", "-debugx", "x -debug"}) {
        ASSERT_TRUE(modMain::Main(startup(commandLine)));
        EXPECT_FALSE(debugMode()) << commandLine;
        EXPECT_EQ(dir.read("quorvante.log"), "") << commandLine;
    }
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
    EXPECT_EQ(dir.read("quorvante.log").find("extra line"), std::string::npos);
}

TEST_F(StartupTest, AFailingStepShowsTheSystemErrorAndNoMainWindow) {
    auto s = startup("-debug");
    s.steps.insert(s.steps.begin() + 1, {"modMain.Main: Etape", true, [] { raiseSystemError(kErrFileNotFound); }});
    EXPECT_FALSE(modMain::Main(s));
    EXPECT_FALSE(mainShown);
    EXPECT_FALSE(debugMode());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante Erreur système N° 53");
    EXPECT_EQ(fakes.messages.shown[0].text, "Fichier introuvable");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(order.size(), 1u);
}

}  // namespace
}  // namespace qv
