// The settings file, value by value.
#include "core/appState.h"
#include "core/gridConfig.h"
#include "core/platform/files.h"
#include "core/platform/profile.h"
#include "support/Child.h"
#include "support/FakeServices.h"
#include "support/Identity.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// A value is read as its first 1023 characters; a longer one is refused on writing,
// so that every value written reads back whole.
TEST_F(ProfileTest, ValuesAreCutAt1023Characters) {
    dir.write("quorvante.ini", "[s]\r\nk=" + std::string(1500, 'x') + "\r\n");
    EXPECT_EQ(ini.getString("s", "k", ""), std::string(1023, 'x'));
    EXPECT_EQ(ProfileFile(ini.path()).getString("s", "absent", std::string(1500, 'd')), std::string(1023, 'd'));
    ASSERT_TRUE(ini.writeString("s", "k", "\"" + std::string(1021, 'y') + " "));
    EXPECT_EQ(ProfileFile(ini.path()).getString("s", "k", ""), "\"" + std::string(1021, 'y') + " ");
    // A UTF-8 file counts characters, not bytes.
    std::string accented;
    for (int i = 0; i < 1500; ++i) accented += "\xC3\xA9";
    dir.write("quorvante.ini", "\xEF\xBB\xBF[s]\r\nk=" + accented + "\r\n");
    EXPECT_EQ(ProfileFile(ini.path()).getString("s", "k", ""), accented.substr(0, 2 * 1023));
}

// A value that could not read back as given is refused and the file left as it is:
// a line break would start a line of its own (a key or a section), a NUL would end
// the value early, more than 1023 characters would be cut.
TEST_F(ProfileTest, AValueThatCouldNotReadBackIsRefused) {
    dir.write("quorvante.ini", "[grille]\r\nunite_monnaie=euro\r\n");
    std::string accented;  // 1023 characters of two bytes each in UTF-8
    for (int i = 0; i < 1023; ++i) accented += "\xC3\xA9";
    const std::string refused[] = {"euro\r\n[impression]", "a\nimprimante=x", "a\rb", std::string("a\0b", 3),
                                   std::string(1024, 'x'), accented + "x"};
    for (const std::string& value : refused) {
        EXPECT_FALSE(ini.writeString("grille", "unite_monnaie", value)) << value.size();
        EXPECT_EQ(files::lastWriteError(), EINVAL);
    }
    EXPECT_FALSE(ini.writeString("grille\r\n[x", "k", "v"));
    EXPECT_FALSE(ini.writeString("grille", "a\nb", "v"));
    EXPECT_EQ(dir.read("quorvante.ini"), "[grille]\r\nunite_monnaie=euro\r\n");
    ASSERT_TRUE(ini.writeString("grille", "unite_monnaie", accented));
    EXPECT_EQ(ProfileFile(ini.path()).getString("grille", "unite_monnaie", ""), accented);
}

// A character the settings file's code page (1252) cannot hold is refused, not stored
// as "?": the file keeps its old value. A file with the UTF-8 mark takes any.
TEST_F(ProfileTest, AValueOutsideTheCodePageIsRefused) {
    const std::string before = "[grille]\r\nunite_monnaie=euro\r\n";
    for (const std::string value : {"zł", "₹", "€\xF0\x9F\x8E\xB2"}) {
        dir.write("quorvante.ini", before);
        EXPECT_FALSE(ProfileFile(ini.path()).writeString("grille", "unite_monnaie", value)) << value;
        EXPECT_EQ(files::lastWriteError(), EILSEQ);
        EXPECT_EQ(dir.read("quorvante.ini"), before);
        dir.write("quorvante.ini", "\xEF\xBB\xBF" + before);
        EXPECT_TRUE(ProfileFile(ini.path()).writeString("grille", "unite_monnaie", value)) << value;
        EXPECT_EQ(ProfileFile(ini.path()).getString("grille", "unite_monnaie", ""), value);
    }
    dir.write("quorvante.ini", before);
    ASSERT_TRUE(ProfileFile(ini.path()).writeString("grille", "unite_monnaie", "€ ? ÿ"));
    EXPECT_EQ(dir.read("quorvante.ini"), "[grille]\r\nunite_monnaie=\x80 ? \xFF\r\n");
}

// A lone carriage return or a NUL in a hand-edited value ends it, so that every value
// read can be saved again (a value holding either is refused on writing).
TEST_F(ProfileTest, AValueEndsAtALoneCarriageReturnOrANul) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string("unite_monnaie=\" eu\0\0ro \"\r\n", 26), " eu"},
        {"unite_monnaie=franc\rjeu0=rgame-0.gam\r\n", "franc"},
    };
    for (const auto& [line, value] : cases) {
        dir.write("quorvante.ini", "[grille]\r\n" + line);
        const ProfileFile read(ini.path());
        EXPECT_EQ(read.getString("grille", "unite_monnaie", "-"), value);
        ASSERT_TRUE(read.writeString("grille", "unite_monnaie", value));
        EXPECT_EQ(ProfileFile(ini.path()).getString("grille", "unite_monnaie", "-"), value);
    }
}

// A write changes the lines of the keys it writes and nothing else: every other line
// keeps its bytes and its line end, and a file saved by an editor as UTF-8 with its
// byte-order mark stays UTF-8 with its mark (its values read as UTF-8).
struct KeptBytes {
    const char* name;
    std::string before;
    std::string section, key, value;  // the one write
    std::string after;
    std::string readKey, readValue;  // a key of section "grille" read back after the write
};
inline void PrintTo(const KeptBytes& k, std::ostream* os) { *os << k.name; }

class ProfileKeepsBytes : public ProfileTest, public ::testing::WithParamInterface<KeptBytes> {};

TEST_P(ProfileKeepsBytes, LinesNotWrittenKeepTheirBytes) {
    const KeptBytes& c = GetParam();
    dir.write("quorvante.ini", c.before);
    ASSERT_TRUE(ini.writeString(c.section, c.key, c.value));
    EXPECT_EQ(dir.read("quorvante.ini"), c.after);
    const ProfileFile again(ini.path());
    EXPECT_EQ(again.getString("grille", c.readKey, "-"), c.readValue);
    EXPECT_EQ(again.getString(c.section, c.key, "-"), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileKeepsBytes,
    ::testing::Values(
        KeptBytes{"Utf8WithMark",
                  "\xEF\xBB\xBF[grille]\r\ndossier=/home/用户/lotto\r\nunite_monnaie=€uro\r\n",
                  "grille", "prix_grille", ".6",
                  "\xEF\xBB\xBF[grille]\r\ndossier=/home/用户/lotto\r\nunite_monnaie=€uro\r\nprix_grille=.6\r\n",
                  "dossier", "/home/用户/lotto"},
        KeptBytes{"Utf8ValueOutsideTheCodePage", "\xEF\xBB\xBF[grille]\r\nunite_monnaie=euro\r\n", "grille",
                  "unite_monnaie", "元", "\xEF\xBB\xBF[grille]\r\nunite_monnaie=元\r\n", "unite_monnaie", "元"},
        KeptBytes{"Utf8OnlyTheMark", "\xEF\xBB\xBF", "graphique", "type", "lignes",
                  "\xEF\xBB\xBF[graphique]\r\ntype=lignes\r\n", "absent", "-"},
        KeptBytes{"CodePage1252", "[grille]\r\nunite_monnaie=\x80uro\r\n; r\xE9glages \x81\r\n", "grille",
                  "prix_grille", "2", "[grille]\r\nunite_monnaie=\x80uro\r\n; r\xE9glages \x81\r\nprix_grille=2\r\n",
                  "unite_monnaie", "€uro"},
        // A lone carriage return ends a line as CR LF and LF do: a file saved with them
        // reads as written, and its lines keep their ends.
        KeptBytes{"LoneCarriageReturns", "[grille]\runite_monnaie=z\xB3oty\rprix_grille=2.2\r[impression]\rDirection=2",
                  "grille", "prix_grille", "3",
                  "[grille]\runite_monnaie=z\xB3oty\rprix_grille=3\r\n[impression]\rDirection=2", "unite_monnaie",
                  "z³oty"},
        KeptBytes{"ALoneCarriageReturnBeforeASection", "[grille]\r\nunite_monnaie=EUR\r[impression]\r\nDirection=2\r\n",
                  "impression", "Direction", "1",
                  "[grille]\r\nunite_monnaie=EUR\r[impression]\r\nDirection=1\r\n", "unite_monnaie", "EUR"},
        KeptBytes{"UnixLineEndsAndNoLastEnd", "[grille]\nunite_monnaie=euro\n[impression]\nDirection=haut",
                  "impression", "offset_X", "1",
                  "[grille]\nunite_monnaie=euro\n[impression]\nDirection=haut\r\noffset_X=1\r\n", "unite_monnaie",
                  "euro"}),
    [](const auto& info) { return std::string(info.param.name); });

// One object reads the file once for all its keys and writes; a write made after
// another writer replaced the file starts from that writer's file.
TEST_F(ProfileTest, TheFileIsReadOncePerObject) {
    dir.write("quorvante.ini", "[grille]\r\nunite_monnaie=euro\r\nprix_grille=.6\r\n");
    int reads = 0;
    const ProfileFile counted(ini.path(), [&reads](const std::string&, int) { ++reads; });
    for (int i = 0; i < 20; ++i) EXPECT_EQ(counted.getString("grille", "unite_monnaie", ""), "euro");
    EXPECT_EQ(counted.getNumber("grille", "prix_grille", 0), 0.6);
    ASSERT_TRUE(counted.writeString("grille", "unite_monnaie", "franc"));
    EXPECT_EQ(counted.getString("grille", "unite_monnaie", ""), "franc");
    EXPECT_EQ(reads, 1);

    ASSERT_TRUE(ProfileFile(ini.path()).writeString("graphique", "type", "lignes"));  // another writer
    ASSERT_TRUE(counted.writeString("grille", "prix_grille", "2"));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(dir.read("quorvante.ini"),
              "[grille]\r\nunite_monnaie=franc\r\nprix_grille=2\r\n[graphique]\r\ntype=lignes\r\n");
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

// The keys of one command go in one save: the file is replaced once, values and
// removals together, in order; a value that could not be stored refuses the whole
// command; changes that leave the file as it is write nothing.
TEST_F(ProfileTest, TheKeysOfOneCommandAreWrittenInOneSave) {
    dir.write("quorvante.ini", "[graphique]\r\ntype=Barres\r\nancien=1\r\n");
    int saves = 0;
    files::setWriteHook([&saves](files::WriteStep step, const std::string&) {
        saves += step == files::WriteStep::Rename;
        return 0;
    });
    ASSERT_TRUE(ini.writeKeys("graphique", {{"type", "Lignes"},
                                            {"visualisation_grille", "off"},
                                            {"ancien", std::nullopt},
                                            {"visualisation_axes", "on"}}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(dir.read("quorvante.ini"),
              "[graphique]\r\ntype=Lignes\r\nvisualisation_grille=off\r\nvisualisation_axes=on\r\n");

    const files::SaveResult refused = ini.writeKeys("graphique", {{"type", "Points"}, {"visualisation_axes", "a\nb"}});
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), EINVAL);
    ASSERT_TRUE(ini.writeKeys("GRAPHIQUE", {{"type", "Lignes"}, {"absent", std::nullopt}}));
    files::setWriteHook(nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(dir.read("quorvante.ini"),
              "[graphique]\r\ntype=Lignes\r\nvisualisation_grille=off\r\nvisualisation_axes=on\r\n");
}

// The reader takes at most kMaxFileBytes: a write whose file would be larger is
// refused (EOVERFLOW) and the file stays as it was, readable; up to the bound it is
// written. The file is filled with a comment line up to `room` bytes below the bound.
TEST_F(ProfileTest, AWriteNeverTakesTheFilePastTheReadersBound) {
    struct Case {
        std::size_t room;
        ProfileFile::KeyChange change;
        bool written;
    };
    const Case cases[] = {
        {16, {"prix_grille", ".6"}, true},  // "prix_grille=.6\r\n": the file fills the bound exactly
        {15, {"prix_grille", ".6"}, false},
        {2, {"unite_monnaie", "francs"}, true},  // two characters longer than "euro"
        {1, {"unite_monnaie", "francs"}, false},
        {0, {"unite_monnaie", std::nullopt}, true},
    };
    const std::string head = "[grille]\r\nunite_monnaie=euro\r\n";
    for (const Case& c : cases) {
        const std::string before =
            head + "; " + std::string(ProfileFile::kMaxFileBytes - c.room - head.size() - 4, 'x') + "\r\n";
        dir.write("quorvante.ini", before);
        const files::SaveResult result = ini.writeKeys("grille", {c.change});
        EXPECT_EQ(static_cast<bool>(result), c.written) << c.room;
        const ProfileFile again(ini.path());
        EXPECT_EQ(again.readError(), 0) << c.room;
        if (c.written) {
            EXPECT_LE(dir.read("quorvante.ini").size(), ProfileFile::kMaxFileBytes) << c.room;
            EXPECT_EQ(again.getString("grille", c.change.key, "-"), c.change.value.value_or("-")) << c.room;
        } else {
            EXPECT_EQ(result.error(), EOVERFLOW) << c.room;
            EXPECT_EQ(files::lastWriteError(), EOVERFLOW) << c.room;
            EXPECT_EQ(dir.read("quorvante.ini"), before) << c.room;
            EXPECT_EQ(again.getString("grille", "unite_monnaie", "-"), "euro") << c.room;
        }
    }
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

// A settings file that is there but cannot be read: every key gives its default, the
// player is told once why and what to do, and no setting is saved over it (each save
// says why).
struct Unreadable {
    const char* name;
    std::function<void(const test::TempFolder&, const std::string& path)> prepare;
    int error;
    const char* cause;
    const char* advice;  // the box's last line
};
inline void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.name; }

class UnreadableSettings : public ::testing::TestWithParam<Unreadable> {
protected:
    void SetUp() override {
        test::initIdentity();
        setProgramFolder(dir.path());
    }
    test::TempFolder dir;
    test::FakeServices fakes;
};

TEST_P(UnreadableSettings, AreReportedOnceAndNeverWrittenOver) {
    const std::string path = dir.file("quorvante.ini");
    GetParam().prepare(dir, path);
    const struct stat before = dir.entry("quorvante.ini");

    gridConfig config;
    config.load();
    EXPECT_EQ(config.monneyUnit(), "euro");
    EXPECT_FLOAT_EQ(config.price(), 0.6f);
    EXPECT_EQ(settingsFile().getString("graphique", "type", "barres"), "barres");
    EXPECT_EQ(settingsFile().readError(), GetParam().error);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fakes.messages.shown[0].text.rfind("Impossible de lire le fichier de configuration\u00A0:\r\n" + path +
                                                    "\r\n" + GetParam().cause, 0),
              0u)
        << fakes.messages.shown[0].text;
    EXPECT_TRUE(fakes.messages.shown[0].text.ends_with(
        std::string("tant qu'il ne pourra pas être lu.\r\n") + GetParam().advice))
        << fakes.messages.shown[0].text;

    config.setMonneyUnit("franc");
    EXPECT_FALSE(config.save());
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[1].text,
              std::string(GetParam().cause) + "\r\n" + path + "\r\nLa modification n'a pas été conservée.");
    const struct stat after = dir.entry("quorvante.ini");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(dir.countStartingWith("quorvante.ini.~new"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableSettings,
    ::testing::Values(
        Unreadable{"Folder", [](const test::TempFolder&, const std::string& path) { ::mkdir(path.c_str(), 0755); },
                   EISDIR, "Erreur d'accès au chemin/fichier",
                   "Renommez ou déplacez ce qui porte ce nom\u00A0: au prochain démarrage, le programme fera un nouveau "
                   "fichier de configuration, avec les paramètres par défaut."},
        Unreadable{"NamedPipe", [](const test::TempFolder&, const std::string& path) { ::mkfifo(path.c_str(), 0644); },
                   EISDIR, "Erreur d'accès au chemin/fichier",
                   "Renommez ou déplacez ce qui porte ce nom\u00A0: au prochain démarrage, le programme fera un nouveau "
                   "fichier de configuration, avec les paramètres par défaut."},
        // The process's own memory from address 0: an ordinary file whose reading fails.
        Unreadable{"DeviceError",
                   [](const test::TempFolder&, const std::string& path) { ::symlink("/proc/self/mem", path.c_str()); },
                   EIO, "Erreur d'entrée/sortie de périphérique",
                   "Vérifiez le disque ou le partage réseau qui porte ce fichier, puis redémarrez le programme. S'il ne "
                   "peut toujours pas être lu, renommez-le\u00A0: au prochain démarrage, le programme fera un nouveau "
                   "fichier de configuration, avec les paramètres par défaut."},
        Unreadable{"LargerThanTheBound",
                   [](const test::TempFolder& dir, const std::string& path) {
                       dir.write("quorvante.ini", "[grille]\r\nunite_monnaie=franc\r\n");
                       ASSERT_EQ(::truncate(path.c_str(), ProfileFile::kMaxFileBytes + 1), 0);
                   },
                   EOVERFLOW, "Dépassement de capacité",
                   "Ouvrez-le dans un éditeur de texte et retirez-en ce qui n'est pas un paramètre, puis redémarrez le "
                   "programme. Ou renommez-le\u00A0: au prochain démarrage, le programme fera un nouveau fichier de "
                   "configuration, avec les paramètres par défaut."}),
    [](const auto& info) { return std::string(info.param.name); });

// Another user's settings file that this user may not read: the box names its owner
// and asks the administrator (the superuser owns it) for the right to read and write
// it. Read by an ordinary user (nobody) when the tests run as the superuser; the box's
// text goes to the error output when it is not the one expected.
TEST_F(UnreadableSettings, AnotherUsersFileSaysWhomToAsk) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs the superuser";
    const std::string path = dir.write("quorvante.ini", "[grille]\r\nunite_monnaie=franc\r\n");
    test::forbidToOrdinaryUser(path);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string expected =
        "Impossible de lire le fichier de configuration\u00A0:\r\n" + path +
        "\r\nPermission refusée\r\nCe fichier appartient à l'utilisateur « root », et vous n'avez pas le "
        "droit de le lire.\r\nLes paramètres par défaut sont utilisés et aucun paramètre ne sera enregistré dans ce "
        "fichier tant qu'il ne pourra pas être lu.\r\nDemandez à l'administrateur de cet ordinateur de vous donner le "
        "droit de lire et d'écrire ce fichier, puis redémarrez le programme.";
    const int code = test::exitCodeOf([&] {
        if (!test::becomeOrdinaryUser()) return 100;
        settingsFile().getString("grille", "unite_monnaie", "");
        if (fakes.messages.shown.size() != 1) return 101;
        if (fakes.messages.shown[0].text == expected) return 0;
        std::fprintf(stderr, "%s\n", fakes.messages.shown[0].text.c_str());
        return 102;
    });
    EXPECT_EQ(code, 0);
}

// A save that the reader's bound refuses says so; the file keeps its values for the
// next start.
TEST_F(UnreadableSettings, ASaveThatWouldPassTheBoundSaysWhy) {
    const std::string head = "[grille]\r\nunite_monnaie=franc\r\n";
    const std::string before = head + "; " + std::string(ProfileFile::kMaxFileBytes - head.size() - 4, 'x') + "\r\n";
    const std::string path = dir.write("quorvante.ini", before);
    gridConfig config;
    config.load();
    EXPECT_EQ(config.monneyUnit(), "franc");
    EXPECT_FALSE(config.save());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante Erreur système N° 6");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Dépassement de capacité\r\n" + path +
                  "\r\nLe fichier dépasserait 1048576 octets, la taille la plus grande que le programme sait relire\u00A0: "
                  "il n'a pas été modifié.");
    EXPECT_EQ(dir.read("quorvante.ini"), before);
    gridConfig next;
    next.load();
    EXPECT_EQ(next.monneyUnit(), "franc");
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
}

// Once the file can be read again its values count and a later failure is told again.
TEST_F(UnreadableSettings, AreReportedAgainAfterTheyWereReadable) {
    const std::string path = dir.file("quorvante.ini");
    ::mkdir(path.c_str(), 0755);
    for (int i = 0; i < 3; ++i) settingsFile().getString("grille", "prix_grille", "");
    ::rmdir(path.c_str());
    dir.write("quorvante.ini", "[grille]\r\nprix_grille=2\r\n");
    EXPECT_EQ(settingsFile().getString("grille", "prix_grille", ""), "2");
    ::unlink(path.c_str());
    ::mkdir(path.c_str(), 0755);
    settingsFile().getString("grille", "prix_grille", "");
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
}

// The file of another user, mode 600: the reading is refused for permission, and so
// is every write. Checked in a child process that runs as an ordinary user.
TEST(ProfilePermission, AFileOfAnotherUserIsNeitherReadNorReplaced) {
    test::TempFolder dir;
    const std::string path = dir.write("quorvante.ini", "[grille]\r\nunite_monnaie=franc\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const int code = test::exitCodeOf([&] {
        if (::geteuid() != 0) {
            if (::chmod(path.c_str(), 0) != 0) return 3;  // our own file, made unreadable
        } else if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 2;
        }
        const ProfileFile ini(path);
        const bool ok = ini.getString("grille", "unite_monnaie", "euro") == "euro" && ini.readError() == EACCES &&
                        !ini.writeString("grille", "unite_monnaie", "mark") && files::lastWriteError() == EACCES;
        return ok ? 0 : 1;
    });
    ASSERT_GE(code, 0) << "no child, or killed by signal " << -code;
    EXPECT_EQ(code, 0);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(dir.read("quorvante.ini"), "[grille]\r\nunite_monnaie=franc\r\n");
}

}  // namespace
}  // namespace qv
