#pragma once
// A game: the ordered grids the player means to play, kept as one contiguous list
// of 14-byte values. It is built from a game definition, from every combination of a
// selection or at random, filtered by the eliminators, verified against draws,
// saved to and loaded from ".lst" files and printed as a list or on play slips.
#include "core/gameComb.h"
#include "games/gameResult.h"
#include "games/progressBar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class Canvas;
class dbCombs;
class gameDef;
class lotoComb;
class selector;

class game {
public:
    static constexpr const char* kFilter = "Fichier jeu Quorvante (*.lst)|*.lst";
    static constexpr std::int16_t kFileType = 2;
    static constexpr std::size_t kRecordBytes = 128;
    static constexpr std::size_t kGridBytes = 14;

    // Appends a copy of the grid and returns the stored grid.
    gameComb& Add(const gameComb& grid);
    // The grid at a position 1..Count; any other position raises SystemError 9.
    gameComb& Item(std::int32_t index);
    const gameComb& Item(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(grids_.size()); }
    // Removes the grid at a position; the later grids move up. SystemError 9 outside 1..Count.
    void Remove(std::int32_t index);
    void clear() { grids_.clear(); }

    auto begin() const { return grids_.begin(); }
    auto end() const { return grids_.end(); }
    const std::vector<gameComb>& grids() const { return grids_; }
    // Keeps the first `count` grids (drops those added after them).
    void truncate(std::int32_t count);
    void reserve(std::size_t count) { grids_.reserve(count); }

    // File commands: ask for the file, then write or read it.
    void save();
    void load();
    // Writes the game to a file (a new file renamed over the old one); false after
    // the error box when the file could not be written.
    bool saveFile(const std::string& fullName) const;
    // Appends the grids of a game file. The game is unchanged when the file is
    // refused (header error, damaged records) or the user cancels. True when grids
    // were appended or the file held none.
    bool loadFile(const std::string& fullName);

    // Building (they append grids).
    bool ComputeDefinedGame(const gameDef& def, const selector& sel);
    bool ComputeManualGame(const selector& sel);
    bool ComputeRandomGame(std::int32_t nGrids, const selector& sel);
    // The selection form of the same three, for callers that hold the numbers.
    bool computeDefined(const gameDef& def, const std::vector<std::int16_t>& selection);
    bool computeManual(const std::vector<std::int16_t>& selection);
    bool computeRandom(std::int32_t nGrids, const std::vector<std::int16_t>& selection);

    // Removes every grid that an eliminator switched on in curEliminators rejects.
    void EliminComb();

    // Verification against one draw and against a list of combinations.
    gameResult verify(const lotoComb& draw) const;
    // The bar moves every 16 combinations and the window repaints then (no input runs).
    gameResult verifyCombList(const std::vector<lotoComb>& draws, std::int32_t n, ProgressBar& bar) const;

    // Printing. A slip holds eight grids, as does a page of the slip preview.
    static constexpr std::int32_t kGridsPerSlip = 8;
    // The slips (or preview pages) that `grids` grids fill.
    static std::int32_t slipsFor(std::int64_t grids) {
        return static_cast<std::int32_t>((grids + kGridsPerSlip - 1) / kGridsPerSlip);
    }
    void DisplayGrid(std::int32_t first, std::int32_t last, std::int32_t page, Canvas& picture) const;
    void PrintGameList() const;
    void PrintGameGrid() const;
    void PrintGameGridCanvas() const;
    // The list line of grid i (1-based) as printed.
    static std::string listLine(std::int32_t i, const gameComb& grid);

    // Error boxes 3101 to 3105.
    static void showError(int code, const std::vector<std::string>& params = {});

private:
    // Takes the grids appended after it was made back out of the game when it ends
    // before keep(): a build or a load that is cancelled, refused or fails on the way
    // (an allocation) leaves the game as it was.
    class Appending {
    public:
        explicit Appending(std::vector<gameComb>& grids) : grids_(grids), before_(grids.size()) {}
        ~Appending() {
            if (!kept_) grids_.resize(before_);
        }
        Appending(const Appending&) = delete;
        Appending& operator=(const Appending&) = delete;
        std::size_t before() const { return before_; }
        void keep() { kept_ = true; }

    private:
        std::vector<gameComb>& grids_;
        std::size_t before_;
        bool kept_ = false;
    };

    std::vector<gameComb> grids_;
};

// Checks the game against every draw of the database; refills `wins` with the draws
// in which each rank was won. The bar moves every 16 draws, when pending window
// events (input excluded) are processed too.
gameResult VerifyGame(const dbCombs& db, const game& g, ProgressBar& bar, gameWins& wins);

// The game in construction and the current game, created on first use.
game& composedGame();
game& currentGame();

}  // namespace qv
