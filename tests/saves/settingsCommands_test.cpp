// Each command that keeps settings writes all its keys in one save of the settings
// file: one new file, one rename, whatever the number of keys.
#include "core/appState.h"
#include "core/gridConfig.h"
#include "core/platform/files.h"
#include "core/printing/modPrinter.h"
#include "statistics/graphParam.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qv::test {
namespace {

// Runs three settings commands (grid prices, graph options, printer choice) against a settings
// file in a temporary program folder, with a write hook that counts renames onto that file. Each
// case carries the command and the section text the file must hold afterwards. The test expects
// exactly one rename, the file's first line kept with that section appended, and no message shown.
// SetUp points the program folder at the temporary folder, and TearDown removes the hook, releases
// the printer and restores the folder so later tests see none of them.
struct SettingsCommand {
    const char* name;
    std::function<void(FakeServices&)> run;
    std::string section;  // what the file holds afterwards
};
// Lets gtest print a case by its name instead of by the bytes of a struct that holds a
// std::function.
inline void PrintTo(const SettingsCommand& c, std::ostream* os) { *os << c.name; }

class SettingsCommandSave : public ::testing::TestWithParam<SettingsCommand> {
protected:
    // Each command reads and writes quorvante.ini in this folder, so the file written below is the
    // one they find.
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override {
        files::setWriteHook(nullptr);
        modPrinter::releasePrinter();
        setProgramFolder(".");
    }
    TempFolder folder;
    FakeServices services;
};

TEST_P(SettingsCommandSave, WritesItsKeysInOneSave) {
    // The file starts with a comment line holding an accented letter and CRLF, so the check on the
    // file's content shows that the save keeps what was there before the new section.
    const std::string path = folder.write("quorvante.ini", "; réglages\r\n");
    int saves = 0;
    files::setWriteHook([&](files::WriteStep step, const std::string& target) {
        // Adds 1 only for a rename whose target is the settings file; every other step or target
        // adds 0, and the hook returns 0 for each step.
        saves += step == files::WriteStep::Rename && target == path;
        return 0;
    });
    GetParam().run(services);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(folder.read("quorvante.ini"), "; réglages\r\n" + GetParam().section);
    // The streamed text is built only when the check fails, so shown[0] is read only when a
    // message exists.
    EXPECT_TRUE(services.messages.shown.empty()) << services.messages.shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SettingsCommandSave,
    ::testing::Values(
        SettingsCommand{"GridPrices",
                        [](FakeServices&) {
                            gridConfig config;
                            config.setMonneyUnit("franc");
                            config.setPrice(2.5f);
                            ASSERT_TRUE(config.save());
                        },
                        "[grille]\r\nunite_monnaie=franc\r\nprix_grille=2.5\r\n"},
        SettingsCommand{"Graph",
                        [](FakeServices&) {
                            modStats::initGraphParam();
                            // Type 2 is expected back as the name Points; the grid switch keeps
                            // its default, on, because the file held no graphique section.
                            modStats::graphParam().graphType = 2;
                            modStats::graphParam().graphShowAxes = false;
                            ASSERT_TRUE(modStats::saveGraphParam());
                        },
                        "[graphique]\r\ntype=Points\r\nvisualisation_grille=on\r\nvisualisation_axes=off\r\n"},
        SettingsCommand{"Printer",
                        [](FakeServices& services) {
                            services.printers.installed = {"Laser"};
                            services.printers.defaultName = "Laser";
                            modPrinter::initPrinter();
                            services.printers.answers.push_back(PrinterChoice{0, 1.5f, -2, 1});
                            ASSERT_TRUE(modPrinter::selectPrinter());
                        },
                        "[impression]\r\nimprimante=Laser\r\noffset_X=1.5\r\noffset_Y=-2\r\nDirection=DROITE\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
