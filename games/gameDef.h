#pragma once
// A game definition: grids written over positions 1..nSelect of the player's own
// selection, either a reduced system (nWin numbers promised when nCond of the
// selection are drawn) or a system whose first nFixed positions are in every grid.
// User definitions live in ".gam" files of the program's folder.
#include "core/gameComb.h"
#include "core/services/canvas.h"
#include "core/xFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class ProfileFile;

class gameDef {
public:
    gameDef() = default;

    const std::shared_ptr<xFile>& file() const { return file_; }
    // The name of its file in the program's folder; empty when it has none.
    std::string fileName() const { return file_ ? file_->name() : std::string(); }
    void setFile(std::shared_ptr<xFile> file) { file_ = std::move(file); }
    std::int32_t nComb() const { return nComb_; }
    std::int16_t nCond() const { return nCond_; }
    void setNCond(std::int16_t v) { nCond_ = v; }
    std::int16_t nFixed() const { return nFixed_; }
    void setNFixed(std::int16_t v) { nFixed_ = v; }
    std::int16_t nWin() const { return nWin_; }
    void setNWin(std::int16_t v) { nWin_ = v; }
    std::int16_t nSelect() const { return nSelect_; }
    void setNSelect(std::int16_t v) { nSelect_ = v; }
    const std::string& label() const { return label_; }
    void setLabel(std::string v) { label_ = std::move(v); }
    // The longest label the file holds: its record of 128 bytes less the count.
    static constexpr std::size_t kMaxLabelChars = 126;

    // Grid i for 1 <= i <= nComb; otherwise error box 3201 and no grid. Grids are held
    // by value: the pointer stays valid until the definition's grids change.
    const qv::gameComb* gameComb(std::int32_t i) const;
    // Adds a grid parsed from "01 / 02 / 03 / 04 / 05 / 06".
    void addStrComb(std::string_view text);
    // Adds a copy of the grid.
    void addGameComb(const qv::gameComb& grid);
    const std::vector<qv::gameComb>& grids() const { return grids_; }

    // Asks for a file name and writes the text export; false when no file was chosen
    // or it could not be written.
    bool Export() const;
    // The lines of the text export: the label, then one "01;02;03;04;07;08" line per grid.
    std::vector<std::string> exportLines() const;
    // Prints the page heading and the listing on the current printer; nothing when no
    // printer is installed (error 2301).
    void printDef() const;
    // The listing of the printout after the page heading: the six labelled rows, an
    // empty line and one numbered line per grid, in Arial 10.
    void printDefBody(Canvas& canvas) const;

    // Stores the definition in its ".gam" file. With iRed >= 0 the definition first
    // gets the file "rgame-<iRed>.gam" (nFixed 0) or "fgame-<iFix>.gam" and its settings
    // key; with iRed < 0 it keeps its file. False when the file could not be written.
    bool save(std::int16_t iRed, std::int16_t iFix);
    // The same with the list (reduced systems or systems with fixed numbers) named by
    // the caller instead of read from nFixed.
    bool saveAs(bool fixedList, std::int16_t k);
    // Reads the definition from its file in the program's folder. False, with the
    // definition unchanged, when the header check fails or the body is not a sound
    // definition (absurd counts, positions outside 1..nSelect, a truncated file).
    bool load();
    // Whether the file was refused by the last load: its bytes are then kept aside
    // (renamed "<name>.bak") before anything is written in its place.
    bool refused() const { return refused_; }
    // Names the definition's file in the program's folder; nothing is read or written.
    void setFileName(const std::string& name);
    // Runs the reduced-system search; false when it was cancelled or the counts are
    // outside 0 <= nFixed < nWin <= 6 <= nSelect <= 49 (then nothing changes).
    bool compute(std::int16_t nFixed, std::int16_t nWin, std::int16_t nSelect);
    // Asks for a new label and rewrites the file; Cancel keeps the old label and file.
    void rename();

    // Replaces the grids (the search's result).
    void setGrids(std::vector<qv::gameComb> grids);

private:
    void showError(int code, const std::vector<std::string>& params) const;
    bool writeFile();

    std::string label_;
    std::int16_t nSelect_ = 0, nWin_ = 0, nFixed_ = 0, nCond_ = 0;
    std::int32_t nComb_ = 0;
    std::shared_ptr<xFile> file_;
    std::vector<qv::gameComb> grids_;
    bool refused_ = false;
};

// Asks the user for a definition's label with `prompt` until it is one its file keeps
// as given: in code page 1252 and of gameDef::kMaxLabelChars characters at most. A label
// the file would change (its characters outside the code page read back as "?", its
// end cut) is refused in a box that names those characters and its length, then asked
// for again, offered as the file could keep it. Nothing when the user cancels.
std::optional<std::string> askDefinitionLabel(const std::string& prompt);

// A plain file name: not empty, no folder part, no "..". File names read from a
// ".gam" file or the settings file are used only when they pass.
bool isPlainFileName(std::string_view name);
// A definition file a settings key may name: a plain file name ending in ".gam" (so
// never the draw database, the settings file or a payout table).
bool isDefinitionFileName(std::string_view name);
// A name of the program's own pattern, "rgame-" or "fgame-", a number and ".gam": the
// only files a removal or a renumbering deletes or renames.
bool isOwnDefinitionName(std::string_view name);
// The settings section, key and file name of user definition k (from 0) of the
// reduced systems or of the systems with fixed numbers.
const char* definitionSection(bool fixedList);
std::string definitionKey(std::int32_t k);
std::string definitionFileName(bool fixedList, std::int32_t k);

// A key jeu<index> of a list's settings section and the file name it holds, without
// the blanks around it; `part` 0 under the section's first header, 1 and on under a
// header a hand-edited file repeats.
struct DefinitionKey {
    std::int32_t index;
    std::string fileName;
    int part = 0;
};
// Every key jeu0, jeu1, ... of the list's section, in index order, wherever the file
// has it: a gap (jeu0, jeu2) or a key out of order hides no later key. A key holding
// "rien" (the value every read of a missing key gives) is no key. The keys under a
// repeated header follow, each part in index order, so that none is hidden.
std::vector<DefinitionKey> definitionKeys(const ProfileFile& settings, bool fixedList);

}  // namespace qv
