#include "games/modGame.h"

#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "games/workTables.h"
#include "support/Child.h"
#include "gamesFixture.h"

#include <algorithm>
#include <bit>
#include <map>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

using test::GamesFixture;
using namespace modGame;

class ModGameTest : public GamesFixture {
protected:
    ModGameTest() { initGames(); }

    // Stores a user definition file and its key, as an earlier run would have.
    void storeUserDef(bool fixedList, int k, const std::string& label) {
        gameDef def = makeDef(label, fixedList ? 2 : 0, {"01 / 02 / 03 / 04 / 05 / 06"});
        def.saveAs(fixedList, static_cast<std::int16_t>(k));
    }

    // Stores a definition labelled `label` in the named file under key jeu<k>, as a
    // hand-edited settings file may list it.
    void storeUnder(bool fixedList, int k, const std::string& file, const std::string& label) {
        storeFile(fixedList, file, label);
        settingsFile().writeString(definitionSection(fixedList), definitionKey(k), file);
    }

    // Stores a definition labelled `label` in the named file, with no key.
    void storeFile(bool fixedList, const std::string& file, const std::string& label) {
        gameDef def = makeDef(label, fixedList ? 2 : 0, {"01 / 02 / 03 / 04 / 05 / 06"});
        def.setFileName(file);
        ASSERT_TRUE(def.save(-1, -1));
    }

    // The values of the section's keys jeu0, jeu1, ... up to the first missing one.
    std::vector<std::string> keys(bool fixedList) const {
        std::vector<std::string> values;
        for (int k = 0; setting(definitionSection(fixedList), definitionKey(k)) != "rien"; ++k)
            values.push_back(setting(definitionSection(fixedList), definitionKey(k)));
        return values;
    }

    // Every entry of the program's folder but the settings file and its save lock, with its bytes.
    std::map<std::string, std::string> folderContent() const {
        std::map<std::string, std::string> content;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "quorvante.ini" && name != "quorvante.ini.lock" && !entry.is_directory())
                content[name] = folder.read(name);
        }
        return content;
    }

    // How a start may find the settings it cannot read.
    enum class Unreadable { TooLarge, Missing, LinkToNothing };

    // A start that cannot read the settings (the file grown past the reader's bound,
    // gone, or its name a link to a share not mounted yet), then one that can (the
    // file back, the share mounted). The first must move and delete nothing and say
    // that a removal waits.
    void startUnreadableThenReadable(Unreadable how = Unreadable::TooLarge) {
        const auto before = folderContent();
        const std::string ini = settingsFile().path(), kept = folder.file("kept.ini");
        ASSERT_EQ(::rename(ini.c_str(), kept.c_str()), 0);
        if (how == Unreadable::TooLarge) folder.write("quorvante.ini", std::string(ProfileFile::kMaxFileBytes + 1, ';'));
        if (how == Unreadable::LinkToNothing) {
            ASSERT_EQ(::symlink("partage/quorvante.ini", ini.c_str()), 0);
        }
        fakes.messages.shown.clear();
        initGames();
        loadGameDefs();
        auto now = folderContent();
        now.erase("kept.ini");
        EXPECT_EQ(now, before);
        EXPECT_TRUE(std::any_of(fakes.messages.shown.begin(), fakes.messages.shown.end(), [](const auto& m) {
            return m.text.find("Une suppression de jeu créé a été interrompue") != std::string::npos;
        }));
        if (how == Unreadable::LinkToNothing) {
            ASSERT_EQ(::mkdir(folder.file("partage").c_str(), 0755), 0);
            ASSERT_EQ(::rename(kept.c_str(), folder.file("partage/quorvante.ini").c_str()), 0);
        } else {
            ASSERT_EQ(::rename(kept.c_str(), ini.c_str()), 0);
        }
        fakes.messages.shown.clear();
        initGames();
        loadGameDefs();
    }

    // Whether the start hid no system: every key of the reduced systems names a file
    // that is there, and every file of the program's pattern has its key.
    void expectNothingHidden() const {
        std::set<std::string> files, keyed;
        for (const auto& [name, bytes] : folderContent())
            if (isOwnDefinitionName(name)) files.insert(name);
        for (const std::string& key : keys(false)) keyed.insert(key);
        EXPECT_EQ(files, keyed);
        for (const auto& [name, bytes] : folderContent()) EXPECT_EQ(name.find(".~move"), std::string::npos) << name;
    }

    std::vector<std::string> userLabels(const gameDefList& list) const {
        std::vector<std::string> labels;
        for (int j = list.nBuiltin() + 1; j <= list.count(); ++j) labels.push_back(list(j).label());
        return labels;
    }
};

TEST_F(ModGameTest, StartUpBuildsTheBuiltInDefinitions) {
    loadGameDefs();
    ASSERT_EQ(nReducedGames(), 9);
    ASSERT_EQ(nFixedGames(), 1);
    EXPECT_EQ(composedGameTab(), 0);
    EXPECT_EQ(reducedGames()(1).label(), "5 numéros gagnants si 6 sur 10 en 18 grilles");
    EXPECT_EQ(reducedGames()(9).label(), "3 numéros gagnants garantis en 168 grilles");
    EXPECT_EQ(fixedGames()(1).label(), "2 fixes et 5 numéros gagnants si 6 sur 10 en 14 grilles");
    const std::vector<int> counts = {18, 20, 42, 6, 18, 91, 32, 90, 168};
    for (int i = 1; i <= 9; ++i) {
        const gameDef& def = reducedGames()(i);
        EXPECT_EQ(def.nComb(), counts[static_cast<std::size_t>(i) - 1]) << i;
        EXPECT_EQ(def.nFixed(), 0);
        EXPECT_EQ(def.file(), nullptr);
        for (const auto& g : def.grids()) {
            EXPECT_GE(g.num(1), 1) << i;
            for (int p = 2; p <= 6; ++p) EXPECT_LT(g.num(p - 1), g.num(p)) << i;
            EXPECT_LE(g.num(6), def.nSelect()) << i;
        }
    }
    EXPECT_EQ(reducedGames()(4).gameComb(3)->numbers(), (std::array<std::int16_t, 6>{1, 13, 14, 15, 16, 17}));
    const gameDef& fixed = fixedGames()(1);
    EXPECT_EQ(fixed.nComb(), 14);
    EXPECT_EQ(fixed.nFixed(), 2);
    for (const auto& g : fixed.grids()) EXPECT_TRUE(g.num(1) == 1 && g.num(2) == 2);
}

TEST_F(ModGameTest, StartUpBuildsTheWorkTables) {
    EXPECT_EQ(posSubsetCount(0, 6), 1);
    EXPECT_EQ(posSubsets(0, 6, 1)->numbers(), (std::array<std::int16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(posSubsetCount(5, 1), 1);
    EXPECT_EQ(posSubsets(5, 1, 1)->numbers(), (std::array<std::int16_t, 6>{6, 0, 0, 0, 0, 0}));
    for (auto [p, q] : {std::pair{5, 2}, {5, 6}, {4, 3}}) {
        EXPECT_EQ(posSubsetCount(p, q), 0);
        EXPECT_FALSE(posSubsets(p, q, 1).has_value());
    }
    std::string row0;
    int grids = 0;
    for (int p = 0; p <= 5; ++p)
        for (int q = 1; q <= 6; ++q) {
            if (p == 0) row0 += std::to_string(posSubsetCount(p, q)) + ' ';
            for (int s = 1; s <= posSubsetCount(p, q); ++s, ++grids)
                for (int u = 1; u <= 6; ++u) {
                    const auto v = posSubsets(p, q, s)->num(u);
                    if (u <= q) EXPECT_TRUE(v > p && (u == 1 || v > posSubsets(p, q, s)->num(u - 1)));
                    else EXPECT_EQ(v, 0);
                }
        }
    EXPECT_EQ(row0, "6 15 20 15 6 1 ");
    EXPECT_EQ(grids, 120);
    std::string pairs22;
    for (int s = 1; s <= 6; ++s)
        pairs22 += std::to_string(posSubsets(2, 2, s)->num(1)) + std::to_string(posSubsets(2, 2, s)->num(2)) + ' ';
    EXPECT_EQ(pairs22, "34 35 36 45 46 56 ");

    const auto& t = tripletList();
    ASSERT_EQ(t.size(), 18425u);
    auto triplet = [&](int k) { return std::array<int, 4>{t[k].num1, t[k].num2, t[k].num3, t[k].flag}; };
    EXPECT_EQ(triplet(1), (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(triplet(47), (std::array<int, 4>{1, 2, 49, 0}));
    EXPECT_EQ(triplet(48), (std::array<int, 4>{1, 3, 4, 0}));
    EXPECT_EQ(triplet(1129), (std::array<int, 4>{2, 3, 4, 0}));
    EXPECT_EQ(triplet(18424), (std::array<int, 4>{47, 48, 49, 0}));
    const auto& pairs = pairList();
    ASSERT_EQ(pairs.size(), 1177u);
    EXPECT_EQ(pairs[48].first * 100 + pairs[48].second, 149);
    EXPECT_EQ(pairs[49].first * 100 + pairs[49].second, 203);
    EXPECT_EQ(pairs[1176].first * 100 + pairs[1176].second, 4849);
}

TEST_F(ModGameTest, StartUpListsTheUserDefinitionsOfEveryKey) {
    storeUserDef(false, 0, "r0");
    storeUserDef(false, 1, "r1");
    storeUserDef(true, 0, "f0");
    settingsFile().writeString("jeux reduits", "jeu1", " rgame-1.gam ");
    settingsFile().writeString("jeux reduits", "jeu2", "rien");  // the end, as every missing key reads
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"r0", "r1"}));
    EXPECT_EQ(reducedGames()(11).file()->name(), "rgame-1.gam");
    EXPECT_EQ(userLabels(fixedGames()), std::vector<std::string>{"f0"});
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(ModGameTest, AMissingFileStaysListedEmpty) {
    settingsFile().writeString("jeux reduits", "jeu0", "rgame-0.gam");
    loadGameDefs();
    ASSERT_EQ(nReducedGames(), 10);
    EXPECT_EQ(reducedGames()(10).label(), "");
    EXPECT_EQ(reducedGames()(10).nComb(), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    // Said to be missing, with its name, not to be of an unknown format.
    EXPECT_EQ(fakes.messages.shown[0].text, "Fichier introuvable\r\n" + folder.file("rgame-0.gam"));
}

// A key naming a file outside the program's folder is not followed and is said; the
// definitions of the later keys are listed.
TEST_F(ModGameTest, AKeyOutsideTheFolderIsSkippedWithAMessage) {
    for (const std::string bad : {"../rgame-0.gam", "/etc/passwd", "sub/x.gam", ""}) {
        initGames();
        storeUserDef(false, 0, "r0");
        storeUserDef(false, 2, "r2");
        settingsFile().writeString("jeux reduits", "jeu1", bad);
        fakes.messages.shown.clear();
        loadGameDefs();
        EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"r0", "r2"})) << bad;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << bad;
        EXPECT_NE(fakes.messages.shown[0].text.find("jeu1"), std::string::npos);
    }
}

TEST_F(ModGameTest, AddingAppendsANamedDefinitionThatSharesTheGrids) {
    gameDef computed;
    computed.compute(0, 3, 8);
    fakes.messages.inputs = {std::string("Mon jeu")};
    const int reducedUsers = nReducedGames() - nBuiltinReducedGames, fixedUsers = nFixedGames() - nBuiltinFixedGames;
    ASSERT_TRUE(addGameDef(computed, reducedGames()));
    ASSERT_EQ(nReducedGames(), 10);
    gameDef& added = reducedGames()(10);
    added.save(static_cast<std::int16_t>(reducedUsers), static_cast<std::int16_t>(fixedUsers));
    EXPECT_EQ(added.label(), "Mon jeu");
    EXPECT_EQ(added.grids(), computed.grids());
    EXPECT_EQ(std::vector<int>({added.nFixed(), added.nWin(), added.nCond(), added.nSelect()}),
              std::vector<int>({0, 3, 3, 8}));
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
    EXPECT_TRUE(files::exists(folder.file("rgame-0.gam")));
    EXPECT_EQ(fakes.messages.prompts, std::vector<std::string>{"Donnez le nom du jeu"});

    gameDef withFixed;
    withFixed.compute(2, 5, 10);
    ASSERT_TRUE(addGameDef(withFixed, fixedGames()));  // the name box cancelled
    fixedGames()(2).save(1, 0);
    EXPECT_EQ(fixedGames()(2).label(), "");
    EXPECT_EQ(setting("jeux a positions fixes", "jeu0"), "fgame-0.gam");
}

// A name the definition's file cannot keep as given (characters outside its code page,
// more than its 126 characters) is refused when it is given, the box naming those
// characters and the length, and asked for again, offered as the file can keep it (no
// spaces left where characters were taken out, those typed kept): the name the list
// shows, at its creation as after a rename, is the one the next start reads back from
// the file.
TEST_F(ModGameTest, ANameIsShownAsTheFileKeepsIt) {
    const std::string long300 = [] {
        std::string text;
        for (int i = 0; i < 30; ++i) text += "Système ";
        return text + std::string(60, 'x');
    }();
    struct Case {
        const char* what;
        std::string given;
        std::vector<std::string> said;        // parts of the refusal's box; no box when empty
        std::optional<std::string> then;      // the user's answer to the name offered again
        std::string offered;                  // that name
        std::string shown;
    };
    // Each refused character within « » with its code.
    const std::string kNamed = "« 名 » (U+540D), « 前 » (U+524D)";
    const Case cases[] = {
        {"in the code page", "É€ñ œ «»", {}, std::nullopt, "", "É€ñ œ «»"},
        {"126 characters", cp1252::leftChars(long300, 126), {}, std::nullopt, "", cp1252::leftChars(long300, 126)},
        {"outside the code page", "É€ñ 名前", {"ne peuvent pas y être écrits : " + kNamed + "\r\n"}, "É€ñ ", "É€ñ ",
         "É€ñ "},
        {"300 characters", long300, {"126 caractères au plus, et en a 300"}, cp1252::leftChars(long300, 126),
         cp1252::leftChars(long300, 126), cp1252::leftChars(long300, 126)},
        {"both, then corrected", "名" + long300 + "前名",
         {"écrits : " + kNamed + "\r\n", "126 caractères au plus, et en a 303"}, "Mon jeu",
         cp1252::leftChars(long300, 126), "Mon jeu"},
        {"outside, then cancelled", "名前", {"écrits : " + kNamed}, std::nullopt, "", ""},
        // No run of spaces, nor a space at the start, where characters were taken out.
        {"outside between words", "名 Mon  jeu 前 à 名 moi", {"écrits : " + kNamed + "\r\n"}, "Mon  jeu à moi",
         "Mon  jeu à moi", "Mon  jeu à moi"},
        // An accent typed on its own after its letter is drawn with it: refused with it,
        // as one character; one character is said as one.
        {"a letter and its accent", "Jeu ő\u0301 Ω",
         {"- ces caractères ne peuvent pas y être écrits : « ő\u0301 » (U+0151 U+0301), « Ω » (U+03A9)\r\n"},
         std::nullopt, "Jeu ", ""},
        {"one character", "Jeu q\u0303",
         {"- ce caractère ne peut pas y être écrit : « q\u0303 » (U+0071 U+0303)\r\n"}, std::nullopt, "Jeu ", ""},
        // A character that draws nothing, or faintly, is named by its code too, and said
        // invisible where it draws nothing.
        {"a zero-width space", "Jeu\u200B",
         {"- ce caractère ne peut pas y être écrit : « \u200B » (U+200B, invisible)\r\n"}, std::nullopt, "Jeu", ""},
        {"a snowman", "Jeu ☃", {"- ce caractère ne peut pas y être écrit : « ☃ » (U+2603)\r\n"}, std::nullopt,
         "Jeu ", ""},
    };
    for (const bool renamed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (renamed ? ", renamed" : ", created"));
            folderMadeAnew();
            initGames();
            for (auto* record : {&fakes.messages.prompts, &fakes.messages.offered}) record->clear();
            fakes.messages.shown.clear();
            fakes.messages.inputs = {c.given, c.then};
            if (renamed) {
                storeUserDef(false, 0, "");
                loadGameDefs();
                reducedGames()(10).rename();
            } else {
                gameDef computed = makeDef("", 0, {"01 / 02 / 03 / 04 / 05 / 07"});
                ASSERT_TRUE(addGameDef(computed, reducedGames()));
                ASSERT_TRUE(saveAddedGameDef(reducedGames()));
            }
            ASSERT_EQ(fakes.messages.shown.size(), c.said.empty() ? 0u : 1u);
            if (!c.said.empty()) {
                for (const std::string& part : c.said)
                    EXPECT_NE(fakes.messages.shown[0].text.find(part), std::string::npos)
                        << fakes.messages.shown[0].text;
                ASSERT_EQ(fakes.messages.offered.size(), 2u);
                EXPECT_EQ(fakes.messages.offered[1], c.offered);
            }
            EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{c.shown});
            initGames();
            loadGameDefs();
            EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{c.shown});
        }
    }
}

// A new definition takes the file of its index unless another key names that file
// (keys out of file order); it then takes the first name no key and no file has.
TEST_F(ModGameTest, AddingNeverTakesAFileAnotherKeyNames) {
    storeUnder(false, 0, "rgame-1.gam", "a");
    folder.write("rgame-0.gam", "autre");
    loadGameDefs();
    gameDef computed = makeDef("", 0, {"01 / 02 / 03 / 04 / 05 / 07"});
    fakes.messages.inputs = {std::string("b")};
    ASSERT_TRUE(addGameDef(computed, reducedGames()));
    ASSERT_TRUE(reducedGames()(11).save(1, 0));
    EXPECT_EQ(keys(false), (std::vector<std::string>{"rgame-1.gam", "rgame-2.gam"}));
    EXPECT_EQ(folder.read("rgame-0.gam"), "autre");
    initGames();
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ModGameTest, RemovingRenumbersTheLaterDefinitions) {
    for (int k = 0; k < 3; ++k) storeUserDef(false, k, "r" + std::to_string(k));
    storeUserDef(true, 0, "f0");
    loadGameDefs();
    ASSERT_EQ(nReducedGames(), 12);
    removeGameDef(10, reducedGames());
    EXPECT_EQ(nReducedGames(), 11);
    EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
    EXPECT_EQ(setting("jeux reduits", "jeu1"), "rgame-1.gam");
    EXPECT_EQ(setting("jeux reduits", "jeu2"), "rien");
    EXPECT_FALSE(files::exists(folder.file("rgame-2.gam")));
    gameDef reread;
    reread.setFile(std::make_shared<xFile>());
    reread.file()->setName("rgame-0.gam");
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.label(), "r1");

    removeGameDef(11, reducedGames());  // the last one: nothing saved again
    EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{"r1"});
    EXPECT_EQ(setting("jeux reduits", "jeu1"), "rien");
    EXPECT_FALSE(files::exists(folder.file("rgame-1.gam")));
    EXPECT_EQ(setting("jeux a positions fixes", "jeu0"), "fgame-0.gam");
    removeGameDef(1, reducedGames());  // built in: refused
    EXPECT_EQ(nReducedGames(), 10);
}

// An entry of the fixed-number list whose file failed to load (nFixed 0) is removed
// from its own section and files; the reduced systems' keys and files stay.
TEST_F(ModGameTest, RemovalStaysInTheListBeingEdited) {
    storeUserDef(false, 0, "r0");
    settingsFile().writeString("jeux a positions fixes", "jeu0", "fgame-0.gam");  // file missing
    storeUserDef(true, 1, "f1");
    loadGameDefs();
    ASSERT_EQ(nFixedGames(), 3);
    ASSERT_EQ(fixedGames()(2).nFixed(), 0);
    removeGameDef(2, fixedGames());
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
    EXPECT_TRUE(files::exists(folder.file("rgame-0.gam")));
    EXPECT_EQ(setting("jeux a positions fixes", "jeu0"), "fgame-0.gam");
    EXPECT_EQ(setting("jeux a positions fixes", "jeu1"), "rien");
    EXPECT_EQ(userLabels(fixedGames()), std::vector<std::string>{"f1"});
}

// A key naming anything but a definition file of the program's folder (the draw
// database, the settings, a payout table, another key's file) is refused at start-up,
// and no later removal touches that file.
TEST_F(ModGameTest, AKeyNamingAnotherFileIsRefusedAndNeverDeleted) {
    for (const std::string other : {"tirages.dbl", "quorvante.ini", "defrapp.rap", "notes.txt", "rgame-0.gam"}) {
        initGames();
        storeUserDef(false, 0, "r0");
        // The settings file and the first definition's file are there already.
        const bool ours = other == "quorvante.ini" || other == "rgame-0.gam";
        if (!ours) folder.write(other, "garde");
        const std::string before = folder.read(other);
        settingsFile().writeString("jeux reduits", "jeu1", other);
        fakes.messages.shown.clear();
        loadGameDefs();
        EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{"r0"}) << other;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << other;
        EXPECT_NE(fakes.messages.shown[0].text.find(other), std::string::npos) << fakes.messages.shown[0].text;

        removeGameDef(10, reducedGames());
        if (!ours) {
            EXPECT_EQ(folder.read(other), before) << other;
        }
        EXPECT_TRUE(other == "rgame-0.gam" || files::exists(folder.file(other))) << other;
    }
}

// A definition whose file was refused at start-up keeps its bytes: a removal before it
// renames its file to its new index, its own removal keeps the file aside. Only the
// removed definition's own file goes; a stray file of the pattern stays.
TEST_F(ModGameTest, ARefusedDefinitionFileIsNeverErased) {
    for (int k = 0; k < 3; ++k) storeUserDef(false, k, "r" + std::to_string(k));
    const std::string damaged = folder.read("rgame-1.gam").substr(0, 200);
    folder.write("rgame-1.gam", damaged);
    folder.write("rgame-7.gam", "autre");
    loadGameDefs();
    ASSERT_EQ(nReducedGames(), 12);
    ASSERT_TRUE(reducedGames()(11).refused());

    removeGameDef(10, reducedGames());
    EXPECT_EQ(folder.read("rgame-0.gam"), damaged);
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
    EXPECT_EQ(setting("jeux reduits", "jeu1"), "rgame-1.gam");
    EXPECT_EQ(setting("jeux reduits", "jeu2"), "rien");
    EXPECT_FALSE(files::exists(folder.file("rgame-2.gam")));
    EXPECT_EQ(folder.read("rgame-7.gam"), "autre");
    gameDef reread;
    reread.setFile(std::make_shared<xFile>());
    reread.file()->setName("rgame-1.gam");
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.label(), "r2");

    removeGameDef(10, reducedGames());  // the refused one itself
    EXPECT_EQ(folder.read("rgame-0.gam.bak"), damaged);
    EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{"r2"});
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
    EXPECT_EQ(setting("jeux reduits", "jeu1"), "rien");

    // Renaming the label of a refused definition writes a new file; the old one is kept aside.
    folder.write("rgame-3.gam", damaged);
    settingsFile().writeString("jeux reduits", "jeu1", "rgame-3.gam");
    initGames();
    loadGameDefs();
    ASSERT_TRUE(reducedGames()(11).refused());
    fakes.messages.inputs = {std::string("nouveau")};
    reducedGames()(11).rename();
    EXPECT_EQ(folder.read("rgame-3.gam.bak"), damaged);
}

// A definition listed under a name of the user's own is removed from the list and the
// settings, but its file is not the program's to delete.
TEST_F(ModGameTest, ADefinitionUnderAnotherNameKeepsItsFile) {
    storeUserDef(false, 0, "r0");
    ASSERT_TRUE(files::rename(folder.file("rgame-0.gam"), folder.file("mon-jeu.gam")));
    settingsFile().writeString("jeux reduits", "jeu0", "mon-jeu.gam");
    loadGameDefs();
    ASSERT_EQ(userLabels(reducedGames()), std::vector<std::string>{"r0"});
    removeGameDef(10, reducedGames());
    EXPECT_TRUE(files::exists(folder.file("mon-jeu.gam")));
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rien");
}

// A removal renumbers the definitions after the removed one: each takes the file of
// its new index when no other definition keeps that name and nothing else is in its
// place, keeps its own name otherwise; no file a key names is written over or deleted,
// whatever the order of the keys.
struct RemovalCase {
    const char* what;
    std::vector<std::string> reduced;  // "file:label" for jeu0, jeu1, ...; label "-": no file
    std::vector<std::string> fixed;
    std::vector<std::string> strays;  // files of the pattern that no key names
    int removed;                      // the user index of the reduced system removed
    std::vector<std::string> keysAfter;
    std::vector<std::string> labelsAfter;  // what the next start loads from them
};

const RemovalCase kRemovals[] = {
    {"keys in file order", {"rgame-0.gam:a", "rgame-1.gam:b", "rgame-2.gam:c"}, {}, {}, 0,
     {"rgame-0.gam", "rgame-1.gam"}, {"b", "c"}},
    {"keys swapped after the removed one", {"rgame-2.gam:a", "rgame-1.gam:b", "rgame-0.gam:c"}, {}, {}, 0,
     {"rgame-0.gam", "rgame-1.gam"}, {"b", "c"}},
    {"a removal in the middle", {"rgame-0.gam:a", "rgame-2.gam:b", "rgame-1.gam:c", "rgame-3.gam:d"}, {}, {}, 1,
     {"rgame-0.gam", "rgame-1.gam", "rgame-2.gam"}, {"a", "c", "d"}},
    {"an earlier key keeps the new index's file", {"rgame-1.gam:a", "rgame-0.gam:b", "rgame-2.gam:c"}, {}, {}, 1,
     {"rgame-1.gam", "rgame-2.gam"}, {"a", "c"}},
    {"the other list keeps the new index's file", {"rgame-5.gam:a", "rgame-1.gam:b"}, {"rgame-0.gam:f"}, {}, 0,
     {"rgame-1.gam"}, {"b"}},
    {"a stray file has the new index's name", {"rgame-3.gam:a", "rgame-1.gam:b"}, {}, {"rgame-0.gam"}, 0,
     {"rgame-1.gam"}, {"b"}},
    {"a name of the user's own", {"rgame-0.gam:a", "mon-jeu.gam:b"}, {}, {}, 0, {"mon-jeu.gam"}, {"b"}},
    {"a missing file", {"rgame-0.gam:a", "rgame-1.gam:-", "rgame-2.gam:c"}, {}, {}, 0,
     {"rgame-0.gam", "rgame-1.gam"}, {"", "c"}},
};

class Removal : public ModGameTest, public ::testing::WithParamInterface<RemovalCase> {
protected:
    // Stores the case's definitions and strays and starts as the program does.
    void storeAndStart(const RemovalCase& c) {
        for (const bool fixedList : {false, true}) {
            const auto& entries = fixedList ? c.fixed : c.reduced;
            for (std::size_t k = 0; k < entries.size(); ++k) {
                const auto colon = entries[k].find(':');
                const std::string file = entries[k].substr(0, colon), label = entries[k].substr(colon + 1);
                if (label == "-") settingsFile().writeString(definitionSection(fixedList), definitionKey(static_cast<int>(k)), file);
                else storeUnder(fixedList, static_cast<int>(k), file, label);
            }
        }
        for (const auto& stray : c.strays) folder.write(stray, "autre");
        initGames();
        loadGameDefs();
        fakes.messages.shown.clear();
    }
};

TEST_P(Removal, NoFileAKeyNamesIsLost) {
    const RemovalCase& c = GetParam();
    storeAndStart(c);
    const std::vector<std::string> fixedBefore = userLabels(fixedGames());
    ASSERT_TRUE(removeGameDef(nBuiltinReducedGames + 1 + c.removed, reducedGames()));
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
    EXPECT_EQ(keys(false), c.keysAfter);
    std::vector<std::string> inMemory;
    for (int j = nBuiltinReducedGames + 1; j <= nReducedGames(); ++j) inMemory.push_back(reducedGames()(j).file()->name());
    EXPECT_EQ(inMemory, c.keysAfter);

    // The folder holds the files the keys name (but a missing one), the strays and
    // nothing else: no file left under an old or a temporary name.
    std::set<std::string> expected(c.strays.begin(), c.strays.end()), found;
    for (std::size_t k = 0; k < c.keysAfter.size(); ++k)
        if (!c.labelsAfter[k].empty()) expected.insert(c.keysAfter[k]);
    for (const auto& entry : c.fixed) expected.insert(entry.substr(0, entry.find(':')));
    for (const auto& [name, bytes] : folderContent()) found.insert(name);
    EXPECT_EQ(found, expected);
    for (const auto& stray : c.strays) EXPECT_EQ(folder.read(stray), "autre");

    initGames();
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), c.labelsAfter);
    EXPECT_EQ(userLabels(fixedGames()), fixedBefore);
}

INSTANTIATE_TEST_SUITE_P(KeysInAndOutOfFileOrder, Removal, ::testing::ValuesIn(kRemovals), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A removal whose settings cannot be written changes nothing: the files stay where
// they are with their bytes, the keys and the list as they were, and one box says why.
TEST_F(ModGameTest, ARemovalWhoseSettingsCannotBeWrittenChangesNothing) {
    const std::string ini = settingsFile().path();
    struct Refusal {
        const char* what;
        std::function<void()> refuse;
        const char* text;  // the box's first line
        std::string more;  // what it says after the path
    };
    // The folder the settings' volume is mounted on: the highest folder on the way to the
    // file on the same device.
    std::string volume = files::folderOf(ini);
    for (struct stat here{}, up{}; volume != "/" && ::stat(volume.c_str(), &here) == 0 &&
                                   ::stat(files::folderOf(volume).c_str(), &up) == 0 && up.st_dev == here.st_dev;)
        volume = files::folderOf(volume);
    const Refusal refusals[] = {
        {"read-only settings file", [&] { ASSERT_EQ(::chmod(ini.c_str(), 0444), 0); }, "Permission refusée",
         "\r\nCe fichier est en lecture seule. Donnez-vous le droit d'écrire dans ce fichier (dans ses propriétés), "
         "puis réessayez."},
        {"disk full as the keys are saved",
         [&] {
             files::setWriteHook([&](files::WriteStep step, const std::string& path) {
                 return step == files::WriteStep::Write && path == ini ? ENOSPC : 0;
             });
         },
         "Disque plein",
         "\r\nIl n'y a plus de place sur le volume monté sur « " + volume +
             " ». Libérez-y de la place (supprimez ou déplacez des fichiers, videz la corbeille), puis réessayez."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ::chmod(ini.c_str(), 0644);
        folderMadeAnew();
        // The last system moves to the first one's file, through a parked name.
        storeUnder(false, 0, "rgame-1.gam", "a");
        storeUnder(false, 1, "rgame-0.gam", "b");
        storeUnder(false, 2, "rgame-2.gam", "c");
        initGames();
        loadGameDefs();
        const auto before = folderContent();
        const std::string iniBefore = folder.read("quorvante.ini");
        fakes.messages.shown.clear();
        r.refuse();
        EXPECT_FALSE(removeGameDef(10, reducedGames()));
        files::setWriteHook(nullptr);
        EXPECT_EQ(folderContent(), before);
        EXPECT_EQ(folder.read("quorvante.ini"), iniBefore);
        EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"a", "b", "c"}));
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, std::string(r.text) + "\r\n" + ini + r.more);
    }
    ::chmod(ini.c_str(), 0644);
}

// A new system whose save fails (its settings key, or its file) is taken back off the
// list at once: the list shows what the next start lists, and the folder and the
// settings are as they were.
TEST_F(ModGameTest, ANewSystemWhoseSaveFailedIsTakenBackFromTheList) {
    const std::string ini = settingsFile().path();
    const auto failAt = [](const std::string& suffix) {
        files::setWriteHook([suffix](files::WriteStep step, const std::string& path) {
            return step == files::WriteStep::Write && path.ends_with(suffix) ? ENOSPC : 0;
        });
    };
    struct Refusal {
        const char* what;
        std::function<void()> refuse;
    };
    const Refusal refusals[] = {
        {"read-only settings file", [&] { ASSERT_EQ(::chmod(ini.c_str(), 0444), 0); }},
        {"disk full as the key is saved", [&] { failAt("quorvante.ini"); }},
        {"disk full as the file is written", [&] { failAt(".gam"); }},
    };
    storeUserDef(false, 0, "a");
    loadGameDefs();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto before = folderContent();
        const std::string iniBefore = folder.read("quorvante.ini");
        fakes.messages.shown.clear();
        r.refuse();
        fakes.messages.inputs.push_back("b");
        addGameDef(makeDef("", 0, {"01 / 02 / 03 / 04 / 05 / 07"}), reducedGames());
        EXPECT_FALSE(saveAddedGameDef(reducedGames()));
        files::setWriteHook(nullptr);
        ::chmod(ini.c_str(), 0644);
        EXPECT_EQ(userLabels(reducedGames()), std::vector<std::string>{"a"});
        EXPECT_EQ(folderContent(), before);
        EXPECT_EQ(folder.read("quorvante.ini"), iniBefore);
        EXPECT_EQ(fakes.messages.shown.size(), 1u);
    }
}

// The files of the definitions that move keep what the user made of them: a read-only
// file stays read-only, a link stays a link to the same place (as every save keeps
// them). A removed definition's link goes, the file it leads to stays.
TEST_F(ModGameTest, RenumberingKeepsReadOnlyFilesAndLinks) {
    for (int k = 0; k < 4; ++k) storeUserDef(false, k, "r" + std::to_string(k));
    ASSERT_EQ(::mkdir(folder.file("volume").c_str(), 0755), 0);
    for (const char* name : {"rgame-0.gam", "rgame-3.gam"}) {
        ASSERT_EQ(::rename(folder.file(name).c_str(), folder.file(std::string("volume/") + name).c_str()), 0);
        ASSERT_EQ(::symlink((std::string("volume/") + name).c_str(), folder.file(name).c_str()), 0);
    }
    ASSERT_EQ(::chmod(folder.file("rgame-2.gam").c_str(), 0444), 0);
    const std::string linked = folder.read("volume/rgame-3.gam");
    loadGameDefs();

    ASSERT_TRUE(removeGameDef(10, reducedGames()));
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_FALSE(folder.read("volume/rgame-0.gam").empty());  // the removed one's target stays
    EXPECT_EQ(folder.entry("rgame-1.gam").st_mode & 07777, 0444u);
    EXPECT_EQ(folder.kindOf("rgame-2.gam"), S_IFLNK);
    EXPECT_EQ(std::filesystem::read_symlink(folder.file("rgame-2.gam")), "volume/rgame-3.gam");
    EXPECT_EQ(folder.read("volume/rgame-3.gam"), linked);
    EXPECT_EQ(folder.kindOf("rgame-3.gam"), 0);
    initGames();
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), (std::vector<std::string>{"r1", "r2", "r3"}));
}

// Keys with a gap, duplicates, a key naming no definition or a repeated section
// header (a hand edit, a crash): the start says every such key in one box and lists
// every definition the other keys name, whose keys then follow on from jeu0. A new
// definition then writes over no file, and a removal leaves keys that the next start
// reads without a word.
struct KeyFaultCase {
    const char* what;
    // "index=file:label" a stored definition, "index=value" a key alone; a leading "^"
    // puts the key under a second header of the section, at the end of the file.
    std::vector<std::string> reduced, fixed;
    std::vector<std::string> said;    // lines of the box
    std::vector<std::string> labels;  // the reduced systems listed
    std::vector<std::string> fixedLabels = {};
};
inline void PrintTo(const KeyFaultCase& c, std::ostream* os) { *os << c.what; }

const KeyFaultCase kKeyFaults[] = {
    {"a gap", {"0=rgame-0.gam:a", "2=rgame-2.gam:b"}, {}, {"section [jeux reduits]\u00A0: jeu1 manque"}, {"a", "b"}},
    {"gaps before and between",
     {"2=rgame-2.gam:a", "5=rgame-0.gam:b"},
     {},
     {"section [jeux reduits]\u00A0: jeu0 à jeu1 manquent", "section [jeux reduits]\u00A0: jeu3 à jeu4 manquent"},
     {"a", "b"}},
    {"a duplicate",
     {"0=rgame-0.gam:a", "1=rgame-0.gam", "2=rgame-1.gam:b"},
     {},
     {"section [jeux reduits]\u00A0: jeu1 désigne \"rgame-0.gam\", que désigne déjà la clé jeu0 de la section [jeux reduits]"},
     {"a", "b"}},
    {"a duplicate in the other section",
     {"0=rgame-0.gam:a", "1=rgame-1.gam:b"},
     {"0=rgame-1.gam", "1=fgame-1.gam:f"},
     {"section [jeux a positions fixes]\u00A0: jeu0 désigne \"rgame-1.gam\", que désigne déjà la clé jeu1 de la section "
      "[jeux reduits]"},
     {"a", "b"},
     {"f"}},
    {"no definition and rien",
     {"0=rgame-0.gam:a", "1=rien", "2=tirages.dbl", "3=rgame-3.gam:b"},
     {},
     {"section [jeux reduits]\u00A0: jeu1 manque",
      "section [jeux reduits]\u00A0: jeu2 désigne \"tirages.dbl\", qui n'est pas un fichier de définition de jeu (.gam) du "
      "répertoire du programme"},
     {"a", "b"}},
    {"a repeated header",
     {"0=rgame-0.gam:a", "1=rgame-1.gam:b", "^0=rgame-2.gam:c", "^1=rgame-0.gam", "^3=rgame-3.gam:d"},
     {"0=fgame-0.gam:f"},
     {"section [jeux reduits]\u00A0: l'en-tête [jeux reduits] est répété dans le fichier\u00A0; les jeux désignés sous ses "
      "répétitions sont chargés à la suite de ceux du premier",
      "section [jeux reduits]\u00A0: jeu1 désigne \"rgame-0.gam\", que désigne déjà la clé jeu0 de la section [jeux reduits]"},
     {"a", "b", "c", "d"},
     {"f"}},
};

class KeyFaults : public ModGameTest, public ::testing::WithParamInterface<KeyFaultCase> {};

TEST_P(KeyFaults, AreSaidOnceAndHideNoDefinition) {
    const KeyFaultCase& c = GetParam();
    std::string repeated;  // the lines under the second header
    for (const bool fixedList : {false, true})
        for (const std::string& entry : fixedList ? c.fixed : c.reduced) {
            const bool again = entry.starts_with('^');
            const auto eq = entry.find('='), colon = entry.find(':');
            const int k = std::stoi(entry.substr(again ? 1 : 0, eq));
            const std::string file = entry.substr(eq + 1, colon == std::string::npos ? colon : colon - eq - 1);
            if (colon != std::string::npos) storeFile(fixedList, file, entry.substr(colon + 1));
            if (again) repeated += definitionKey(k) + "=" + file + "\r\n";
            else settingsFile().writeString(definitionSection(fixedList), definitionKey(k), file);
        }
    if (!repeated.empty())
        folder.write("quorvante.ini", folder.read("quorvante.ini") + "[" + definitionSection(false) + "]\r\n" + repeated);
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), c.labels);
    EXPECT_EQ(userLabels(fixedGames()), c.fixedLabels);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    const std::string& box = fakes.messages.shown[0].text;
    for (const std::string& line : c.said) EXPECT_NE(box.find("\r\n- " + line), std::string::npos) << box;
    std::vector<std::string> listed;
    for (int j = nBuiltinReducedGames + 1; j <= nReducedGames(); ++j) listed.push_back(reducedGames()(j).fileName());
    EXPECT_EQ(keys(false), listed);

    // A new system takes a file no key and no file had.
    const auto before = folderContent();
    test::addUsersSystem(reducedGames(), makeDef("", 0, {"01 / 02 / 03 / 04 / 05 / 07"}), fakes.messages, "n");
    for (const auto& [name, bytes] : before) EXPECT_EQ(folder.read(name), bytes) << name;
    EXPECT_EQ(before.count(reducedGames()(nReducedGames()).fileName()), 0u);

    // The first goes; the next start lists the others without a word.
    ASSERT_TRUE(removeGameDef(nBuiltinReducedGames + 1, reducedGames()));
    fakes.messages.shown.clear();
    initGames();
    loadGameDefs();
    std::vector<std::string> remaining(c.labels.begin() + 1, c.labels.end());
    remaining.push_back("n");
    EXPECT_EQ(userLabels(reducedGames()), remaining);
    EXPECT_EQ(userLabels(fixedGames()), c.fixedLabels);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(HandEditedKeys, KeyFaults, ::testing::ValuesIn(kKeyFaults), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A removal stopped at any of its steps (each rename, removal and step of the settings
// save; the program killed there) is finished or undone at the next start: every
// remaining system is listed with its label, no box is shown, and no temporary name
// is left.
struct KilledRemovalCase {
    const char* what;
    std::vector<std::string> reduced;  // "file:label", keys jeu0, jeu1, ...
    int removed;                       // user index
};
inline void PrintTo(const KilledRemovalCase& c, std::ostream* os) { *os << c.what; }

const KilledRemovalCase kKilledRemovals[] = {
    {"keys in file order", {"rgame-0.gam:a", "rgame-1.gam:b", "rgame-2.gam:c"}, 0},
    {"keys out of file order", {"rgame-1.gam:a", "rgame-0.gam:b", "rgame-2.gam:c"}, 0},
    {"in the middle", {"rgame-0.gam:a", "rgame-1.gam:b", "rgame-2.gam:c", "rgame-3.gam:d"}, 1},
    {"the last", {"rgame-0.gam:a", "rgame-1.gam:b"}, 1},
};

class KilledRemoval : public ModGameTest, public ::testing::WithParamInterface<KilledRemovalCase> {
protected:
    // The labels of the case's systems, and those left once its system is removed.
    std::vector<std::string> labels() const {
        std::vector<std::string> labels;
        for (const auto& entry : GetParam().reduced) labels.push_back(entry.substr(entry.find(':') + 1));
        return labels;
    }
    std::vector<std::string> removedLabels() const {
        std::vector<std::string> removed = labels();
        removed.erase(removed.begin() + GetParam().removed);
        return removed;
    }

    // Stores the case's systems in a folder of their own and removes its system, the
    // program killed at its write step `killAt` (each rename, removal and step of a
    // settings save, counted from 0). Whether it was killed: false once the removal
    // has fewer steps.
    bool removeKilledAt(int killAt) {
        struct Killed {};
        const KilledRemovalCase& c = GetParam();
        folderMadeAnew();
        for (std::size_t k = 0; k < c.reduced.size(); ++k) {
            const auto colon = c.reduced[k].find(':');
            storeUnder(false, static_cast<int>(k), c.reduced[k].substr(0, colon), c.reduced[k].substr(colon + 1));
        }
        initGames();
        loadGameDefs();
        int steps = 0;
        files::setWriteHook([&](files::WriteStep, const std::string&) -> int {
            if (steps++ == killAt) throw Killed{};
            return 0;
        });
        bool killed = false;
        try {
            EXPECT_TRUE(removeGameDef(nBuiltinReducedGames + 1 + c.removed, reducedGames()));
        } catch (const Killed&) {
            killed = true;
        }
        files::setWriteHook(nullptr);
        return killed;
    }
};

TEST_P(KilledRemoval, IsFinishedOrUndoneAtTheNextStart) {
    bool finishedAfterAKill = false;
    for (int killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        const bool killed = removeKilledAt(killAt);
        fakes.messages.shown.clear();
        initGames();
        loadGameDefs();
        const auto listed = userLabels(reducedGames());
        EXPECT_TRUE(listed == labels() || listed == removedLabels()) << ::testing::PrintToString(listed);
        EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
        for (const auto& [name, bytes] : folderContent()) EXPECT_EQ(name.find(".~move"), std::string::npos) << name;
        finishedAfterAKill = finishedAfterAKill || (killed && listed == removedLabels());
        if (!killed) break;
    }
    EXPECT_TRUE(finishedAfterAKill);  // some kills came after the keys were written
}

// The same kills, then a start that cannot read the settings: the file grown past the
// reader's bound, the file gone, or its name a link to a share not mounted yet (which
// reads as no file at all). That start decides nothing and says that the removal
// waits; the next start that reads them finishes or undoes it without a word, and
// hides no system.
TEST_P(KilledRemoval, WaitsWhileTheSettingsCannotBeRead) {
    for (const Unreadable how : {Unreadable::TooLarge, Unreadable::Missing, Unreadable::LinkToNothing})
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE("unreadable as " + std::to_string(static_cast<int>(how)) + ", killed at step " +
                         std::to_string(killAt));
            const bool killed = removeKilledAt(killAt);
            if (!killed) break;
            const auto content = folderContent();
            if (std::none_of(content.begin(), content.end(),
                             [](const auto& entry) { return entry.first.find(".~move") != std::string::npos; }))
                continue;  // killed before the first file moved, or after the last
            startUnreadableThenReadable(how);
            const auto listed = userLabels(reducedGames());
            EXPECT_TRUE(listed == labels() || listed == removedLabels()) << ::testing::PrintToString(listed);
            EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
            expectNothingHidden();
        }
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, KilledRemoval, ::testing::ValuesIn(kKilledRemovals), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// A removal killed just before or just after its settings save, then a start that
// cannot read the settings (a share not mounted yet, a file grown past the reader's
// bound): nothing is decided from keys that cannot be read. That start moves and
// deletes no file and says that the removal waits; the next start that reads the
// settings finishes or undoes it, every system it lists having its file.
struct KilledThenUnreadableCase {
    const char* what;
    std::vector<std::string> labels;  // the systems, stored as rgame-0.gam, rgame-1.gam, ...
    files::WriteStep killedAt;        // a step of the settings save (Create: before it)
};
inline void PrintTo(const KilledThenUnreadableCase& c, std::ostream* os) { *os << c.what; }

const KilledThenUnreadableCase kKilledThenUnreadable[] = {
    {"the only system, killed before its settings save", {"a"}, files::WriteStep::Create},
    {"the only system, killed after its settings save", {"a"}, files::WriteStep::SyncFolder},
    {"the first of two, killed before its settings save", {"a", "b"}, files::WriteStep::Create},
    {"the first of two, killed after its settings save", {"a", "b"}, files::WriteStep::SyncFolder},
};

class KilledThenUnreadable : public ModGameTest, public ::testing::WithParamInterface<KilledThenUnreadableCase> {};

TEST_P(KilledThenUnreadable, NothingIsDecidedUntilTheSettingsCanBeRead) {
    const KilledThenUnreadableCase& c = GetParam();
    for (std::size_t k = 0; k < c.labels.size(); ++k) storeUserDef(false, static_cast<int>(k), c.labels[k]);
    loadGameDefs();
    const std::string ini = settingsFile().path();
    const int code = test::exitCodeOf([&] {
        files::setWriteHook([&](files::WriteStep step, const std::string& path) {
            if (step == c.killedAt && path == ini) ::raise(SIGKILL);
            return 0;
        });
        removeGameDef(nBuiltinReducedGames + 1, reducedGames());
        return 0;
    });
    ASSERT_EQ(code, -SIGKILL);
    startUnreadableThenReadable();
    const std::vector<std::string> removed(c.labels.begin() + 1, c.labels.end());
    const auto listed = userLabels(reducedGames());
    EXPECT_TRUE(listed == c.labels || listed == removed) << ::testing::PrintToString(listed);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
    for (const auto& [name, bytes] : folderContent()) EXPECT_EQ(name.find(".~move"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(ThenReadable, KilledThenUnreadable, ::testing::ValuesIn(kKilledThenUnreadable),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A removal killed just after its settings save, then its settings edited by hand:
// the record's lines deleted, or moved under a repeated "[jeux reduits]" header (its
// keys and header in other letters too, which name the same), or the keys put back as
// they were before the removal. The start ends the removal on the
// side the keys already name, so that every system they list has its file and none
// is hidden; where the record says the other, the start-up box says so and names the
// files. Where the keys name none of the removal's files (the last system removed, its
// record deleted), it is undone and the file listed again under a new key. The next
// start finds nothing more to say.
struct HandEditedRecordCase {
    const char* what;
    int removed;                                                             // the user index of a, b, c
    std::function<std::string(const std::vector<std::string>& lines)> edit;  // the file's new text from its lines
    std::vector<std::string> labels;  // the systems listed then
    std::vector<std::string> said;    // what the box says; no box when empty
};
inline void PrintTo(const HandEditedRecordCase& c, std::ostream* os) { *os << c.what; }

std::string joinedLines(const std::vector<std::string>& lines, bool (*keep)(const std::string&)) {
    std::string text;
    for (const std::string& line : lines)
        if (keep(line)) text += line + "\r\n";
    return text;
}
bool isRecordLine(const std::string& line) { return line.starts_with("deplace"); }
bool isOtherLine(const std::string& line) { return !isRecordLine(line); }
// The record's lines with their keys written in other letters, as a hand edit may: the
// settings file reads every name whatever its case.
std::string recordInOtherCases(const std::vector<std::string>& lines) {
    std::string text;
    int n = 0;
    for (const std::string& line : lines)
        if (isRecordLine(line)) text += (n++ % 2 == 0 ? "DEPLACE" : "Deplace") + line.substr(7) + "\r\n";
    return text;
}

const HandEditedRecordCase kHandEditedRecords[] = {
    {"the record deleted",
     0,
     [](const auto& lines) { return joinedLines(lines, isOtherLine); },
     {"b", "c"},
     {"y manque\u00A0: la suppression a été terminée d'après les clés", "rgame-1.gam.~move-r.",
      "-rgame-0.gam\u00A0: renommé rgame-0.gam"}},
    {"the record under a repeated header",
     0,
     [](const auto& lines) {
         return joinedLines(lines, isOtherLine) + "[jeux reduits]\r\n" + joinedLines(lines, isRecordLine);
     },
     {"b", "c"},
     {}},
    {"the record's keys in capitals",
     0,
     [](const auto& lines) {
         return joinedLines(lines, isOtherLine) + "[jeux reduits]\r\n" + recordInOtherCases(lines);
     },
     {"b", "c"},
     {}},
    {"the record in other cases under a header in capitals",
     0,
     [](const auto& lines) {
         return joinedLines(lines, isOtherLine) + "[JEUX REDUITS]\r\n" + recordInOtherCases(lines);
     },
     {"b", "c"},
     {}},
    {"the keys put back",
     0,
     [](const auto& lines) {
         std::string text = joinedLines(lines, [](const std::string&) { return true; });
         return text.insert(text.find("\r\n", text.find("jeu1=")) + 2, "jeu2=rgame-2.gam\r\n");
     },
     {"a", "b", "c"},
     {"la suppression a été annulée d'après les clés", "-rgame-0.gam\u00A0: renommé rgame-1.gam"}},
    {"the last system, its record deleted",
     2,
     [](const auto& lines) { return joinedLines(lines, isOtherLine); },
     {"a", "b", "c"},
     {"une clé a été ajoutée pour chacun", "\r\n- rgame-2.gam"}},
};

class HandEditedRecord : public ModGameTest, public ::testing::WithParamInterface<HandEditedRecordCase> {};

TEST_P(HandEditedRecord, TheKeysDecideAndADisagreementIsSaid) {
    const HandEditedRecordCase& c = GetParam();
    for (int k = 0; k < 3; ++k) storeUserDef(false, k, std::string(1, static_cast<char>('a' + k)));
    loadGameDefs();
    const std::string ini = settingsFile().path();
    const int code = test::exitCodeOf([&] {
        files::setWriteHook([&](files::WriteStep step, const std::string& path) {
            if (step == files::WriteStep::SyncFolder && path == ini) ::raise(SIGKILL);
            return 0;
        });
        removeGameDef(nBuiltinReducedGames + 1 + c.removed, reducedGames());
        return 0;
    });
    ASSERT_EQ(code, -SIGKILL);
    std::vector<std::string> lines;
    const std::string text = folder.read("quorvante.ini");
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), isRecordLine)) << text;
    folder.write("quorvante.ini", c.edit(lines));

    fakes.messages.shown.clear();
    initGames();
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), c.labels);
    expectNothingHidden();
    ASSERT_EQ(fakes.messages.shown.size(), c.said.empty() ? 0u : 1u);
    if (!c.said.empty()) {
        const std::string& box = fakes.messages.shown[0].text;
        EXPECT_TRUE(box.starts_with("Une suppression de jeu créé a été interrompue avant la fin.")) << box;
        for (const std::string& part : c.said) EXPECT_NE(box.find(part), std::string::npos) << box;
    }

    fakes.messages.shown.clear();
    initGames();
    loadGameDefs();
    EXPECT_EQ(userLabels(reducedGames()), c.labels);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
    std::string settings = folder.read("quorvante.ini");
    for (char& ch : settings) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(settings.find("deplace"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(AfterAKill, HandEditedRecord, ::testing::ValuesIn(kHandEditedRecords), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The temporary names of an earlier version's removal (the count of keys in place of
// a record) wait the same while the settings cannot be read, and are then finished or
// undone from the files the keys name.
TEST_F(ModGameTest, AnEarlierVersionsKilledRemovalWaitsThenIsFinishedOrUndone) {
    struct Case {
        const char* what;
        bool keysWritten;
        std::vector<std::string> labels;
    };
    const Case cases[] = {{"killed before its keys", false, {"a", "b"}}, {"killed after its keys", true, {"b"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folderMadeAnew();
        storeUserDef(false, 0, "a");
        storeUserDef(false, 1, "b");
        // The first removed: its file parked, the second's parked on its way to rgame-0.gam.
        ASSERT_EQ(::rename(folder.file("rgame-0.gam").c_str(), folder.file("rgame-0.gam.~move-r2-").c_str()), 0);
        ASSERT_EQ(::rename(folder.file("rgame-1.gam").c_str(), folder.file("rgame-1.gam.~move-r2-rgame-0.gam").c_str()), 0);
        if (c.keysWritten) settingsFile().deleteKey(definitionSection(false), definitionKey(1));
        startUnreadableThenReadable();
        EXPECT_EQ(userLabels(reducedGames()), c.labels);
        EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text;
        for (const auto& [name, bytes] : folderContent()) EXPECT_EQ(name.find(".~move"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace qv
