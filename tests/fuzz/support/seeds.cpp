// Writes the seed corpus of every fuzz target with the program's own save functions:
// fuzz_seeds <the tests/fuzz folder>. Each reader's seeds go to <reader>/corpus/.
#include "core/draws/dbCombs.h"
#include "core/fileHead.h"
#include "core/gridConfig.h"
#include "core/modMaths.h"
#include "core/payout/rapport.h"
#include "core/platform/cp1252.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/modGame.h"
#include "statistics/graphParam.h"
#include "statistics/pronostics.h"
#include "support/fuzzSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace qv;
namespace fs = std::filesystem;

// Set once in main from the single argument; every seed lands under outRoot/<reader>/corpus.
fs::path outRoot;

// create_directories does nothing when the folder exists, and the ofstream truncates, so running
// again replaces seeds of the same name.
void put(const std::string& reader, const std::string& name, const std::string& bytes) {
    const fs::path folder = outRoot / reader / "corpus";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Copies, byte for byte, a file that a save function just wrote into the run's folder; if that
// file cannot be opened, the stream yields nothing and the seed is empty.
void copyIn(const std::string& reader, const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    put(reader, name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Each header type from 1 to 6 gives two seeds: the binary record and the text form converted to
// code page 1252, which is the form the header target reads back.
void headers() {
    for (std::int16_t type = 1; type <= 6; ++type) {
        fileHead head;
        head.initialize(type);
        files::Bytes record;
        files::ByteWriter out(record);
        head.writeRecord(out);
        put("header", "record-" + std::to_string(type), std::string(record.begin(), record.end()));
        put("header", "text-" + std::to_string(type), cp1252::fromUtf8(head.saveBinary()));
    }
}

// Each copy takes tirages.dbl as the preceding steps left it: first as load left it, then after
// one draw, then after three, the last two sharing day 37919 as draws 1 and 2.
void draws(const test::TempFolder& dir) {
    dbCombs db;
    db.dbFile().setPath(dir.path());
    db.dbFile().setName("tirages.dbl");
    db.load();
    copyIn("draws", "empty.dbl", dir.file("tirages.dbl"));
    db.Add(28629, 1, fuzz::combOf({3, 14, 21, 30, 39, 45, 27}), true);
    copyIn("draws", "one.dbl", dir.file("tirages.dbl"));
    db.Add(37919, 1, fuzz::combOf({5, 12, 23, 34, 41, 45, 7}), true);
    db.Add(37919, 2, fuzz::combOf({1, 2, 3, 4, 5, 49, 48}), true);
    copyIn("draws", "three.dbl", dir.file("tirages.dbl"));
}

// The operator's layout: more columns than the import needs, newest draw first.
void results() {
    const std::string header =
        "NUMERO_DE_TIRAGE;1ER_OU_2EME_TIRAGE;JOUR_DE_TIRAGE;DATE_DE_TIRAGE;BOULE1;BOULE2;BOULE3;BOULE4;BOULE5;"
        "BOULE6;BOULE_COMPLEMENTAIRE;RAPPORT_DU_RANG1;";
    const char* lines[] = {"2008100;2;SA;20081025;1;2;3;4;5;49;48;215642,30;",
                           "2008099;1;SA;20081025;5;12;23;34;41;45;7;1200,10;",
                           "2008098;1;ME;20081022;5;12;23;34;41;45;7;0,0;"};
    // Same header and lines under the three line endings the import has to split on.
    for (const auto& [name, eol] : {std::pair{"crlf.txt", "\r\n"}, {"lf.txt", "\n"}, {"cr.txt", "\r"}}) {
        std::string text = header + eol;
        for (const char* line : lines) text += std::string(line) + eol;
        put("import", name, text);
    }
    put("import", "header-only.txt", header + "\r\n");
    // The draws the import's target holds with a time of day, brought again as whole days.
    put("import", "held-days.txt", header + "\r\n2006121;2;MA;20061010;8;9;10;11;12;13;14;0,0;\r\n"
                                   "1;1;VE;18991229;15;16;17;18;19;20;21;0,0;\r\n");
    // Lower-case column names in another order, without the columns the import does not need.
    put("import", "lowercase.txt", "boule1;boule2;boule3;boule4;boule5;boule6;boule_complementaire;"
                                   "date_de_tirage;1er_ou_2eme_tirage\r\n1;2;3;4;5;6;7;20240101;1\r\n");
}

void payouts(const test::TempFolder& dir) {
    rapport table;
    // The comma runs the save first, so the path is copied only after the table as constructed has
    // been written.
    copyIn("rap", "zeros.rap", (table.save(dir.file("zeros.rap")), dir.file("zeros.rap")));
    // Value 0.5·i², e.g. rank 0 gives 0 and rank 3 gives 4.5.
    for (std::int16_t i = 0; i < rapport::kRanks; ++i) table.setValue(i, 0.5f * static_cast<float>(i * i));
    table.save(dir.file("values.rap"));
    copyIn("rap", "values.rap", dir.file("values.rap"));
}

// The saves write rgame-0.gam and fgame-0.gam into the program folder that fuzz::folder() set,
// which is where copyIn looks for them.
void definitions(const test::TempFolder& dir) {
    modMaths::initCnk();
    modGame::initGames();
    modGame::reducedGames()(1).save(0, 0);
    copyIn("gam", "reduced.gam", dir.file("rgame-0.gam"));
    modGame::fixedGames()(1).save(0, 0);
    copyIn("gam", "fixed.gam", dir.file("fgame-0.gam"));
}

void games(const test::TempFolder& dir) {
    game g;
    g.saveFile(dir.file("empty.lst"));
    copyIn("lst", "empty.lst", dir.file("empty.lst"));
    g.Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
    g.saveFile(dir.file("one.lst"));
    copyIn("lst", "one.lst", dir.file("one.lst"));
    // The stored sum 185 matches every row: k + 1 + 20 + 30 + 40 + 45 + 49 − k, e.g. k = 0 gives 1
    // + 20 + 30 + 40 + 45 + 49 = 185.
    for (std::int16_t k = 0; k < 11; ++k)
        g.Add(gameComb::make({static_cast<std::int16_t>(k + 1), 20, 30, 40, 45, static_cast<std::int16_t>(49 - k)},
                             static_cast<std::int16_t>(184 + 1)));
    g.saveFile(dir.file("twelve.lst"));
    copyIn("lst", "twelve.lst", dir.file("twelve.lst"));
}

void eliminatorSets(const test::TempFolder& dir) {
    eliminators set;
    set.init();
    set.saveFile(dir.file("defaults.elm"));
    copyIn("elm", "defaults.elm", dir.file("defaults.elm"));
    // Two numbers of item 8 and the status of item 3 are changed, so listed.elm differs from
    // defaults.elm.
    set.Item(8).setEliminNbr(7, -1);
    set.Item(8).setEliminNbr(49, -1);
    set.Item(3).status = 1;
    set.saveFile(dir.file("listed.elm"));
    copyIn("elm", "listed.elm", dir.file("listed.elm"));
}

void predictions(const test::TempFolder& dir) {
    modMain::initPronos();
    pronostics& rules = curPronostics();
    rules.save(dir.file("builtin.pro"));
    copyIn("pro", "builtin.pro", dir.file("builtin.pro"));
    // curPronostics() is the program-wide set, so these edits persist after this function; set.pro
    // holds every rule with n 12, p 3, nPoint 4.
    for (pronos& r : rules) {
        r.n = 12;
        r.p = 3;
        r.nPoint = 4;
    }
    rules.save(dir.file("set.pro"));
    copyIn("pro", "set.pro", dir.file("set.pro"));
}

// Euro and 0.6 are also the defaults that the settings target expects from a refused file.
void settings(const test::TempFolder& dir) {
    curGridConfig().setMonneyUnit("euro");
    curGridConfig().setPrice(0.6f);
    curGridConfig().save();
    modStats::saveGraphParam();
    settingsFile().writeString("jeux reduits", "jeu0", "rgame-0.gam");
    settingsFile().writeString("jeux reduits", "jeu1", "rgame-1.gam");
    settingsFile().writeString("jeux a positions fixes", "jeu0", "fgame-0.gam");
    // Copied after every write, so the seed holds the grid, graph and game-list keys together.
    copyIn("ini", "quorvante.ini", dir.file("quorvante.ini"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <tests/fuzz folder>\n");
        return 2;
    }
    outRoot = argv[1];
    // fuzz::folder() sets the program folder and empties it before any save. The fakes stay alive
    // while the writers run, so any box they raise reaches a fake.
    const auto& dir = fuzz::folder();
    test::FakeServices services;
    headers();
    draws(dir);
    results();
    payouts(dir);
    definitions(dir);
    games(dir);
    eliminatorSets(dir);
    predictions(dir);
    settings(dir);
    return 0;
}
