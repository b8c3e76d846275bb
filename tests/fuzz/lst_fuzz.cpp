// Games ".lst", loaded into a game of one grid. A refused file leaves the game as it
// was; an accepted one appends grids of six different numbers of 1..49, and the game
// saves and loads back the same grids.
#include "games/game.h"
#include "support/fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::Run run(data, size, "jeu.lst");
    const auto& dir = run.dir;

    game g;
    g.Add(gameComb::make({1, 2, 3, 4, 5, 6}, 21));
    const auto before = fuzz::gridsOf(g.grids());
    if (!g.loadFile(run.path)) {
        QV_FUZZ_CHECK(fuzz::gridsOf(g.grids()) == before);
        QV_FUZZ_CHECK(!run.services.messages.shown.empty());  // the refusal is reported
        return 0;
    }
    for (const auto& row : fuzz::gridsOf(g.grids())) {
        int sum = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            QV_FUZZ_CHECK(row[k] >= 1 && row[k] <= 49);
            for (std::size_t j = 0; j < k; ++j) QV_FUZZ_CHECK(row[j] != row[k]);
            sum += row[k];
        }
        QV_FUZZ_CHECK(row[6] == sum);
    }
    QV_FUZZ_CHECK(g.saveFile(dir.file("again.lst")));
    game again;
    QV_FUZZ_CHECK(again.loadFile(dir.file("again.lst")));
    QV_FUZZ_CHECK(fuzz::gridsOf(again.grids()) == fuzz::gridsOf(g.grids()));
    return 0;
}
