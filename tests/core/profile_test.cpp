// The settings file, value by value.
#include "core/platform/profile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class ProfileTest : public ::testing::Test {
protected:
    test::TempFolder dir;
    ProfileFile ini{dir.file("quorvante.ini")};
};

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(ini.getString("grille", "prix", "2"), "2");
    dir.write("quorvante.ini", "[grille]\r\nprix=3\r\n");
    EXPECT_EQ(ini.getString("impression", "prix", "d"), "d");
    EXPECT_EQ(ini.getString("grille", "autre", "d"), "d");
}

TEST_F(ProfileTest, WritingOneValueCreatesTheFileWithItsSection) {
    ASSERT_TRUE(ini.writeString("grille", "prix", ".6"));
    EXPECT_EQ(dir.read("quorvante.ini"), "[grille]\r\nprix=.6\r\n");
    EXPECT_EQ(ini.getString("grille", "prix", ""), ".6");
}

TEST_F(ProfileTest, NamesAreComparedWithoutCaseAndOtherLinesAreKept) {
    dir.write("quorvante.ini", "; r\xE9glages\r\n[Grille]\r\nPrix = 3 \r\nautre=x\r\n\r\n[Impression]\r\nDirection=2\r\n");
    EXPECT_EQ(ini.getString("GRILLE", "prix", ""), "3");
    ASSERT_TRUE(ini.writeString("grille", "PRIX", "4"));
    ASSERT_TRUE(ini.writeString("grille", "nouveau", "é"));
    ASSERT_TRUE(ini.writeString("graphique", "style", "1"));
    EXPECT_EQ(dir.read("quorvante.ini"),
              "; r\xE9glages\r\n[Grille]\r\nPRIX=4\r\nautre=x\r\nnouveau=\xE9\r\n\r\n[Impression]\r\nDirection=2\r\n"
              "[graphique]\r\nstyle=1\r\n");
    EXPECT_EQ(ini.getString("grille", "nouveau", ""), "é");
}

TEST_F(ProfileTest, ValuesAreCutAt1023Characters) {
    ASSERT_TRUE(ini.writeString("s", "k", std::string(1500, 'x')));
    EXPECT_EQ(ini.getString("s", "k", ""), std::string(1023, 'x'));
}

TEST_F(ProfileTest, KeysCanBeDeleted) {
    ini.writeString("jeux reduits", "jeu0", "rgame-1.gam");
    ini.writeString("jeux reduits", "jeu1", "rgame-2.gam");
    ASSERT_TRUE(ini.deleteKey("JEUX REDUITS", "jeu0"));
    EXPECT_EQ(ini.getString("jeux reduits", "jeu0", "-"), "-");
    EXPECT_EQ(ini.getString("jeux reduits", "jeu1", "-"), "rgame-2.gam");
    EXPECT_TRUE(ini.deleteKey("jeux reduits", "absent"));
}

// A hand-edited file may repeat a key or its section: deleting the key removes every
// line of it under that section, and nothing of other sections.
TEST_F(ProfileTest, DeletingAKeyRemovesEveryLineOfItInItsSection) {
    dir.write("quorvante.ini",
              "[jeux reduits]\r\njeu0=rgame-0.gam\r\nJEU0 = autre.gam\r\njeu1=rgame-1.gam\r\n"
              "[grille]\r\njeu0=garde\r\n[Jeux Reduits]\r\njeu0=encore.gam\r\n");
    ASSERT_TRUE(ini.deleteKey("jeux reduits", "jeu0"));
    EXPECT_EQ(ini.getString("jeux reduits", "jeu0", "rien"), "rien");
    EXPECT_EQ(dir.read("quorvante.ini"),
              "[jeux reduits]\r\njeu1=rgame-1.gam\r\n[grille]\r\njeu0=garde\r\n[Jeux Reduits]\r\n");
}

// Reading trims a value and drops one pair of quotes around it: a value that would
// change so is written in quotes and reads back as it was given.
TEST_F(ProfileTest, EveryValueReadsBackAsWritten) {
    for (const std::string value : {" euro ", "'euro'", "\"euro\"", "\"'x'\"", "\"", "a \"b\"", "plain"}) {
        ASSERT_TRUE(ini.writeString("grille", "unite_monnaie", value));
        EXPECT_EQ(ini.getString("grille", "unite_monnaie", "-"), value);
    }
    EXPECT_EQ(dir.read("quorvante.ini"), "[grille]\r\nunite_monnaie=plain\r\n");
}

TEST_F(ProfileTest, NumbersUseTheInvariantShortFormAndTheLeadingNumber) {
    ini.writeNumber("impression", "OffsetX", 0.6);
    EXPECT_EQ(ini.getString("impression", "OffsetX", ""), ".6");
    ini.writeString("impression", "OffsetY", "12.5mm");
    EXPECT_DOUBLE_EQ(ini.getNumber("impression", "OffsetY", 0), 12.5);
    ini.writeString("impression", "Bad", "abc");
    EXPECT_DOUBLE_EQ(ini.getNumber("impression", "Bad", 7), 0);
    EXPECT_DOUBLE_EQ(ini.getNumber("impression", "Missing", 7), 7);
}

}  // namespace
}  // namespace qv
