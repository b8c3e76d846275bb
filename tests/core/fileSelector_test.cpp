// The file dialogs' folder and the help target.
#include "core/appState.h"
#include "core/help.h"
#include "core/modFileSelector.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(FileSelector, DialogsOpenInTheFolderOfTheLastFileChosen) {
    FakeServices services;
    curFolder() = "/start";
    EXPECT_EQ(modFileSelector::openFileDialog("a|*.a", "t"), "");  // cancelled
    services.fileDialogs.answers = {"/other/folder/essai", "/third/x.txt"};
    EXPECT_EQ(modFileSelector::saveFileDialog("a|*.a", "t"), "/other/folder/essai");
    EXPECT_EQ(modFileSelector::openFileDialog("a|*.a", "t"), "/third/x.txt");
    EXPECT_EQ(services.fileDialogs.folders, (std::vector<std::string>{"/start", "/start", "/other/folder"}));
    EXPECT_EQ(curFolder(), "/third");
}

TEST(Help, TargetJoinsTheTrimmedFileAndWindow) {
    // With no window, the file name is returned untouched, spaces and all; with a window, both are
    // trimmed and joined by ">".
    EXPECT_EQ(help::target(" a.chm ", ""), " a.chm ");
    EXPECT_EQ(help::target(" a.chm ", " DefaultWindow "), "a.chm>DefaultWindow");
}

TEST(Help, TheProgramsHelpOpensItsFileInTheDefaultWindow) {
    struct Viewer final : HelpViewer {
        bool showHelp(const std::string& target, HelpCommand command, std::int32_t data) override {
            calls.push_back(target + "|" + std::to_string(static_cast<int>(command)) + "|" + std::to_string(data));
            return true;
        }
        std::vector<std::string> calls;
    } viewer;
    Services s;
    s.help = &viewer;
    ScopedServices scope(s);
    setProgramFolder("/prog");
    // The program's help opens quorvante.chm from the program folder in DefaultWindow with command
    // 0 and data 0, while Show passes its file, command 15 and its data straight on to the viewer.
    showProgramHelp();
    help().Show("a.chm", "", 42);
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"/prog/quorvante.chm>DefaultWindow|0|0", "a.chm|15|42"}));
}

}  // namespace
}  // namespace qv::test
