// The ".gam" file of a user definition: fixed records of 128 bytes, the header, the
// file's own name, the label, the four counts, nComb, then one record per grid.
#include "games/gameDef.h"

#include "core/appState.h"
#include "core/appInfo.h"
#include "core/errors.h"
#include "core/modMaths.h"
#include "core/platform/blanks.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::size_t kRecord = 128;
constexpr std::size_t kGridBytes = 14;
// A text item is its 16-bit count and its characters within one record.
constexpr std::size_t kMaxTextChars = kRecord - 2;
static_assert(kMaxTextChars == gameDef::kMaxLabelChars);

// Record 8 holds nComb; grid i is record 8 + i.
constexpr std::size_t kFirstGridRecord = 8;

std::size_t recordStart(std::size_t record) { return (record - 1) * kRecord; }

// Reads one grid of six different positions 1 to nSelect; false for any other.
bool readGrid(files::ByteReader& in, std::int16_t nSelect, std::vector<gameComb>& grids) {
    gameComb grid;
    int total = 0;
    std::uint64_t seen = 0;
    for (int place = 1; place <= 6; ++place) {
        const std::int16_t v = in.i16();
        if (v < 1 || v > nSelect || (seen >> v & 1) != 0) return false;
        seen |= std::uint64_t{1} << v;
        grid.setNum(place, v);
        total += v;
    }
    grid.sum = static_cast<std::int16_t>(total);
    grids.push_back(grid);
    return true;
}

// Whether the counts read from a file describe a definition the program can use.
bool soundCounts(std::int16_t nCond, std::int16_t nFixed, std::int16_t nSelect, std::int16_t nWin,
                 std::int32_t nComb) {
    return nSelect >= 6 && nSelect <= 49 && nWin >= 1 && nWin <= 6 && nFixed >= 0 && nFixed < nWin &&
           nCond >= 0 && nCond <= nSelect && nComb >= 0;
}

// Whether a settings key of either list names the file.
bool namedByAKey(const ProfileFile& settings, const std::string& name) {
    for (const bool fixedList : {false, true})
        for (const DefinitionKey& key : definitionKeys(settings, fixedList))
            if (key.fileName == name) return true;
    return false;
}

}  // namespace

bool gameDef::saveAs(bool fixedList, std::int16_t k) {
    const ProfileFile settings = settingsFile();
    const char* section = definitionSection(fixedList);
    // The name of the index may be another definition's when the keys are not in file
    // order (a hand-edited settings file, a renumbering that kept a name), or a file no
    // key names (a stray, a system set aside): the first name that no key names and no
    // file has is taken instead.
    const auto taken = [&](const std::string& name) {
        return namedByAKey(settings, name) || files::entryExists(files::join(programFolder(), name));
    };
    std::string name = definitionFileName(fixedList, k);
    for (std::int32_t n = 0; taken(name); ++n) name = definitionFileName(fixedList, n);
    setFileName(name);
    // The file first, then the key naming it: a key never names a file that was not
    // written. A file no key came to name is the save's own, and goes.
    if (!writeFile()) return false;
    if (!settings.writeString(section, definitionKey(k), file_->name())) {
        files::remove(files::join(programFolder(), name));
        showSaveFailure(settings.path());
        return false;
    }
    return true;
}

bool gameDef::save(std::int16_t iRed, std::int16_t iFix) {
    if (iRed >= 0) return saveAs(nFixed_ != 0, nFixed_ == 0 ? iRed : iFix);
    if (!file_) return false;
    return writeFile();
}

bool gameDef::writeFile() {
    const std::string path = files::join(programFolder(), file_->name());
    // The bytes of a file refused at start-up are kept aside, never written over.
    if (refused_ && files::entryExists(path) && !files::keepAside(path)) {
        showSaveFailure(path);
        return false;
    }
    refused_ = false;
    fileHead head;
    head.initialize(3);
    files::Bytes bytes;
    files::ByteWriter out(bytes);
    auto record = [&](std::size_t r) { out.padTo(recordStart(r)); };
    record(1);
    head.writeRecord(out);
    record(2);
    out.varText(cp1252::leftChars(file_->name(), kMaxTextChars));
    record(3);
    out.varText(cp1252::leftChars(label_, kMaxTextChars));
    const std::int16_t counts[] = {nCond_, nFixed_, nSelect_, nWin_};
    for (std::size_t i = 0; i < 4; ++i) {
        record(4 + i);
        out.i16(counts[i]);
    }
    record(8);
    out.i32(nComb_);
    for (std::int32_t i = 1; i <= nComb_; ++i) {
        record(8 + static_cast<std::size_t>(i));
        int total = 0;
        for (auto v : grids_[static_cast<std::size_t>(i) - 1].numbers()) {
            out.i16(v);
            total += v;
        }
        out.i16(static_cast<std::int16_t>(total));
    }
    // The records of a longer earlier file stay after the last grid, as when the
    // records are written in place; they are copied piece by piece, never read whole.
    return reportSave(files::replaceWritingOver(path, 0, [&bytes](files::Bytes& head) { head = bytes; }), path);
}

bool gameDef::load() {
    if (!file_) file_ = std::make_shared<xFile>();
    xFile& file = *file_;
    file.setPath(programFolder());
    // Records 1 to 8 first; the grids after them are read a piece at a time, once
    // the counts say how many the definition can hold.
    const std::string path = files::join(programFolder(), file.name());
    refused_ = true;  // until the whole file has proved sound
    files::ReadFile source(path);
    // A file that is missing or cannot be read says so, with its name.
    if (!source.isOpen()) {
        showReadFailure(path, source.fault(), "");
        return false;
    }
    const files::Bytes bytes = source.read(0, recordStart(kFirstGridRecord + 1)).value_or(files::Bytes{});
    files::ByteReader in(bytes);
    if (!file.head().readRecord(in)) file.head().convert("", "", 0, "", "");
    if (!file.verifyHead(3)) return false;

    // A read past the end of the file, or a text running out of its record, fails.
    bool sound = true;
    auto at = [&](std::size_t record) { in.seek(recordStart(record)); };
    auto text = [&](std::size_t record) {
        at(record);
        std::string value = in.varText();
        if (in.pos() > recordStart(record) + kRecord) sound = false;
        return value;
    };
    // The name recorded in the file is checked with its record but not used: the file
    // keeps the name it was opened under, the one its settings key gives. Another name
    // (another definition's file, the draw database) would make the next rename write
    // over that file and a removal delete it.
    text(2);
    const std::string label = text(3);
    std::int16_t counts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        at(4 + i);
        counts[i] = in.i16();
    }
    at(8);
    const std::int32_t nComb = in.i32();
    const auto [nCond, nFixed, nSelect, nWin] = counts;
    // A system never needs more grids than there are grids of its positions, nor can
    // the file hold more records than its length.
    sound = sound && in.ok() && soundCounts(nCond, nFixed, nSelect, nWin, nComb) &&
            nComb <= modMaths::computeCnk(nSelect, 6) && static_cast<std::uint64_t>(nComb) <= source.size() / kRecord;
    std::vector<qv::gameComb> grids;
    if (sound) grids.reserve(static_cast<std::size_t>(nComb));
    constexpr std::size_t kPieceRecords = 512;
    for (std::int32_t first = 1; sound && first <= nComb; first += static_cast<std::int32_t>(kPieceRecords)) {
        const auto count = std::min<std::size_t>(kPieceRecords, static_cast<std::size_t>(nComb - first + 1));
        const auto piece = source.read(recordStart(kFirstGridRecord + static_cast<std::size_t>(first)),
                                       (count - 1) * kRecord + kGridBytes);
        if (!piece) break;
        files::ByteReader grid(*piece);
        for (std::size_t k = 0; sound && k < count; ++k) {
            grid.seek(k * kRecord);
            sound = readGrid(grid, nSelect, grids) && grid.ok();
        }
    }
    if (source.fault() == files::ReadFault::Io) {
        showReadFailure(path, files::ReadFault::Io, "");
        return false;
    }
    if (!sound) {
        file.showUnknownFormat();
        return false;
    }
    refused_ = false;
    label_ = label;
    nCond_ = nCond;
    nFixed_ = nFixed;
    nSelect_ = nSelect;
    nWin_ = nWin;
    setGrids(std::move(grids));
    return true;
}

}  // namespace qv
