/*
 * Stores the eliminators in a vector addressed by 1-based positions and fills it from a fixed
 * table of labels and ranges. It checks that each switched-on eliminator among the first seven has
 * its value within its range. The whole program uses one shared set, reached through
 * curEliminators.
 */
#include "games/eliminators.h"

#include "core/errors.h"

namespace qv {
namespace {

// Maps a 1-based index to a vector position: with 8 items, 1 gives 0 and 8 gives 7, while 0 or 9
// raise kErrSubscript.
std::size_t position(std::int32_t index, std::size_t count) {
    if (index < 1 || static_cast<std::size_t>(index) > count) raiseSystemError(kErrSubscript);
    return static_cast<std::size_t>(index - 1);
}

struct Default {
    const char* label;
    std::int16_t valMin, valMax;
    const char* heading;
};

// The table's order gives each position its meaning. verify reads the heading for position i from
// entry i - 1, so entries must stay in the order init appends them. The eighth, with range 0 to 0
// and no heading, is never checked by verify.
constexpr std::array<Default, 8> kDefaults = {{
    {"Eliminer les combinaisons contenant plus de N numéros de la même dizaine", 2, 6,
     "Problème sur la définition de l'éliminateur de dizaines:"},
    {"Eliminer les combinaisons contenant plus de N numéros de la même septaine", 2, 6,
     "Problème sur la définition de l'éliminateur de septaines:"},
    {"Eliminer les combinaisons dont la somme des numéros est inférieure à", 21, 279,
     "Problème sur la définition de l'éliminateur de somme mini:"},
    {"Eliminer les combinaisons dont la somme des numéros est supérieure à", 21, 279,
     "Problème sur la définition de l'éliminateur de somme maxi:"},
    {"Eliminer les combinaisons contenant au moins N numéros pairs", 2, 6,
     "Problème sur la définition de l'éliminateur de nombres pairs:"},
    {"Eliminer les combinaisons contenant au moins N numéros impairs", 2, 6,
     "Problème sur la définition de l'éliminateur de nombres impairs:"},
    {"Eliminer les combinaisons contenant au moins N numéros consécutifs", 2, 6,
     "Problème sur la définition de l'éliminateur de numéros consécutifs:"},
    {"Eliminer les combinaisons contenant au moins l'un des numéros de la liste", 0, 0, ""},
}};

}  // namespace

void eliminator::showError(int code) {
    showErrorBox(code, "Erreur fatale!!!\r\nVeuillez contacter le support technique.", MsgIcon::Critical);
}

void eliminator::setEliminNbr(std::int16_t n, std::int16_t flag) {
    if (n < 1 || n > 49) {
        showError(2801);
        return;
    }
    flags_[static_cast<std::size_t>(n - 1)] = flag;
}

std::int16_t eliminator::eliminNbr(std::int16_t n) const {
    if (n < 1 || n > 49) {
        showError(2802);
        return 0;
    }
    return flags_[static_cast<std::size_t>(n - 1)];
}

eliminRec modEliminator::getEliminRec(const eliminator& e) {
    return eliminRec{e.label, e.Value, e.ValMin, e.ValMax, e.status};
}

// Eliminators that are off are skipped, and only the first failure is reported. For example, a
// third eliminator switched on with value 300 and range 21 to 279 shows error 2903 and stops. Only
// 2901 uses the information icon.
bool eliminators::verify() const {
    for (std::int32_t i = 1; i <= 7 && i <= Count(); ++i) {
        const eliminator& e = Item(i);
        if (e.status == 0) continue;
        if (e.Value > e.ValMax || e.Value < e.ValMin) {
            const int code = 2900 + i;
            const std::string text = std::string(kDefaults[static_cast<std::size_t>(i - 1)].heading) +
                                     "\r\nLa valeur doit être comprise entre " + std::to_string(e.ValMin) +
                                     " et " + std::to_string(e.ValMax);
            showErrorBox(code, text, code == 2901 ? MsgIcon::Information : MsgIcon::None);
            return false;
        }
    }
    return true;
}

void eliminators::init() {
    // Appends rather than resets, so a second call leaves sixteen items.
    for (const Default& d : kDefaults) Add(d.label, 0, d.valMin, d.valMax, 0);
}

// The returned reference points into the vector, and a later Add that makes the vector grow
// invalidates it.
eliminator& eliminators::Add(const std::string& label, std::int16_t value, std::int16_t valMin, std::int16_t valMax,
                             std::int16_t status) {
    eliminator& e = items_.emplace_back();
    e.label = label;
    e.Value = value;
    e.ValMin = valMin;
    e.ValMax = valMax;
    e.status = status;
    return e;
}

eliminator& eliminators::Item(std::int32_t index) { return items_[position(index, items_.size())]; }
const eliminator& eliminators::Item(std::int32_t index) const { return items_[position(index, items_.size())]; }

void eliminators::Remove(std::int32_t index) {
    // Later items move down one position.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position(index, items_.size())));
}

eliminators& curEliminators() {
    static eliminators instance;
    return instance;
}

}  // namespace qv
