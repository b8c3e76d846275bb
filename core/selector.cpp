/*
 * Holds the bounds of a lottery number choice and the chosen numbers, and runs the number dialog
 * until the choice meets those bounds. setSelect stores the most and least counts, and
 * setPrevSelect stores the earlier choice to preset. selectNbr reads both, replaces selection_
 * with what the dialog returns and sets nSelectedNbr_ to its size, or to 0 on cancel. selectedNbr
 * then reads the result by 1-based index.
 */
#include "core/selector.h"

#include "core/errors.h"
#include "core/services/services.h"

#include <algorithm>

namespace qv {

std::int16_t selector::selectedNbr(std::int16_t i) const {
    // Both bounds apply: after a cancel nSelectedNbr_ is 0, so every index fails even while
    // selection_ still holds numbers.
    if (i >= 1 && i <= nSelectedNbr_ && static_cast<std::size_t>(i) <= selection_.size())
        return selection_[static_cast<std::size_t>(i - 1)];
    showErrorBox(4301,
                 "Erreur fatale!!!\r\nImpossible d'accéder au numéro sélectionné " + std::to_string(i) +
                     ".\r\nL'index doit être strictement positif ou inférieur ou égal à " +
                     std::to_string(nSelectedNbr_) + ".\r\nVeuillez contacter le support technique.",
                 MsgIcon::Critical);
    return 0;
}

void selector::setSelect(std::int16_t nMax, std::int16_t nMin) {
    nSelectedNbr_ = nMax;
    nMinSelectedNbr_ = nMin;
}

void selector::setPrevSelect(std::int16_t n, const std::vector<std::int16_t>& nbr) {
    nPrevSelected_ = n;
    if (n > 0) selection_.assign(nbr.begin(), nbr.begin() + std::min<std::size_t>(nbr.size(), n));
}

void selector::selectNbr() {
    NumberRequest request;
    request.maxCount = std::max<int>(nSelectedNbr_, 0);
    request.minCount = nMinSelectedNbr_;
    // The earlier choice, cut to the most the grid accepts.
    const int k = nSelectedNbr_ == 0 ? nPrevSelected_ : std::min(nSelectedNbr_, nPrevSelected_);
    const std::size_t shown = std::min(static_cast<std::size_t>(std::max(k, 0)), selection_.size());
    request.preset.assign(selection_.begin(), selection_.begin() + static_cast<std::ptrdiff_t>(shown));
    for (;;) {
        const auto picked = numberPrompt().selectNumbers(request);
        if (!picked) {
            nSelectedNbr_ = 0;
            return;
        }
        selection_ = *picked;
        nSelectedNbr_ = static_cast<std::int16_t>(selection_.size());
        // The dialog shows again what the user left in it.
        request.preset = selection_;
        // An empty or short accept loops back with the dialog reopened on the kept numbers; only a
        // cancel leaves with a count of 0.
        if (nSelectedNbr_ == 0) {
            showErrorBox(4302, "Vous avez sélectionné aucun numéro! Utiliser le bouton \"Annuler\" pour sortir.",
                         MsgIcon::Information);
            continue;
        }
        if (nMinSelectedNbr_ > 0 && nSelectedNbr_ < nMinSelectedNbr_) {
            showErrorBox(4303, "Vous devez sélectionner au moins " + std::to_string(nMinSelectedNbr_) + " numéros!!!",
                         MsgIcon::Information);
            continue;
        }
        return;
    }
}

}  // namespace qv
