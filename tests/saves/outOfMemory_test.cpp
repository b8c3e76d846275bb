// A command that runs out of memory part-way (an allocation that fails when the file
// is opened, or between two steps of a long command) shows the out-of-memory error and
// changes nothing: neither what the program holds nor any file.
#include "../core/drawFixtures.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/payout/rapport.h"
#include "core/platform/files.h"
#include "games/eliminators.h"
#include "games/game.h"
#include "games/gameDef.h"
#include "statistics/pronostics.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>

namespace qv::test {
namespace {

// Chooses where the injected std::bad_alloc is thrown: Open through the file layer's read hook,
// Save through its write hook, and Events through the fake services' event callback.
enum class FailAt { Open, Events, Save };

// One command under test. The test runs prepare, then state, then command inside runCommand, then
// state again, and the two state strings must be equal.
struct MemoryCase {
    const char* name;
    FailAt failAt;
    // Fills what the command works on (files in the folder, objects in memory).
    std::function<void(const TempFolder&)> prepare;
    // The step that meets the injected failure. It captures nothing of the test, so it reaches its
    // objects through the statics in memoryCases.
    std::function<void(const TempFolder&)> command;
    // What the command may not change, as text.
    std::function<std::string(const TempFolder&)> state;
};

// Writes each grid's first and sixth numbers followed by a space, so a grid added, dropped or
// replaced changes the text compared before and after.
std::string gridsText(const game& g) {
    std::ostringstream out;
    for (const auto& grid : g) out << grid.num(1) << grid.num(6) << ' ';
    return out.str();
}

// Returns 1 to last in order; for last below 1 it is empty. Fourteen numbers taken six at a time
// give 3003 grids, and sixteen give 8008.
std::vector<std::int16_t> numbersTo(int last) {
    std::vector<std::int16_t> numbers;
    for (int n = 1; n <= last; ++n) numbers.push_back(static_cast<std::int16_t>(n));
    return numbers;
}

// The objects are function-local statics, so the capture-free lambdas share them across prepare,
// state and command. They also keep their contents from one test to the next, which is why each
// prepare resets or refills its object.
std::vector<MemoryCase> memoryCases() {
    static rapport table;
    static eliminators set;
    static pronostics rules;
    static dbCombs db;
    static game grids;
    static gameDef system;
    return {
        {"PayoutLoad", FailAt::Open,
         [](const TempFolder& f) {
             // The file holds 9.5 for item 3 while memory holds 1.5, so any value the load took in
             // shows in the state.
             rapport other;
             other.setValue(3, 9.5f);
             other.save(f.file("essai.rap"));
             table.setValue(3, 1.5f);
         },
         [](const TempFolder& f) { table.readFile(f.file("essai.rap")); },
         [](const TempFolder&) { return std::to_string(table.Value(3)); }},
        {"EliminatorLoad", FailAt::Open,
         [](const TempFolder& f) {
             // The file's item 2 is 7 while memory holds a fresh init, so a load that copied
             // anything changes the state string.
             eliminators other;
             other.init();
             other.Item(2).Value = 7;
             other.saveFile(f.file("essai.elm"));
             set.init();
         },
         [](const TempFolder& f) { set.loadFile(f.file("essai.elm")); },
         [](const TempFolder&) { return std::to_string(set.Item(2).Value) + set.Item(1).label; }},
        {"PredictionLoad", FailAt::Open,
         [](const TempFolder& f) {
             // The file's rule and the memory's rule have different labels. Assigning a fresh
             // pronostics drops rules left by an earlier test, so the label list shows both a rule
             // taken in and one lost.
             pronostics other;
             pronos rule;
             rule.label = "du fichier";
             rule.pronoType = 2;
             other.Add(rule, "");
             other.save(f.file("essai.pro"));
             pronos mine;
             mine.label = "en mémoire";
             rules = pronostics();
             rules.Add(mine, "");
         },
         [](const TempFolder& f) { rules.load(f.file("essai.pro")); },
         [](const TempFolder&) {
             std::string labels;
             for (const pronos& r : rules) labels += r.label + ";";
             return labels;
         }},
        {"Import", FailAt::Events,
         [](const TempFolder& f) {
             // Memory holds one draw while the results file brings two others. The state joins the
             // count with the bytes of tirages.dbl, so both memory and disk are compared.
             pointAt(db, f);
             db.load();
             db.Add(day(1976, 5, 19), 1, oneToSeven(), true);
             f.write("resultats.txt", resultsFile({{2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 7}},
                                                   {2003, 10, 22, 1, {1, 2, 3, 4, 5, 49, 48}}}));
         },
         [](const TempFolder& f) { db.importFdjPath(f.file("resultats.txt")); },
         [](const TempFolder& f) { return std::to_string(db.Count()) + f.read("tirages.dbl"); }},
        {"DrawRemove", FailAt::Save,
         [](const TempFolder& f) {
             // Two draws, so the removal has one to take and would lower the count. The throw
             // comes when the change is written.
             pointAt(db, f);
             db.load();
             db.Add(day(1976, 5, 19), 1, oneToSeven(), false);
             db.Add(day(1976, 5, 22), 1, oneToSeven(), true);
         },
         [](const TempFolder&) { db.Remove(1); },
         [](const TempFolder& f) { return std::to_string(db.Count()) + f.read("tirages.dbl"); }},
        {"DrawAdd", FailAt::Save,
         [](const TempFolder& f) {
             // One draw before the add, so a second draw kept in memory or written to the file
             // would show in the state.
             pointAt(db, f);
             db.load();
             db.Add(day(1976, 5, 19), 1, oneToSeven(), true);
         },
         [](const TempFolder&) { db.Add(day(1976, 5, 22), 1, oneToSeven(), true); },
         [](const TempFolder& f) { return std::to_string(db.Count()) + f.read("tirages.dbl"); }},
        {"GameLoad", FailAt::Events,
         [](const TempFolder& f) {
             // Memory holds one grid, unlike the file's many, so a load stopped part-way would
             // still change the grid text.
             game other;
             other.computeManual(numbersTo(14));  // 3003 grids: the load looks at its window
             other.saveFile(f.file("essai.lst"));
             grids.clear();
             grids.Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
         },
         [](const TempFolder& f) { grids.loadFile(f.file("essai.lst")); },
         [](const TempFolder&) { return gridsText(grids); }},
        {"ManualBuild", FailAt::Events,
         [](const TempFolder&) {
             grids.clear();
             grids.Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
         },
         [](const TempFolder&) { grids.computeManual(numbersTo(16)); },  // 8008 grids
         [](const TempFolder&) { return gridsText(grids); }},
        {"SystemSearch", FailAt::Events,
         [](const TempFolder&) {
             // Starts from a fresh definition. The state joins its counts and comb count, so any
             // of them left changed by the search shows.
             system = gameDef();
             system.setNSelect(10);
             system.setNWin(5);
             system.setNCond(5);
             system.addStrComb("01 / 02 / 03 / 04 / 05 / 06");
         },
         [](const TempFolder&) { system.compute(0, 3, 8); },
         [](const TempFolder&) {
             return std::to_string(system.nSelect()) + std::to_string(system.nWin()) + std::to_string(system.nFixed()) +
                    std::to_string(system.nCond()) + "/" + std::to_string(system.nComb());
         }},
    };
}

// The parameter is an index into memoryCases(). The hooks are set through the file layer rather
// than on this fixture, so TearDown clears them and resets the program folder even when a test
// fails.
class OutOfMemory : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        initIdentity();
        setProgramFolder(folder.path());
    }
    void TearDown() override {
        files::setReadHook(nullptr);
        files::setWriteHook(nullptr);
        setProgramFolder(".");
    }
    TempFolder folder;
    FakeServices services;
};

TEST_P(OutOfMemory, ShowsTheErrorAndChangesNothing) {
    const MemoryCase c = memoryCases()[GetParam()];
    c.prepare(folder);
    // Taken after prepare and before any hook is set, so the preparation's own reads and writes
    // run normally.
    const std::string before = c.state(folder);
    // Only boxes shown by the command are counted below.
    services.messages.shown.clear();
    if (c.failAt == FailAt::Open)
        files::setReadHook([](const std::string&) -> int { throw std::bad_alloc(); });
    else if (c.failAt == FailAt::Save)
        files::setWriteHook([](files::WriteStep, const std::string&) -> int { throw std::bad_alloc(); });
    else
        services.events.onEvents = [] { throw std::bad_alloc(); };

    runCommand([&] { c.command(folder); });
    // Cleared before state is read again, because some cases' state reads tirages.dbl, and a read
    // hook still set would throw there.
    files::setReadHook(nullptr);
    files::setWriteHook(nullptr);
    services.events.onEvents = nullptr;

    EXPECT_EQ(c.state(folder), before);
    // Exactly one box: an error swallowed, or shown twice, fails here.
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante Erreur système N° 7");
    EXPECT_EQ(services.messages.shown[0].text, "Mémoire insuffisante");
    EXPECT_EQ(services.progress.openNow, 0);  // the progress dialog is closed
}

// The suite is built by calling memoryCases() at registration, which creates the statics before
// any test runs. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(EveryCommand, OutOfMemory, ::testing::Range<std::size_t>(0, memoryCases().size()),
                         [](const auto& info) { return std::string(memoryCases()[info.param].name); });

// A draw database too large for the memory left, whether the allocation fails as the
// file opens or part-way through its draws: the load is refused with the
// out-of-memory error, leaves no draw in memory and the file as it was, and the next
// change keeps the file aside before writing the database.
class DrawDatabaseOutOfMemory : public OutOfMemory {};

TEST_P(DrawDatabaseOutOfMemory, IsRefusedAndTheFileKept) {
    // Parameter 0 throws when the file opens; 1 throws from the event callback while the draws are
    // read.
    const FailAt failAt = GetParam() == 0 ? FailAt::Open : FailAt::Events;
    const std::string bytes = dblBytes({{2003, 10, 22, 1, {1, 2, 3, 4, 5, 49, 48}},
                                        {2003, 10, 25, 1, {5, 12, 23, 34, 41, 45, 7}}});
    folder.write("tirages.dbl", bytes);
    dbCombs db;
    pointAt(db, folder);
    // Memory holds one draw before the load, and the file holds two others. A count of 0
    // afterwards shows the load dropped the old draw and kept none from the file.
    db.Add(day(1976, 5, 19), 1, oneToSeven(), false);  // what a former load held
    if (failAt == FailAt::Open)
        files::setReadHook([](const std::string&) -> int { throw std::bad_alloc(); });
    else
        services.events.onEvents = [] { throw std::bad_alloc(); };

    // No runCommand here, yet the same error box is expected, with the file named and the database
    // said empty.
    db.load();  // at start-up, outside any command
    files::setReadHook(nullptr);
    services.events.onEvents = nullptr;

    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(db.loadRefused());
    EXPECT_EQ(folder.read("tirages.dbl"), bytes);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "Quorvante Erreur système N° 7");
    EXPECT_EQ(services.messages.shown[0].text, "Mémoire insuffisante\r\n" + folder.file("tirages.dbl") +
                                                   "\r\nLa base de données est trop grande pour la mémoire "
                                                   "disponible\u00A0; elle reste vide.");

    // A draw added afterwards: the refused file is kept whole beside the new database.
    ASSERT_NE(db.Add(day(2003, 11, 1), 1, oneToSeven(), true), nullptr);
    // The backup must equal the refused file byte for byte, written before the new database
    // replaces tirages.dbl.
    EXPECT_EQ(folder.read("tirages.dbl.bak"), bytes);
    // Reloading reads the new database, which holds only the draw added after the refusal.
    db.load();
    EXPECT_EQ(db.Count(), 1);
}

// Names each test after where the failure is injected.
INSTANTIATE_TEST_SUITE_P(FailingAt, DrawDatabaseOutOfMemory, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(info.param == 0 ? "Open" : "Events"); });

}  // namespace
}  // namespace qv::test
