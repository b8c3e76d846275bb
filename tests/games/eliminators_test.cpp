// The eliminator set, its verification and its ".elm" file.
#include "core/appState.h"
#include "core/errors.h"
#include "games/eliminators.h"
#include "gameFixtures.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Points the program folder at a temporary folder so saves stay inside it, initialises the
// identity used in file headers, and builds a fresh eliminator set.
class EliminatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
        set.init();
    }
    test::TempFolder folder;
    test::FakeServices fakes;
    eliminators set;
};

// init yields eight eliminators, all off. Item 3's minimum is 21 and item 4's maximum is 279.
// verify passes and shows nothing while every eliminator is off.
TEST_F(EliminatorsTest, StartsWithEightEliminatorsOffThatVerify) {
    ASSERT_EQ(set.Count(), 8);
    EXPECT_EQ(set.Item(1).label, "Eliminer les combinaisons contenant plus de N numéros de la même dizaine");
    EXPECT_EQ(set.Item(8).label, "Eliminer les combinaisons contenant au moins l'un des numéros de la liste");
    EXPECT_EQ(set.Item(3).ValMin, 21);
    EXPECT_EQ(set.Item(4).ValMax, 279);
    for (const eliminator& e : set) EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(set.verify());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// Item 1 switched on with its default Value fails its 2..6 bounds, shown as error 2901 with an
// information icon.
TEST_F(EliminatorsTest, VerifyReportsTheFirstBadValueOnly) {
    set.Item(1).status = 1;
    EXPECT_FALSE(set.verify());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(2901));
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Problème sur la définition de l'éliminateur de dizaines:\r\nLa valeur doit être comprise entre 2 et 6");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);

    set.Item(1).Value = 6;  // the bounds pass
    // Items 3, 5 and 8 are all on with bad values, yet only one more message appears, titled 2903.
    // Once items 3 and 5 get valid values verify passes, so an empty list on item 8 is accepted.
    set.Item(3).status = 1;
    set.Item(5).status = 1;
    set.Item(8).status = 1;
    EXPECT_FALSE(set.verify());
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[1].title, errorTitle(2903));
    EXPECT_EQ(fakes.messages.shown[1].icon, MsgIcon::None);

    set.Item(3).Value = 21;
    set.Item(5).Value = 2;
    EXPECT_TRUE(set.verify());
}

// Numbers outside 1..49 are refused on both sides: setting 0 shows error 2801, and reading 50
// shows 2802 and returns 0.
TEST_F(EliminatorsTest, ListFlagsOutsideOneToFortyNineAreRefused) {
    eliminator& e = set.Item(8);
    e.setEliminNbr(7, -1);
    EXPECT_EQ(e.eliminNbr(7), -1);
    e.setEliminNbr(0, -1);
    EXPECT_EQ(e.eliminNbr(50), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(2801));
    EXPECT_EQ(fakes.messages.shown[1].title, errorTitle(2802));
    EXPECT_EQ(fakes.messages.shown[1].text, "Erreur fatale!!!\r\nVeuillez contacter le support technique.");
}

TEST_F(EliminatorsTest, FileRoundTripGivesBackEverything) {
    set.Item(2).status = 1;
    set.Item(2).Value = 3;
    set.Item(8).setEliminNbr(13, -1);
    set.Item(8).setEliminNbr(49, -1);
    ASSERT_TRUE(set.saveFile(folder.file("a.elm")));
    const std::string bytes = folder.read("a.elm");
    // The file size is fixed whatever the settings; the bad-file cases below rely on offsets in
    // steps of 256 bytes.
    ASSERT_EQ(bytes.size(), 57u * 256 + 4);
    EXPECT_EQ(bytes[256 * 9], 2);  // the tag of number 1's flag

    // A second set loads the file and must match every field of each eliminator and each of the 49
    // list flags.
    eliminators other;
    other.init();
    ASSERT_TRUE(other.loadFile(folder.file("a.elm")));
    ASSERT_EQ(other.Count(), 8);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(other.Item(i).label, set.Item(i).label);
        EXPECT_EQ(other.Item(i).Value, set.Item(i).Value);
        EXPECT_EQ(other.Item(i).ValMin, set.Item(i).ValMin);
        EXPECT_EQ(other.Item(i).ValMax, set.Item(i).ValMax);
        EXPECT_EQ(other.Item(i).status, set.Item(i).status);
    }
    for (std::int16_t n = 1; n <= 49; ++n) EXPECT_EQ(other.Item(8).eliminNbr(n), n == 13 || n == 49 ? -1 : 0);
}

// Both commands take their path from the file dialog fake; once its answers run out the dialog
// counts as cancelled and the command returns false.
TEST_F(EliminatorsTest, SaveAndLoadCommandsGoThroughTheDialogs) {
    fakes.fileDialogs.answers = {folder.file("b.elm")};
    EXPECT_TRUE(set.save());
    EXPECT_FALSE(set.save());  // cancelled
    fakes.fileDialogs.answers = {folder.file("b.elm")};
    EXPECT_TRUE(set.load());
    EXPECT_FALSE(set.load());
}

struct BadElimCase {
    const char* name;
    std::size_t at;      // byte to change (0: none)
    unsigned char value;
    std::size_t length;  // the file cut to this length (0: whole)
    const char* fault;
};

void PrintTo(const BadElimCase& c, std::ostream* os) { *os << c.name; }

// Reuses the temporary folder and fakes of EliminatorsTest for each corrupted-file case.
class BadEliminatorFileTest : public EliminatorsTest, public ::testing::WithParamInterface<BadElimCase> {};

// A valid file is corrupted by one byte or by truncation. The load must fail with error 2908 and a
// text naming the fault, leaving item 4's status and Value as set beforehand.
TEST_P(BadEliminatorFileTest, IsRefusedAndTheSetStaysAsItWas) {
    const BadElimCase& c = GetParam();
    ASSERT_TRUE(set.saveFile(folder.file("src.elm")));
    std::string bytes = folder.read("src.elm");
    if (c.at) bytes[c.at] = static_cast<char>(c.value);
    if (c.length) bytes.resize(c.length);
    folder.write("bad.elm", bytes);

    set.Item(4).status = 1;
    set.Item(4).Value = 200;
    EXPECT_FALSE(set.loadFile(folder.file("bad.elm")));
    EXPECT_EQ(set.Item(4).status, 1);
    EXPECT_EQ(set.Item(4).Value, 200);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(2908));
    EXPECT_NE(fakes.messages.shown[0].text.find(c.fault), std::string::npos) << fakes.messages.shown[0].text;
}

// The faults are a label length byte raised past its record, a flag tag changed at the record of
// number 12, and two truncations, one inside the list and one inside the eliminator records.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadEliminatorFileTest,
    ::testing::Values(BadElimCase{"labelTooLong", 256 * 3 + 1, 0x7F, 0, "le libellé de l'éliminateur 3 annonce"},
                      BadElimCase{"badTag", 256 * 20, 9, 0, "le numéro 12 de la liste est mal enregistré"},
                      BadElimCase{"truncatedList", 0, 0, 256 * 40, "il est tronqué au numéro 32 de la liste"},
                      BadElimCase{"truncatedRecords", 0, 0, 256 * 5 + 3, "il est tronqué à l'éliminateur 5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A game saved under an .elm name is refused by the file type in its header, error 4402, and the
// set keeps its eight eliminators.
TEST_F(EliminatorsTest, AGameFileIsRefusedByItsType) {
    ASSERT_TRUE(test::gameOf({{1, 2, 3, 4, 5, 6}}).saveFile(folder.file("g.elm")));
    EXPECT_FALSE(set.loadFile(folder.file("g.elm")));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(4402));
    EXPECT_EQ(set.Count(), 8);
}

}  // namespace
}  // namespace qv
