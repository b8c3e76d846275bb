/*
 * Holds a game's grids in order under positions 1..Count, shows the game's error boxes and hands
 * out the two shared games. Item and Remove turn a position into a vector index through
 * position(), so every access is checked before it touches the vector. truncate can only shrink
 * the list. composedGame and currentGame each return their own function-local static game, made on
 * the first call and the same object on every later call.
 */
#include "games/game.h"

#include "core/errors.h"

namespace qv {
namespace {

// Maps a 1-based position to a vector index, e.g. 3 of 5 grids gives 2; 0, negatives and 6 raise
// the subscript error instead of returning.
std::size_t position(std::int32_t index, std::size_t count) {
    if (index < 1 || static_cast<std::size_t>(index) > count) raiseSystemError(kErrSubscript);
    return static_cast<std::size_t>(index - 1);
}

}  // namespace

// The returned reference may no longer be valid after a later Add that makes the vector
// reallocate.
gameComb& game::Add(const gameComb& grid) { return grids_.emplace_back(grid); }

gameComb& game::Item(std::int32_t index) { return grids_[position(index, grids_.size())]; }

const gameComb& game::Item(std::int32_t index) const { return grids_[position(index, grids_.size())]; }

void game::Remove(std::int32_t index) {
    grids_.erase(grids_.begin() + static_cast<std::ptrdiff_t>(position(index, grids_.size())));
}

// A negative count, or one at or above Count, changes nothing; e.g. 3 of 5 grids keeps grids 1 to
// 3.
void game::truncate(std::int32_t count) {
    if (count >= 0 && static_cast<std::size_t>(count) < grids_.size()) grids_.resize(static_cast<std::size_t>(count));
}

void game::showError(int code, const std::vector<std::string>& p) {
    // A parameter the caller did not pass reads as an empty string, so a short list never indexes
    // past p.
    auto param = [&](std::size_t i) { return i < p.size() ? p[i] : std::string(); };
    std::string text;
    switch (code) {
    case 3101:
        text = "Vous devez avoir sélectionné exactement " + param(0) +
               " numéros pour utiliser ce système de jeu.\r\nLe calcul est impossible!";
        break;
    case 3102: text = "Le nombre de grilles à calculer n'a pas été précisé!"; break;
    case 3103:
        text = "Impossible de réaliser " + param(0) + " grilles aléatoires " +
               "toutes distinctes avec une sélection de seulement " + param(1) + "!";
        break;
    case 3104:
        text = "Le fichier " + param(0) + " n'est pas un fichier jeu valide\u00A0: " + param(1) +
               ".\r\nLe jeu n'a pas été modifié.";
        break;
    case 3105:
        text = "La première grille à imprimer (" + param(0) + ") doit être comprise entre 1 et la dernière (" +
               param(1) + ")!";
        break;
    // Codes without their own text still get a box, reading "Erreur " and the number.
    default: text = "Erreur " + std::to_string(code); break;
    }
    showErrorBox(code, text, MsgIcon::Information);
}

game& composedGame() {
    static game instance;
    return instance;
}

game& currentGame() {
    static game instance;
    return instance;
}

}  // namespace qv
