// Every reader of a file the user picks refuses a pipe or a device at once, with its
// error box and its data as they were: opening never waits for a writer, and reading
// never runs without end.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/payout/rapport.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "statistics/pronostics.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/Identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace qv {
namespace {

struct Reader {
    const char* name;
    std::function<bool(const std::string& path)> read;  // true when the reader took the file
};

class SpecialFilesTest : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        test::initIdentity();
        setProgramFolder(folder.path());
        ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    }
    test::TempFolder folder;
    test::FakeServices fakes;
};

TEST_P(SpecialFilesTest, ArePickedAndRefusedAtOnce) {
    for (const std::string& path : {folder.file("pipe"), std::string("/dev/zero")}) {
        fakes.messages.shown.clear();
        EXPECT_FALSE(GetParam().read(path)) << path;
        EXPECT_EQ(fakes.messages.shown.size(), 1u) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, SpecialFilesTest,
    ::testing::Values(Reader{"results", [](const std::string& p) { return dbCombs().importFdjPath(p); }},
                      Reader{"payouts", [](const std::string& p) { return rapport().readFile(p); }},
                      Reader{"game", [](const std::string& p) { return game().loadFile(p); }},
                      Reader{"eliminators",
                             [](const std::string& p) {
                                 eliminators set;
                                 set.init();
                                 return set.loadFile(p);
                             }},
                      Reader{"predictions", [](const std::string& p) { return pronostics().load(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
