// The eliminators' start-up step: after the default payout table, events after it.
#include "app/startupSteps.h"
#include "games/eliminators.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// Checks that the eliminators' start-up step sits directly after the default payout table's step,
// runs no events before it, and that its action fills emptied eliminators with 8.
TEST(GamesStartupStepTest, EliminatorsFollowThePayoutTable) {
    const auto steps = app::startupSteps();
    auto at = [&steps](const std::string& line) {
        return std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.logLine == line; });
    };
    const auto payout = at("modMain.Main: Chargement du fichier de rapport par défaut");
    const auto elim = at("modMain.Main: Initialisation des éliminateurs");
    ASSERT_NE(elim, steps.end());
    ASSERT_NE(payout, steps.end());
    EXPECT_EQ(elim - payout, 1);
    EXPECT_FALSE(elim->eventsBefore);

    // Reset first, so the count of 8 comes from this action alone.
    curEliminators() = eliminators{};
    elim->action();
    EXPECT_EQ(curEliminators().Count(), 8);
}

}  // namespace
}  // namespace qv
