#pragma once
// A program folder of its own, the identity filled in and recording fakes of the
// window services, for the tests of game definitions and their lists.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/modMaths.h"
#include "games/gameDef.h"
#include "games/modGame.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace qv::test {

// Adds a system of the user's own to the list and saves it, its label answered in the
// input box the addition opens.
inline void addUsersSystem(modGame::gameDefList& list, const gameDef& def, FakeMessages& messages,
                           const std::string& label) {
    messages.inputs.push_back(label);
    modGame::addGameDef(def, list);
    ASSERT_TRUE(modGame::saveAddedGameDef(list));
}

class GamesFixture : public ::testing::Test {
protected:
    GamesFixture() {
        modMaths::initCnk();
        test::initIdentity();
        setProgramFolder(folder.path());
        curFolder() = folder.path();
    }
    ~GamesFixture() override { setProgramFolder("."); }

    // Empties the program's folder by making it anew, and starts on it as the program
    // does (which holds its folder open from its start, heldFolder.h): a case of its own.
    void folderMadeAnew() {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        setProgramFolder(folder.path());
    }

    // A small definition: label, counts and the given grids.
    static gameDef makeDef(const std::string& label, std::int16_t nFixed, std::vector<std::string> grids,
                           std::int16_t nSelect = 10, std::int16_t nWin = 5) {
        gameDef def;
        def.setLabel(label);
        def.setNFixed(nFixed);
        def.setNSelect(nSelect);
        def.setNWin(nWin);
        def.setNCond(6);
        for (const auto& g : grids) def.addStrComb(g);
        return def;
    }

    std::string setting(const std::string& section, const std::string& key) const {
        return settingsFile().getString(section, key, "rien");
    }

    TempFolder folder;
    FakeServices fakes;
};

}  // namespace qv::test
