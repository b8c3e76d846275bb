// What a box shows of a text: the French spacing and the paths and names kept whole,
// the text read the same.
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

}  // namespace
}  // namespace qv
