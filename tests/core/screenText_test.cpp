// What a box shows of a text: the French spacing and the paths and names kept whole,
// the text read the same.
#include "core/pathLayout.h"
#include "core/platform/cp1252.h"
#include "core/screenText.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

const std::string nbsp = "\u00A0";
const std::string wj = "\u2060";

struct Case {
    std::string text;
    std::string shown;
};

TEST(ScreenText, KeepsSpacingPathsAndNamesTogether) {
    const Case cases[] = {
        // French double punctuation after a plain space: the space no-break.
        {"n'a pas été enregistré : une autre copie", "n'a pas été enregistré" + nbsp + ": une autre copie"},
        {"vide ; elle", "vide" + nbsp + "; elle"},
        {"monté ?)", "monté" + nbsp + "?)"},
        {"Attention !", "Attention" + nbsp + "!"},
        {"fin :\r\nsuite", "fin" + nbsp + ":\r\nsuite"},
        // Already no-break, or with no space: left as it is.
        {"vide" + nbsp + "; elle", "vide" + nbsp + "; elle"},
        {"Quorvante: Erreur N° 5", "Quorvante: Erreur N° 5"},
        // A colon inside a word (a time, a drive) is no French punctuation.
        {"le 15/12/2026 à 23:40:05", "le 15/12/2026 à 23:40:05"},
        {"a :b", "a :b"},
        // Guillemets hold their word.
        {"l'ordinateur « salon »", "l'ordinateur «" + nbsp + "salon" + nbsp + "»"},
        // A host name within « » is not broken at its hyphens; other words are.
        {"« serveur-du-salon ».", "«" + nbsp + "serveur-" + wj + "du-" + wj + "salon" + nbsp + "»."},
        {"Supprimez-le", "Supprimez-le"},
        // A path keeps its first folder with its leading "/", and its hyphens.
        {"le fichier /home/jean-pierre/tirages.dbl n'a", "le fichier /" + wj + "home/jean-" + wj + "pierre/tirages.dbl n'a"},
        {"(/srv/a)", "(/" + wj + "srv/a)"},
        // A name too long for a line may still be broken at its hyphens.
        {"/a/b-" + std::string(70, 'x') + "/c-d", "/" + wj + "a/b-" + std::string(70, 'x') + "/c-" + wj + "d"},
        {"\"/mnt/usb\"", "\"/" + wj + "mnt/usb\""},
        {"fichier\r\n/tmp/x", "fichier\r\n/" + wj + "tmp/x"},
        // A "/" inside a word, a date or a lone "/" is no path.
        {"Erreur d'entrée/sortie", "Erreur d'entrée/sortie"},
        {"a / b", "a / b"},
        {"//serveur/partage", "//serveur/partage"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(screenText(c.text), c.shown) << c.text;
}

// A path that fits a line is joined everywhere, so that it goes whole to the next line
// rather than be broken at an inner "/"; one longer than a line only as before.
TEST(ScreenText, KeepsAPathThatFitsALineWhole) {
    const FitsALine upTo30 = [](std::string_view word) { return cp1252::charCount(word) <= 30; };
    const Case cases[] = {
        {"du répertoire /srv/club/jeux/mes-fichiers.",
         "du répertoire /" + wj + "srv/" + wj + "club/" + wj + "jeux/" + wj + "mes-" + wj + "fichiers."},
        {"(/a/b_c+d)", "(/" + wj + "a/" + wj + "b_" + wj + "c+" + wj + "d)"},
        {"le /srv/club-de-jeux/dossier-des-tirages/tirages.dbl",
         "le /" + wj + "srv/club-" + wj + "de-" + wj + "jeux/dossier-" + wj + "des-" + wj + "tirages/tirages.dbl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenText(c.text, upTo30), c.shown) << c.text;
        EXPECT_EQ(writtenText(screenText(c.text, upTo30)), c.text) << c.text;
    }
}

// The width of a text in characters, for the path tables.
int characters(std::string_view text) { return static_cast<int>(cp1252::charCount(text)); }

TEST(PathLayout, ShortensAPathAtASlashWithItsNameWhole) {
    struct Shortened {
        std::string path;
        int room;
        std::string shown;
    };
    const std::string deep = "/home/Mes-jeux-de-loto-du-club/programme-final/tirages.dbl";  // 58 characters
    const Shortened cases[] = {
        {deep, 58, deep},
        {deep, 57, "/home/…/programme-final/tirages.dbl"},
        {deep, 35, "/home/…/programme-final/tirages.dbl"},
        {deep, 34, "/home/…/tirages.dbl"},
        {deep, 19, "/home/…/tirages.dbl"},
        {deep, 18, "…/tirages.dbl"},
        {deep, 5, "…/tirages.dbl"},  // the name whole, though wider
        {"/tirages.dbl", 5, "/tirages.dbl"},
        {"tirages.dbl", 5, "tirages.dbl"},
    };
    for (const Shortened& c : cases)
        EXPECT_EQ(shortenedPath(c.path, c.room, characters), c.shown) << c.path << " in " << c.room;
}

TEST(PathLayout, BreaksAPathAfterASlashOnly) {
    struct Broken {
        std::string path;
        int room;
        std::vector<std::string> lines;
    };
    const Broken cases[] = {
        {"/srv/club/jeux/mes-fichiers/tirages.dbl", 40, {"/srv/club/jeux/mes-fichiers/tirages.dbl"}},
        {"/srv/club/jeux/mes-fichiers/tirages.dbl", 28, {"/srv/club/jeux/mes-fichiers/", "tirages.dbl"}},
        {"/srv/club/jeux/mes-fichiers/tirages.dbl", 20, {"/srv/club/jeux/", "mes-fichiers/", "tirages.dbl"}},
        // A name wider than a line, broken where the line is full (at a character).
        {"/a/" + std::string(12, 'x') + "é", 5, {"/a/", "xxxxx", "xxxxx", "xxé"}},
    };
    for (const Broken& c : cases) EXPECT_EQ(pathLines(c.path, c.room, characters), c.lines) << c.path;
}

}  // namespace
}  // namespace qv
