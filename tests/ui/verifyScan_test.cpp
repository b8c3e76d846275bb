// The scan of the whole history drives a window's progress bar and lets it repaint.
#include "core/draws/dbCombs.h"
#include "games/game.h"
#include "support/FakeServices.h"
#include "ui/services/QtProgressBar.h"
#include "ui/services/QtServices.h"

#include <gtest/gtest.h>

#include <QProgressBar>

namespace qv::ui {
namespace {

// The draw 1 to 6, complementary 7.
lotoComb oneToSix() {
    lotoComb d;
    for (int k = 1; k <= 6; ++k) d.setNum(k, static_cast<std::int16_t>(k));
    d.compl_ = 7;
    return d;
}

TEST(VerifyScanTest, MovesTheBarAndLetsTheWindowRepaintEvery16Draws) {
    test::FakeServices fakes;
    int passes = 0;
    fakes.events.onEvents = [&passes] { ++passes; };
    dbCombs db;
    const lotoComb d = oneToSix();
    for (int i = 0; i < 40; ++i) db.Add(1000 + i, 1, d, false);
    game g;
    g.Add(gameComb::make({1, 2, 3, 10, 11, 12}, 39));
    QProgressBar widget;
    QtProgressBar bar(widget);
    gameWins wins;
    const gameResult r = VerifyGame(db, g, bar, wins);
    EXPECT_EQ(r.nWin(5), 40);
    EXPECT_EQ(wins.nWins(5), 40);
    EXPECT_EQ(widget.minimum(), 1);
    EXPECT_EQ(widget.maximum(), 40);
    EXPECT_EQ(widget.value(), 1);
    EXPECT_EQ(passes, 2);  // at draws 16 and 32
}

// "Aléatoire" of "Performances": the run over random combinations repaints the
// window every 16 combinations as the scan does, whatever the number of rounds.
TEST(VerifyScanTest, RandomCombinationsLetTheWindowRepaintEvery16) {
    test::FakeServices fakes;
    std::vector<int> barAtPass;
    QProgressBar widget;
    fakes.events.onEvents = [&] { barAtPass.push_back(widget.value()); };
    const std::vector<lotoComb> combs(1000, oneToSix());
    game g;
    g.Add(gameComb::make({1, 2, 3, 10, 11, 12}, 39));
    QtProgressBar bar(widget);
    const gameResult r = g.verifyCombList(combs, 1000, bar);
    EXPECT_EQ(r.nWin(5), 1000);
    EXPECT_EQ(barAtPass.size(), 62u);  // 1000 / 16
    ASSERT_FALSE(barAtPass.empty());
    EXPECT_EQ(barAtPass.front(), 16);
    EXPECT_EQ(barAtPass.back(), 992);
    EXPECT_EQ(widget.value(), 1);
}

}  // namespace
}  // namespace qv::ui
