/*
 * Checks gameDef end to end through GamesFixture, which supplies makeDef, a temporary folder, the
 * recording fakes and the settings lookup. Definitions are saved as files of 128-byte records,
 * after which the tests read raw bytes back, patch single fields and load the result. A load that
 * fails must leave the definition untouched. The same definitions also drive rename, export, the
 * printout and compute. In compute, the progress fake both counts polls and cancels at a chosen
 * poll.
 */
#include "games/gameDef.h"

#include "core/errors.h"
#include "core/platform/files.h"
#include "gamesFixture.h"
#include "core/printing/modPrinter.h"
#include "support/RecordingCanvas.h"

#include <cstring>

namespace qv {
namespace {

using test::GamesFixture;

// Renders each grid as its numbers followed by its stored sum, ended by ";", for example "1 2 3 4
// 7 8 25;".
std::string grids(const gameDef& def) {
    std::string s;
    for (const auto& g : def.grids()) {
        for (auto v : g.numbers()) s += std::to_string(v) + ' ';
        s += std::to_string(g.sum) + ';';
    }
    return s;
}

// Reads a 16-bit field in native byte order; memcpy avoids an unaligned read from the string's
// buffer.
std::int16_t i16At(const std::string& bytes, std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

class GameDefTest : public GamesFixture {};

// gameComb is 1-based: index 1 returns the grid. Index 0 and one past the count each return
// nullptr and show critical error 3201 naming that index.
TEST_F(GameDefTest, GridOutsideTheListShowsError3201) {
    const gameDef def = makeDef("x", 0, {"01 / 02 / 03 / 04 / 05 / 06"});
    EXPECT_EQ(def.gameComb(1)->num(6), 6);
    for (int i : {0, 2}) {
        EXPECT_EQ(def.gameComb(i), nullptr);
        ASSERT_FALSE(fakes.messages.shown.empty());
        const auto& box = fakes.messages.shown.back();
        EXPECT_EQ(box.text, "Impossible d'accéder à l'élément numérp " + std::to_string(i) +
                                " (Get gameComb)!\r\nVeuillez contacter le support technique.");
        EXPECT_EQ(box.title, errorTitle(3201));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
    }
}

// save(0, 5) names the file and its settings key from the list chosen by nFixed: nFixed 0 gives
// rgame-0.gam under "jeux reduits", nFixed 2 gives fgame-5.gam under "jeux a positions fixes".
TEST_F(GameDefTest, SaveNamesTheFileAndKeyByTheList) {
    struct Case {
        std::int16_t nFixed;
        const char *file, *section, *key;
    };
    for (const Case& c : {Case{0, "rgame-0.gam", "jeux reduits", "jeu0"},
                          Case{2, "fgame-5.gam", "jeux a positions fixes", "jeu5"}}) {
        gameDef def = makeDef("Système à l'essai", c.nFixed, {"01 / 02 / 03 / 04 / 07 / 08", "01 / 02 / 05 / 06 / 09 / 10"});
        ASSERT_TRUE(def.save(0, 5));
        EXPECT_EQ(def.file()->name(), c.file);
        EXPECT_EQ(setting(c.section, c.key), c.file);
        const std::string bytes = folder.read(c.file);
        // Nine 128-byte records plus 14 bytes for the two grids; the grid data is checked at
        // 9*128+10 and 9*128+12.
        ASSERT_EQ(bytes.size(), 9u * 128 + 14);
        EXPECT_EQ(bytes.substr(0, 9), "Quorvante");
        EXPECT_EQ(i16At(bytes, 64), 3);                                  // file type
        // The name record starts with its two-byte length, 11, followed by the eleven characters
        // of the name.
        EXPECT_EQ(bytes.substr(128, 13), std::string("\x0b\0", 2) + c.file);
        EXPECT_EQ(bytes.substr(258, 17), "Syst\xe8me \xe0 l'essai");     // code page 1252
        EXPECT_EQ(i16At(bytes, 3 * 128), 6);                             // nCond
        EXPECT_EQ(i16At(bytes, 4 * 128), c.nFixed);
        EXPECT_EQ(i16At(bytes, 5 * 128), 10);                            // nSelect
        EXPECT_EQ(i16At(bytes, 6 * 128), 5);                             // nWin
        EXPECT_EQ(i16At(bytes, 7 * 128), 2);                             // nComb
        EXPECT_EQ(i16At(bytes, 9 * 128 + 10), 10);                       // a position
        EXPECT_EQ(i16At(bytes, 9 * 128 + 12), 33);                       // the grid's total
    }
}

// Loading the saved fgame-0.gam restores the label, all five counts and both grids with their
// sums, and sets the file's path to the folder it was found in, with no message.
TEST_F(GameDefTest, SavedDefinitionLoadsBack) {
    gameDef def = makeDef("Jeu réduit", 2, {"01 / 02 / 03 / 04 / 07 / 08", "01 / 02 / 05 / 06 / 09 / 10"});
    def.save(0, 0);
    gameDef loaded;
    loaded.setFile(std::make_shared<xFile>());
    loaded.file()->setName("fgame-0.gam");
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.label(), "Jeu réduit");
    EXPECT_EQ(std::vector<int>({loaded.nCond(), loaded.nFixed(), loaded.nSelect(), loaded.nWin(), loaded.nComb()}),
              std::vector<int>({6, 2, 10, 5, 2}));
    EXPECT_EQ(grids(loaded), "1 2 3 4 7 8 25;1 2 5 6 9 10 33;");
    EXPECT_EQ(loaded.file()->path(), folder.path());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// A text item holds at most 126 characters in its record: a longer label is cut.
TEST_F(GameDefTest, ALongLabelIsCutToItsRecord) {
    // 130 copies of "é" take 260 bytes in UTF-8. Only 126 characters survive the record, read back
    // as 2*126 bytes.
    std::string label;
    for (int i = 0; i < 130; ++i) label += "é";
    gameDef def = makeDef(label, 0, {"01 / 02 / 03 / 04 / 05 / 06"});
    def.save(0, 0);
    gameDef loaded;
    loaded.setFile(def.file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.label(), label.substr(0, 2 * 126));
}

// Saving one grid over a three-grid file rewrites only the records it needs, so the length and the
// old third grid remain. Loading reads just nComb grids, which here is one.
TEST_F(GameDefTest, SavingOverALongerFileKeepsItsLaterRecords) {
    gameDef def = makeDef("a", 0, {"01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 03 / 04 / 05 / 07", "01 / 02 / 03 / 04 / 05 / 08"});
    def.save(0, 0);
    gameDef shorter = makeDef("b", 0, {"01 / 02 / 03 / 04 / 05 / 09"});
    shorter.setFileName("rgame-0.gam");  // stored again under its name
    ASSERT_TRUE(shorter.save(-1, -1));
    const std::string bytes = folder.read("rgame-0.gam");
    ASSERT_EQ(bytes.size(), 10u * 128 + 14);
    EXPECT_EQ(i16At(bytes, 10 * 128 + 10), 8);  // the old third grid stays in place
    gameDef loaded;
    loaded.setFile(shorter.file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(grids(loaded), "1 2 3 4 5 9 24;");
}

// A file that fails the checks leaves the definition as it was and shows an error.
TEST_F(GameDefTest, LoadRefusesUnsoundFiles) {
    gameDef good = makeDef("bon", 0, {"01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 03 / 04 / 05 / 10"});
    good.save(0, 0);
    const std::string sound = folder.read("rgame-0.gam");
    // Copies the sound file and overwrites width bytes at offset at with v, so each case corrupts
    // exactly one field.
    auto patched = [&](std::size_t at, std::int32_t v, int width) {
        std::string b = sound;
        std::memcpy(b.data() + at, &v, static_cast<std::size_t>(width));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    std::string foreign = sound;
    foreign.replace(0, 9, "Autrechos");
    // Each case breaks one check. Only a wrong file type gets error 4402; a missing file, a
    // foreign header and every bad count, position, length or truncation get 4401.
    const Case cases[] = {
        {"missing file", "", 4401},
        {"foreign software", foreign, 4401},
        {"other type", patched(64, 4, 2), 4402},
        {"nSelect 60", patched(5 * 128, 60, 2), 4401},
        {"nFixed = nWin", patched(4 * 128, 5, 2), 4401},
        {"nWin 7", patched(6 * 128, 7, 2), 4401},
        {"negative nComb", patched(7 * 128, -1, 4), 4401},
        {"absurd nComb", patched(7 * 128, 2000000000, 4), 4401},
        {"position 0", patched(8 * 128 + 2, 0, 2), 4401},
        {"position above nSelect", patched(9 * 128 + 10, 11, 2), 4401},
        {"position repeated", patched(9 * 128 + 10, 5, 2), 4401},
        {"truncated body", sound.substr(0, sound.size() - 3), 4401},
        {"text longer than its record", patched(2 * 128, 300, 2), 4401},
    };
    for (const auto& c : cases) {
        folder.write("t.gam", c.bytes);
        // Every case loads into a definition with distinct label, nSelect 12 and nWin 4, so any
        // partial load would show in the checks below.
        gameDef def = makeDef("avant", 0, {"01 / 02 / 03 / 04 / 05 / 06"}, 12, 4);
        def.setFile(std::make_shared<xFile>());
        def.file()->setName("t.gam");
        fakes.messages.shown.clear();
        EXPECT_FALSE(def.load()) << c.what;
        EXPECT_EQ(def.label(), "avant") << c.what;
        EXPECT_EQ(def.nSelect(), 12) << c.what;
        EXPECT_EQ(def.nWin(), 4) << c.what;
        EXPECT_EQ(grids(def), "1 2 3 4 5 6 21;") << c.what;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(c.code)) << c.what;
    }
}

// The file keeps the name it was opened under, whatever name is recorded inside it.
TEST_F(GameDefTest, RecordedNameOutsideTheFolderIsNotUsed) {
    // Each name, including ones that climb out of the folder, use a separator, are empty, or name
    // other program files, is written into the name record of a saved file. The load must keep the
    // name it opened, and the save after it must not write outside the folder.
    for (const std::string name : {"../evil.gam", "/tmp/evil.gam", "sub/evil.gam", "..", "a\\b.gam", "",
                                   "tirages.dbl", "quorvante.ini", "rgame-1.gam"}) {
        gameDef def = makeDef("x", 0, {"01 / 02 / 03 / 04 / 05 / 06"});
        def.setFileName("rgame-0.gam");
        ASSERT_TRUE(def.save(-1, -1));
        std::string bytes = folder.read("rgame-0.gam");
        files::Bytes record;
        files::ByteWriter(record).varText(name);
        bytes.replace(128, record.size(), std::string(record.begin(), record.end()));
        folder.write("rgame-0.gam", bytes);
        gameDef loaded;
        loaded.setFile(std::make_shared<xFile>());
        loaded.file()->setName("rgame-0.gam");
        ASSERT_TRUE(loaded.load()) << name;
        EXPECT_EQ(loaded.file()->name(), "rgame-0.gam") << name;
        loaded.setLabel("y");
        ASSERT_TRUE(loaded.save(-1, -1));
        EXPECT_FALSE(files::exists(folder.path() + "/../evil.gam"));
    }
    EXPECT_TRUE(isPlainFileName("rgame-12.gam"));
}

// The first prompt is answered with no text, which cancels and keeps the label. The second
// renames, and the change is written to the saved file while the settings key still names
// rgame-0.gam.
TEST_F(GameDefTest, RenameRewritesTheLabelAndCancelKeepsIt) {
    gameDef def = makeDef("ancien", 0, {"01 / 02 / 03 / 04 / 05 / 06"});
    def.save(0, 0);
    fakes.messages.inputs = {std::nullopt, std::string("nouveau")};
    def.rename();
    EXPECT_EQ(def.label(), "ancien");
    def.rename();
    EXPECT_EQ(fakes.messages.prompts, (std::vector<std::string>{"Donnez le nouveau nom du jeu", "Donnez le nouveau nom du jeu"}));
    gameDef loaded;
    loaded.setFile(def.file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.label(), "nouveau");
    EXPECT_EQ(setting("jeux reduits", "jeu0"), "rgame-0.gam");
}

// Export is cancelled while the dialog has no answer. When it succeeds it writes the label in code
// page 1252, then one CRLF line per grid of two-digit numbers joined by ";", and moves curFolder
// to the exported file's folder. A definition with no grids exports its label alone.
TEST_F(GameDefTest, ExportWritesTheLabelAndOneLinePerGrid) {
    const gameDef def = makeDef("Réduit", 0, {"01 / 02 / 03 / 04 / 07 / 08", "01 / 02 / 05 / 06 / 09 / 10"});
    EXPECT_FALSE(def.Export());  // cancelled
    fakes.fileDialogs.answers = {folder.file("export.txt")};
    curFolder() = "/";
    ASSERT_TRUE(def.Export());
    EXPECT_EQ(folder.read("export.txt"), "R\xe9" "duit\r\n01;02;03;04;07;08\r\n01;02;05;06;09;10\r\n");
    EXPECT_EQ(curFolder(), folder.path());
    EXPECT_EQ(makeDef("vide", 0, {}).exportLines(), std::vector<std::string>{"vide"});
}

// The body is printed in Arial 10: names at x 0 with values at 36 mm, rows 5 apart from y 0 to 25,
// then y 30 left empty before the grid lines.
TEST_F(GameDefTest, PrintoutListsTheRowsThenTheGrids) {
    gameDef def = makeDef("Réduit", 0, {"01 / 02 / 03 / 04 / 07 / 08", "01 / 02 / 05 / 06 / 09 / 10"});
    def.save(0, 0);
    test::RecordingCanvas canvas;
    def.printDefBody(canvas);
    EXPECT_EQ(canvas.font().name, "Arial");
    EXPECT_EQ(canvas.font().size, 10);
    const double valueX = 2.0 * 18;  // "Nombre de grilles " is 18 characters of 2 mm
    struct Printed {
        double x, y;
        std::string text;
        bool operator==(const Printed&) const = default;
    };
    std::vector<Printed> printed;
    for (const auto& op : canvas.all("text")) printed.push_back({op.values[0], op.values[1], op.text});
    const std::vector<Printed> expected = {
        {0, 0, "Jeu prédéfini"},      {valueX, 0, ": Réduit"},
        {0, 5, "Fichier"},            {valueX, 5, ": rgame-0.gam"},
        {0, 10, "Numéros fixes"},     {valueX, 10, ": 0"},
        {0, 15, "Numéros Choisis"},   {valueX, 15, ": 10"},
        {0, 20, "Numéros gagnants"},  {valueX, 20, ": 5"},
        {0, 25, "Nombre de grilles"}, {valueX, 25, ": 2"},
        {0, 35, "          001)   01   02   03   04   07   08   "},
        {0, 40, "          002)   01   02   05   06   09   10   "},
    };
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(canvas.lines.at(12), "");  // the empty line between the rows and the grids
}

// With a printer installed, printDef prints a four-line heading starting with 40 stars, then the
// same body, as one document. The printer is released before the case without a printer, which
// shows error 2301 and creates no canvas.
TEST_F(GameDefTest, PrintDefPrintsTheHeadingThenTheListing) {
    gameDef def = makeDef("Réduit", 0, {"01 / 02 / 03 / 04 / 07 / 08"});
    fakes.printers.installed = {"pdf"};
    def.printDef();
    ASSERT_NE(fakes.printers.lastCanvas, nullptr);
    const auto& lines = fakes.printers.lastCanvas->lines;
    ASSERT_EQ(lines.size(), 4u + 12 + 1 + 1);  // heading, six rows (name, then value), empty line, one grid
    EXPECT_EQ(lines[0], std::string(40, '*'));
    EXPECT_EQ(lines[4], "Jeu prédéfini");
    EXPECT_EQ(lines.back(), "          001)   01   02   03   04   07   08   ");
    EXPECT_EQ(fakes.printers.lastCanvas->documents, 1);
    modPrinter::releasePrinter();

    fakes.printers.installed.clear();  // no printer: error 2301 and nothing printed
    fakes.printers.lastCanvas = nullptr;
    def.printDef();
    EXPECT_EQ(fakes.printers.lastCanvas, nullptr);
    EXPECT_EQ(fakes.messages.shown.back().title, "Quorvante: Erreur N° 2301");
}

// compute(0, 3, 8) stores four grids whose sums stay 0. The progress dialog shows its caption and
// the three phase messages, then closes. compute(0, 7, 8) is refused before a second dialog opens.
TEST_F(GameDefTest, ComputeShowsThePhasesAndFillsTheGrids) {
    gameDef def;
    ASSERT_TRUE(def.compute(0, 3, 8));
    EXPECT_EQ(grids(def), "1 2 3 6 7 8 0;1 2 4 5 7 8 0;1 3 4 5 6 8 0;2 3 4 5 6 7 0;");
    EXPECT_EQ(std::vector<int>({def.nFixed(), def.nWin(), def.nCond(), def.nSelect()}), std::vector<int>({0, 3, 3, 8}));
    EXPECT_EQ(fakes.progress.captions, std::vector<std::string>{"Calcul d'un jeu itteratif"});
    EXPECT_EQ(fakes.progress.infos,
              (std::vector<std::string>{"Recherche des p-uplets", "Initialisations...", "Calcul du jeu réduit..."}));
    EXPECT_EQ(fakes.progress.openNow, 0);
    EXPECT_FALSE(def.compute(0, 7, 8));  // refused before any dialog
    EXPECT_EQ(fakes.progress.opened, 1);
}

TEST_F(GameDefTest, CancelKeepsTheGridsChosenBeforeIt) {
    // Cancel in the first phase: no grid changes.
    gameDef def = makeDef("x", 0, {"01 / 02 / 03 / 04 / 05 / 06"});
    // Cancelling at the first poll leaves the one grid but nSelect already holds 27.
    fakes.progress.cancelAfterPolls = 0;
    EXPECT_FALSE(def.compute(0, 3, 27));
    EXPECT_EQ(def.nComb(), 1);
    EXPECT_EQ(def.nSelect(), 27);
    EXPECT_EQ(fakes.progress.openNow, 0);
    // Cancel in the search: the grids chosen so far.
    gameDef full;
    fakes.progress.cancelAfterPolls = -1;
    fakes.progress.polls = 0;
    ASSERT_TRUE(full.compute(0, 4, 20));
    // The polls of an uncancelled run are counted so the next run can be cancelled halfway. It
    // must keep a non-empty prefix of the full result, grid for grid, and the fake's event counter
    // must have risen during the run.
    const int polls = fakes.progress.polls;
    fakes.progress.polls = 0;
    fakes.progress.cancelAfterPolls = polls / 2;
    EXPECT_FALSE(def.compute(0, 4, 20));
    ASSERT_GT(def.nComb(), 0);
    ASSERT_LT(def.nComb(), full.nComb());
    for (int i = 1; i <= def.nComb(); ++i) EXPECT_EQ(*def.gameComb(i), *full.gameComb(i));
    EXPECT_GT(fakes.events.count, 0);
}

}  // namespace
}  // namespace qv
