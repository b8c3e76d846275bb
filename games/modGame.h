#pragma once
// The two program-wide lists of game definitions, reduced systems and systems with
// fixed numbers: the built-in entries first, then the user's, each stored in its own
// ".gam" file and listed under the keys jeu0, jeu1, ... of the list's settings section.
#include "games/gameDef.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv::modGame {

// One list; entries are 1-based.
class gameDefList {
public:
    gameDefList(bool fixedList, std::int32_t nBuiltin) : fixedList_(fixedList), nBuiltin_(nBuiltin) {}

    std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
    std::int32_t nBuiltin() const { return nBuiltin_; }
    std::int32_t nUser() const { return count() - nBuiltin_; }
    // True for the systems with fixed numbers: their section and file prefix.
    bool fixedList() const { return fixedList_; }
    const char* section() const;

    gameDef& operator()(std::int32_t i) { return *entries_.at(static_cast<std::size_t>(i) - 1); }
    const gameDef& operator()(std::int32_t i) const { return *entries_.at(static_cast<std::size_t>(i) - 1); }
    // Appends a new, empty definition and returns it.
    gameDef& append();
    void removeAt(std::int32_t i);
    void clear() { entries_.clear(); }

private:
    bool fixedList_;
    std::int32_t nBuiltin_;
    std::vector<std::unique_ptr<gameDef>> entries_;
};

gameDefList& reducedGames();
gameDefList& fixedGames();
inline std::int32_t nReducedGames() { return reducedGames().count(); }
inline std::int32_t nFixedGames() { return fixedGames().count(); }
constexpr std::int32_t nBuiltinReducedGames = 9;
constexpr std::int32_t nBuiltinFixedGames = 1;

// The main window's record of the game-design sub-tab on which the game in
// construction was last computed (0 "Réduits" to 3 "Aléatoire").
std::int32_t& composedGameTab();

// Start-up: the built-in definitions, then the combination work tables.
void initGames();
// Start-up: lists and loads the user definitions of both settings sections.
void loadGameDefs();
// Appends a definition sharing the source's grids and counts, named by the user
// (Cancel keeps the source's label). The caller saves it. Always true.
bool addGameDef(const gameDef& source, gameDefList& list);
// Saves the definition addGameDef appended last to the list: its file, then the key of
// its index. When the save fails (its box shown), the definition is taken back off the
// list, which then shows only what the next start lists. False then.
bool saveAddedGameDef(gameDefList& list);
// Removes user entry i of the list with its key and file; the entries after it take
// the keys and files of their new indexes. A file another definition names is never
// written over or deleted (keys out of file order keep their files, moved through free
// names), and a file keeps its permissions and stays a link when it was one. False,
// with nothing changed and the cause shown once, when the settings or a file could not
// be changed; also for an entry that is not a user definition.
bool removeGameDef(std::int32_t i, gameDefList& list);
// Start-up, before the definitions are listed: finishes a removal stopped after its
// keys were written, or undoes one stopped before, from the record of temporary names
// the settings save of its keys wrote. While the settings cannot be read, no file
// moves: the start says that the removal waits. A file whose name is taken meanwhile
// stays under its temporary name.
void finishInterruptedRemovals();

}  // namespace qv::modGame
