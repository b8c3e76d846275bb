// gameDef::compute: the reduced-system search inside the progress dialog, which
// shows each phase and whose Cancel mark is read at every step of the search.
#include "games/gameDef.h"

#include "core/platform/numtext.h"
#include "core/services/services.h"
#include "games/reducedSearch.h"

#include <tuple>

namespace qv {
namespace {

class ProgressObserver final : public reducedSearch::Observer {
public:
    explicit ProgressObserver(ProgressDialog& dialog) : dialog_(dialog) {}
    bool reachedSearch() const { return phase_ == reducedSearch::Phase::Search; }

    void beginPhase(reducedSearch::Phase phase, std::int64_t total) override {
        using reducedSearch::Phase;
        phase_ = phase;
        if (phase == Phase::Search) {
            dialog_.setInfo("Calcul du jeu réduit...");
            dialog_.setBarVisible(ProgressBarId::Inner, true);
            dialog_.setBarVisible(ProgressBarId::Main, true);
            dialog_.setBarRange(ProgressBarId::Main, 1, static_cast<double>(total));
            // The inner bar shows the p-tuples covered so far.
            dialog_.setBarRange(ProgressBarId::Inner, 1, static_cast<double>(total));
            dialog_.setBarValue(ProgressBarId::Inner, 1);
        } else {
            dialog_.setInfo(phase == Phase::Candidates ? "Recherche des p-uplets" : "Initialisations...");
            dialog_.setBarVisible(ProgressBarId::Inner, false);
            dialog_.setBarVisible(ProgressBarId::Main, true);
            dialog_.setBarRange(ProgressBarId::Main, 1, static_cast<double>(total) + 1);
        }
        dialog_.setBarValue(ProgressBarId::Main, 1);
        dialog_.setCancelMark("0");
    }

    bool keepGoing(std::int64_t done, std::int64_t covered) override {
        events().processEvents();
        dialog_.setBarValue(ProgressBarId::Main, static_cast<double>(done));
        if (phase_ == reducedSearch::Phase::Search)
            dialog_.setBarValue(ProgressBarId::Inner, static_cast<double>(covered < 1 ? 1 : covered));
        return numtext::leadingNumber(dialog_.cancelMark()) != 1;
    }

private:
    ProgressDialog& dialog_;
    reducedSearch::Phase phase_ = reducedSearch::Phase::Candidates;
};

}  // namespace

bool gameDef::compute(std::int16_t nFixed, std::int16_t nWin, std::int16_t nSelect) {
    if (!reducedSearch::validParameters(nFixed, nWin, nSelect)) return false;
    auto counts = std::tie(nFixed_, nWin_, nCond_, nSelect_);
    const std::tuple<std::int16_t, std::int16_t, std::int16_t, std::int16_t> before = counts;
    counts = std::tuple(nFixed, nWin, nWin, nSelect);

    auto dialog = progress().open();
    dialog->setCaption("Calcul d'un jeu itteratif");
    ProgressObserver observer(*dialog);
    std::vector<qv::gameComb> grids;
    bool done = false;
    try {
        done = reducedSearch::search(nFixed, nWin, nSelect, grids, &observer);
    } catch (...) {
        // A search that fails on the way (out of memory) leaves the definition as it was.
        counts = before;
        throw;
    }
    dialog.reset();  // unloads the dialog
    // A search stopped before its third phase chose no grid: the old ones stay.
    if (observer.reachedSearch()) setGrids(std::move(grids));
    return done;
}

}  // namespace qv
