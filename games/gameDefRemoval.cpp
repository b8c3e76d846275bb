// The removal of a user definition and the renumbering of the definitions after it.
//
// Every move is planned before anything changes: the settings keys may list the files
// in any order (a hand-edited settings file, one of another version), so the name a
// definition is given may still be another's. The files then move through free
// temporary names, and a file is only ever renamed, never rewritten: it keeps its
// bytes, its permissions and, for a link, its being a link. The settings are written
// once the files are parked; when they cannot be, the files go back and the removal
// has changed nothing.
//
// A removal stopped half way (the program killed, the machine stopped) is finished or
// undone at the next start from the temporary names alone: each tells where its file
// came from, where it goes, and how many keys its section had before the removal; the
// section has one key fewer once the keys are written.
#include "games/modGame.h"

#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/platform/profile.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

namespace qv::modGame {
namespace {

std::string inFolder(const std::string& name) { return files::join(programFolder(), name); }

bool onDisk(const std::string& name) { return !name.empty() && files::entryExists(inFolder(name)); }

// A definition after the removed one and the file it ends with.
struct Move {
    gameDef* def;
    std::string from, to;
    std::string parked;  // the temporary path of its file while the others move
    // A loaded definition whose file has gone since: written again under its new name.
    bool rewrite = false;
};

// The names kept by the definitions the removal leaves where they are: the user
// definitions of both lists but entry i and those after it.
std::set<std::string> namesThatStay(const gameDefList& list, std::int32_t i) {
    std::set<std::string> names;
    for (const gameDefList* each : {&reducedGames(), &fixedGames()})
        for (std::int32_t j = each->nBuiltin() + 1; j <= each->count(); ++j)
            if (each != &list || j < i) names.insert((*each)(j).fileName());
    return names;
}

// Each later definition takes the name of its new index when that name is free: no
// other definition keeps it and nothing else of that name is in the folder (the
// removed definition's file and the moving ones' own files are on their way out).
// Otherwise it keeps its name, or failing that takes the first free name of the
// pattern. A name of the user's own is never changed.
std::vector<Move> planMoves(gameDefList& list, std::int32_t i) {
    std::set<std::string> taken = namesThatStay(list, i), leaving;
    for (std::int32_t j = i; j <= list.count(); ++j)
        if (isOwnDefinitionName(list(j).fileName())) leaving.insert(list(j).fileName());
    const auto free = [&](const std::string& name) {
        return taken.count(name) == 0 && (leaving.count(name) != 0 || !onDisk(name));
    };
    std::vector<Move> moves;
    for (std::int32_t j = i + 1; j <= list.count(); ++j) {
        gameDef& def = list(j);
        Move move{&def, def.fileName(), def.fileName(), {}, false};
        if (move.from.empty() || isOwnDefinitionName(move.from)) {
            move.to = definitionFileName(list.fixedList(), j - list.nBuiltin() - 2);
            if (!free(move.to)) move.to = move.from;
            for (std::int32_t n = 0; move.to.empty() || !free(move.to); ++n)
                move.to = definitionFileName(list.fixedList(), n);
        }
        move.rewrite = !def.refused() && !onDisk(move.from);
        taken.insert(move.to);
        moves.push_back(std::move(move));
    }
    return moves;
}

// Renames, remembering each one so that they can be taken back in reverse order.
class Renames {
public:
    bool run(const std::string& from, const std::string& to) {
        if (!files::renameWithoutReplacing(from, to)) return false;
        record(from, to);
        return true;
    }
    void record(const std::string& from, const std::string& to) { done_.emplace_back(from, to); }
    void takeBack() {
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) files::renameWithoutReplacing(it->second, it->first);
        done_.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> done_;
};

// The temporary name of a file during a removal: "<source>.~move-<list><keys>-<destination>",
// list being "r" for the reduced systems and "f" for those with fixed numbers, keys
// the count of keys of that list's section before the removal; no destination for
// the removed definition's own file, which goes once the keys are written.
struct ParkedName {
    std::string source;
    bool fixedList = false;
    std::size_t keysBefore = 0;
    std::string destination;
};

constexpr std::string_view kParkedMark = ".~move-";

std::string parkedName(const ParkedName& parked) {
    return parked.source + std::string(kParkedMark) + (parked.fixedList ? "f" : "r") +
           std::to_string(parked.keysBefore) + "-" + parked.destination;
}

// The parts of a temporary name; nothing for any other name, or for one whose source
// or destination is not of the program's pattern (the only names a removal moves).
std::optional<ParkedName> parseParkedName(std::string_view name) {
    const auto mark = name.find(kParkedMark);
    if (mark == std::string_view::npos) return std::nullopt;
    ParkedName parked;
    parked.source = name.substr(0, mark);
    std::string_view rest = name.substr(mark + kParkedMark.size());
    if (rest.empty() || (rest.front() != 'r' && rest.front() != 'f')) return std::nullopt;
    parked.fixedList = rest.front() == 'f';
    rest.remove_prefix(1);
    const auto [end, fault] = std::from_chars(rest.data(), rest.data() + rest.size(), parked.keysBefore);
    if (fault != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '-')
        return std::nullopt;
    parked.destination = rest.substr(static_cast<std::size_t>(end - rest.data()) + 1);
    if (!isOwnDefinitionName(parked.source) || (!parked.destination.empty() && !isOwnDefinitionName(parked.destination)))
        return std::nullopt;
    return parked;
}

// Writes the keys of the moved definitions that change and removes the last key, in
// one save: either all of them reach the file or none does. The errno of the
// failure, or 0.
int writeKeys(const gameDefList& list, std::int32_t i, const std::vector<Move>& moves) {
    const std::int32_t first = i - list.nBuiltin() - 1;
    std::vector<ProfileFile::KeyChange> changes;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const std::string old = list(i + static_cast<std::int32_t>(m)).fileName();
        if (old != moves[m].to)
            changes.push_back({definitionKey(first + static_cast<std::int32_t>(m)), moves[m].to});
    }
    changes.push_back({definitionKey(list.nUser() - 1), std::nullopt});
    const files::SaveResult saved = settingsFile().writeKeys(list.section(), changes);
    return saved ? 0 : (saved.error() != 0 ? saved.error() : EIO);
}

}  // namespace

bool removeGameDef(std::int32_t i, gameDefList& list) {
    if (i <= list.nBuiltin() || i > list.count()) return false;
    std::vector<Move> moves = planMoves(list, i);
    const std::size_t keysBefore = definitionKeys(settingsFile(), list.fixedList()).size();
    const auto parkingPath = [&](const std::string& from, const std::string& to) {
        return inFolder(parkedName({from, list.fixedList(), keysBefore, to}));
    };

    // The removed definition's file of the program's pattern goes: parked now and
    // deleted at the end, or, refused at start-up, kept aside as it is.
    Renames renames;
    const gameDef& removed = list(i);
    const std::string removedName = removed.fileName();
    std::string removedParked;
    std::string failed;
    if (isOwnDefinitionName(removedName) && onDisk(removedName)) {
        const std::string path = inFolder(removedName);
        if (removed.refused()) {
            if (const auto aside = files::keepAside(path)) renames.record(path, *aside);
            else failed = path;
        } else {
            removedParked = parkingPath(removedName, {});
            if (!renames.run(path, removedParked)) failed = path;
        }
    }
    for (Move& move : moves) {
        if (!failed.empty() || move.to == move.from || !onDisk(move.from)) continue;
        const std::string path = inFolder(move.from);
        move.parked = parkingPath(move.from, move.to);
        if (!renames.run(path, move.parked)) failed = path;
    }
    const int error = failed.empty() ? writeKeys(list, i, moves) : files::lastWriteError();
    if (error != 0) {
        renames.takeBack();
        showFileFailure(error, failed.empty() ? settingsFile().path() : failed);
        return false;
    }

    if (!removedParked.empty()) files::remove(removedParked);
    list.removeAt(i);
    bool reported = false;
    for (Move& move : moves) {
        if (move.to == move.from) continue;
        move.def->setFileName(move.to);
        // A file that cannot take its new name stays parked, its bytes whole; the next
        // start moves it again.
        if (!move.parked.empty() && !files::renameWithoutReplacing(move.parked, inFolder(move.to)) && !reported) {
            reported = true;
            showSaveFailure(move.parked);
        }
        if (move.rewrite) move.def->save(-1, -1);
    }
    return true;
}

void finishInterruptedRemovals() {
    std::error_code error;
    std::vector<ParkedName> found;
    for (std::filesystem::directory_iterator it(programFolder(), error), end; !error && it != end; it.increment(error))
        if (const auto parked = parseParkedName(it->path().filename().string())) found.push_back(*parked);
    if (found.empty()) return;
    const ProfileFile settings = settingsFile();
    for (const ParkedName& parked : found) {
        const std::size_t keys = definitionKeys(settings, parked.fixedList).size();
        const std::string path = inFolder(parkedName(parked));
        if (keys == parked.keysBefore) {
            files::renameWithoutReplacing(path, inFolder(parked.source));  // keys not written: undone
        } else if (keys + 1 == parked.keysBefore) {
            // Keys written: the removed file goes, the others take their new names.
            if (parked.destination.empty()) files::remove(path);
            else files::renameWithoutReplacing(path, inFolder(parked.destination));
        }
        // Another count: not this removal's name (left as it is, its bytes whole).
    }
}

}  // namespace qv::modGame
