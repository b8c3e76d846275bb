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
// undone at the next start that can read the settings: never while they cannot be read,
// nor while the settings file is not there (a link to a share not mounted yet, a file
// lost), since its keys were there when the removal began. Each temporary name tells
// where its file came from and where it goes. The keys decide first: where they
// already name the files of one side of the removal, it ends on that side, so that
// every system they list has its file. Where they name both sides or neither, the
// record decides: the settings save that writes the keys also writes the record of the
// temporary names (keys "deplace0", "deplace1", ... of the list's section), so a name
// the record holds belongs to a removal whose keys were written, and any other to one
// whose keys were not. A record that says the other of the keys (its lines deleted or
// the keys put back by hand) is said in the start-up box, with what became of each
// file, and so is a name that neither decides; a file given back its name that no key
// names gets a key of its own, so that no system is hidden. Never a count of keys,
// which an unreadable or hand-edited settings file changes as well.
#include "games/modGame.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/platform/profile.h"
#include "core/services/services.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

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

// The temporary name of a file during a removal:
// "<source>.~move-<list>.<removal>-<destination>", list being "r" for the reduced
// systems and "f" for those with fixed numbers, removal the mark of this removal among
// all (the process and the time), no destination for the removed definition's own
// file, which goes once the keys are written. Earlier versions wrote the count of keys
// of the list's section before the removal in place of "." and the mark.
struct ParkedName {
    std::string source;
    bool fixedList = false;
    std::string removal;  // ".<mark>", or the count of keys of an earlier version's name
    std::string destination;
    bool recorded() const { return removal.starts_with('.'); }
};

constexpr std::string_view kParkedMark = ".~move-";

std::string parkedName(const ParkedName& parked) {
    return parked.source + std::string(kParkedMark) + (parked.fixedList ? "f" : "r") + parked.removal + "-" +
           parked.destination;
}

std::string newRemovalMark() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "." + std::to_string(::getpid()) + "." +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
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
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    parked.removal = rest.substr(0, dash);
    const bool digitsAndDots = std::all_of(parked.removal.begin(), parked.removal.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!digitsAndDots || (!parked.recorded() && parked.removal.find('.') != std::string::npos)) return std::nullopt;
    parked.destination = rest.substr(dash + 1);
    if (!isOwnDefinitionName(parked.source) || (!parked.destination.empty() && !isOwnDefinitionName(parked.destination)))
        return std::nullopt;
    return parked;
}

// The record of a removal's temporary names, keys of the list's section.
constexpr std::string_view kRecordKey = "deplace";

// Whatever its case, as every name of the settings file: "DEPLACE0" written by hand is
// the record's key, and is read and cleared with the others.
bool isRecordKey(const std::string& name) { return numberedKeyDigits(name, kRecordKey).has_value(); }

// The temporary names the record of the list's section holds, under whichever of the
// section's headers a hand-edited file has put them.
std::set<std::string> recordedNames(const ProfileFile& settings, bool fixedList) {
    std::set<std::string> names;
    for (const auto& key : settings.sectionKeys(definitionSection(fixedList)))
        if (isRecordKey(key.name)) names.insert(key.value);
    return names;
}

// Changes that remove the record keys of the section whose name `gone` says.
std::vector<ProfileFile::KeyChange> recordRemovals(const ProfileFile& settings, bool fixedList,
                                                   const std::function<bool(const std::string&)>& gone) {
    std::vector<ProfileFile::KeyChange> changes;
    for (const auto& key : settings.sectionKeys(definitionSection(fixedList)))
        if (isRecordKey(key.name) && gone(key.value)) changes.push_back({key.name, std::nullopt});
    return changes;
}

// Removes from the record the temporary names no longer in the folder.
void clearRecord(const ProfileFile& settings, bool fixedList) {
    const auto changes = recordRemovals(settings, fixedList, [](const std::string& name) { return !onDisk(name); });
    if (!changes.empty()) settings.writeKeys(definitionSection(fixedList), changes);
}

// Writes the keys of the moved definitions that change and removes the last key, in
// one save: either all of them reach the file or none does. The errno of the
// failure, or 0.
int writeKeys(const gameDefList& list, std::int32_t i, const std::vector<Move>& moves,
              const std::vector<std::string>& parked) {
    const std::int32_t first = i - list.nBuiltin() - 1;
    const ProfileFile settings = settingsFile();
    std::vector<ProfileFile::KeyChange> changes =
        recordRemovals(settings, list.fixedList(), [](const std::string&) { return true; });
    for (std::size_t n = 0; n < parked.size(); ++n)
        changes.push_back({std::string(kRecordKey) + std::to_string(n), parked[n]});
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const std::string old = list(i + static_cast<std::int32_t>(m)).fileName();
        if (old != moves[m].to)
            changes.push_back({definitionKey(first + static_cast<std::int32_t>(m)), moves[m].to});
    }
    changes.push_back({definitionKey(list.nUser() - 1), std::nullopt});
    const files::SaveResult saved = settings.writeKeys(list.section(), changes);
    return saved ? 0 : (saved.error() != 0 ? saved.error() : EIO);
}

}  // namespace

bool removeGameDef(std::int32_t i, gameDefList& list) {
    if (i <= list.nBuiltin() || i > list.count()) return false;
    std::vector<Move> moves = planMoves(list, i);
    const std::string removal = newRemovalMark();
    std::vector<std::string> parked;  // the temporary names, for the record
    const auto parkingPath = [&](const std::string& from, const std::string& to) {
        parked.push_back(parkedName({from, list.fixedList(), removal, to}));
        return inFolder(parked.back());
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
    const int error = failed.empty() ? writeKeys(list, i, moves, parked) : files::lastWriteError();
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
    // The record goes with the last temporary name; what stays parked keeps its line.
    clearRecord(settingsFile(), list.fixedList());
    return true;
}

namespace {

// Whether every name of `named` is a key's, and no name of `unnamed` that is not also
// in `named` is.
bool keysName(const std::set<std::string>& keys, const std::set<std::string>& named,
              const std::set<std::string>& unnamed) {
    return std::all_of(named.begin(), named.end(), [&](const std::string& n) { return keys.count(n) != 0; }) &&
           std::none_of(unnamed.begin(), unnamed.end(),
                        [&](const std::string& n) { return named.count(n) == 0 && keys.count(n) != 0; });
}

// Whether a removal's keys were written, from the files they name. Before, they named
// every source; after, every destination and no source that is not one. Nothing when
// they fit neither or both (a removal that only exchanges names, a key of a missing
// file that names a destination, a hand edit), and when they name none of its files:
// keys that name no destination, where there is none, prove nothing (a settings file
// lost and made again).
std::optional<bool> keysWrittenByValues(const ProfileFile& settings, const std::vector<ParkedName>& removal) {
    std::set<std::string> keys, sources, destinations;
    for (const DefinitionKey& key : definitionKeys(settings, removal.front().fixedList)) keys.insert(key.fileName);
    for (const ParkedName& parked : removal) {
        sources.insert(parked.source);
        if (!parked.destination.empty()) destinations.insert(parked.destination);
    }
    const bool after = !destinations.empty() && keysName(keys, destinations, sources),
               before = keysName(keys, sources, destinations);
    if (after == before) return std::nullopt;
    return after;
}

// What a start makes of a removal's temporary names: whether its keys were written
// (nothing: not known, its files stay as they are), and whether its record says the
// other.
struct Decision {
    std::optional<bool> written;
    bool againstRecord = false;
};

// The keys are what the start lists from: where they already name the files of one
// side of the removal, it ends on that side, with or without a record (its lines
// deleted by hand, the keys put back from a copy), so that every system they list has
// its file and no file is left without its key. The record decides where the keys fit
// both sides or neither; an earlier version's names have none.
Decision decide(const ProfileFile& settings, const std::vector<ParkedName>& removal,
                const std::set<std::string>& recorded) {
    const std::optional<bool> byKeys = keysWrittenByValues(settings, removal);
    if (!removal.front().recorded()) return {byKeys, false};
    const bool inRecord = std::any_of(removal.begin(), removal.end(),
                                      [&](const ParkedName& parked) { return recorded.count(parkedName(parked)) != 0; });
    if (!byKeys) return {inRecord, false};
    return {byKeys, *byKeys != inRecord};
}

// Why a file could not be moved, in the words of the box.
std::string moveFailure(int error) {
    return error == EEXIST ? "un autre fichier porte déjà ce nom" : systemErrorDescription(writeErrorNumber(error));
}

// Ends one temporary name as decided: back to its source, or on to its destination
// (the removed definition's own file deleted). What became of it, as a line of the
// box, whether that was done, and the name the file has now when it was renamed.
struct Ended {
    std::string line;
    bool done;
    std::string renamed;
};
Ended endParked(const ParkedName& parked, bool written) {
    const std::string name = parkedName(parked), path = inFolder(name);
    const std::string line = "\r\n- " + name + "\u00A0: ";
    if (written && parked.destination.empty()) {
        if (files::remove(path)) return {line + "supprimé", true, {}};
        return {line + "n'a pas pu être supprimé (" + moveFailure(errno) + ")", false, {}};
    }
    const std::string to = written ? parked.destination : parked.source;
    if (files::renameWithoutReplacing(path, inFolder(to))) return {line + "renommé " + to, true, to};
    return {line + "n'a pas pu être renommé " + to + " (" + moveFailure(files::lastWriteError()) + ")", false, {}};
}

// The files the keys of both lists name.
std::set<std::string> keyedFiles(const ProfileFile& settings) {
    std::set<std::string> named;
    for (const bool fixedList : {false, true})
        for (const DefinitionKey& key : definitionKeys(settings, fixedList)) named.insert(key.fileName);
    return named;
}

// Lists again the files a removal gave back their names but no key names (its record
// and its keys both lost or edited): each gets a key after the list's last one, so
// that no system is hidden. The paragraph of the box that says so.
std::string listUnnamed(const ProfileFile& settings, const std::map<bool, std::vector<std::string>>& unnamed) {
    std::string names;
    bool written = true;
    for (const auto& [fixedList, given] : unnamed) {
        std::int32_t next = 0;
        for (const DefinitionKey& key : definitionKeys(settings, fixedList)) next = std::max(next, key.index + 1);
        std::vector<ProfileFile::KeyChange> changes;
        for (const std::string& file : given) {
            changes.push_back({definitionKey(next++), file});
            names += "\r\n- " + file;
        }
        written = settings.writeKeys(definitionSection(fixedList), changes) && written;
    }
    return "\r\nAucune clé jeuN du fichier de configuration " + settings.path() +
           " ne désignait ces fichiers de jeux, rendus à leurs noms dans le répertoire du programme\u00A0: " +
           (written ? "une clé a été ajoutée pour chacun, et leurs jeux sont de nouveau dans la liste des jeux créés\u00A0:"
                    : "le fichier de configuration n'a pas pu être écrit, et leurs jeux ne sont pas dans la liste des "
                      "jeux créés tant qu'une clé ne les désigne pas\u00A0:") +
           names;
}

// The start-up box of the removals that waited: its first sentence, then a paragraph
// for each cause.
void showRemovalNotes(const std::string& paragraphs) {
    if (paragraphs.empty()) return;
    messages().messageBox("Une suppression de jeu créé a été interrompue avant la fin." + paragraphs,
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

// Why the keys cannot be read, in the words of the box.
std::string unreadable(const ProfileFile& settings) {
    if (settings.readError() != 0) return "ne peut pas être lu";
    if (files::entryExists(settings.path()))
        return "est un lien symbolique vers un fichier absent (un volume qui n'est pas monté\u00A0?)";
    return "est introuvable";
}

void showWaitingFiles(const std::vector<ParkedName>& found, const ProfileFile& settings) {
    std::string names;
    for (const ParkedName& parked : found) names += "\r\n- " + parkedName(parked);
    showRemovalNotes(" Le fichier de configuration " + settings.path() + " " + unreadable(settings) +
                     "\u00A0: les fichiers de ces jeux restent sous leurs noms provisoires dans le répertoire du programme "
                     "jusqu'à un démarrage où il pourra être lu, qui terminera ou annulera la suppression\u00A0:" + names);
}

// The paragraph of a removal its keys decided against its record.
std::string againstRecordNote(const ProfileFile& settings, bool fixedList, bool written) {
    const std::string record = "l'enregistrement des noms provisoires de la suppression (clés " +
                               std::string(kRecordKey) + "0, " + std::string(kRecordKey) + "1... de la section [" +
                               definitionSection(fixedList) + "])";
    return "\r\nLes clés des jeux du fichier de configuration " + settings.path() +
           (written ? " désignent déjà les fichiers sous leurs nouveaux noms, mais " + record +
                          " y manque\u00A0: la suppression a été terminée d'après les clés\u00A0:"
                    : " désignent encore les fichiers sous leurs anciens noms, mais " + record +
                          " dit qu'elles avaient été écrites\u00A0: la suppression a été annulée d'après les clés\u00A0:");
}

}  // namespace

void finishInterruptedRemovals() {
    std::error_code error;
    std::vector<ParkedName> found;
    for (std::filesystem::directory_iterator it(programFolder(), error), end; !error && it != end; it.increment(error))
        if (const auto parked = parseParkedName(it->path().filename().string())) found.push_back(*parked);
    if (found.empty()) return;
    std::sort(found.begin(), found.end(), [](const ParkedName& a, const ParkedName& b) {
        return parkedName(a) < parkedName(b);  // the box lists them in name order
    });
    const ProfileFile settings = settingsFile();
    // Keys that cannot be read tell nothing, and neither does a settings file that is
    // not there (a link to a share not mounted yet, a file lost) while names of a
    // removal, whose keys were there, wait: every file waits, its bytes whole.
    if (settings.readError() != 0 || !settings.found()) return showWaitingFiles(found, settings);
    std::map<std::pair<bool, std::string>, std::vector<ParkedName>> removals;
    for (const ParkedName& parked : found) removals[{parked.fixedList, parked.removal}].push_back(parked);
    const std::set<std::string> recorded[] = {recordedNames(settings, false), recordedNames(settings, true)};
    const std::set<std::string> keyed = keyedFiles(settings);
    std::string notes, undecided;
    std::map<bool, std::vector<std::string>> unnamed;  // by list
    for (const auto& [which, removal] : removals) {
        const Decision decision = decide(settings, removal, recorded[which.first]);
        if (!decision.written) {  // left as it is, its bytes whole, and said
            for (const ParkedName& parked : removal) undecided += "\r\n- " + parkedName(parked);
            continue;
        }
        std::string lines;
        bool failed = false;
        for (const ParkedName& parked : removal) {
            const Ended ended = endParked(parked, *decision.written);
            lines += ended.line;
            failed = failed || !ended.done;
            // A system no key names would be hidden: it is listed again, and said.
            if (!ended.renamed.empty() && keyed.count(ended.renamed) == 0) unnamed[which.first].push_back(ended.renamed);
        }
        if (decision.againstRecord) notes += againstRecordNote(settings, which.first, *decision.written) + lines;
        else if (failed)
            notes += std::string("\r\nLa suppression a été ") + (*decision.written ? "terminée" : "annulée") +
                     ", mais des fichiers restent sous leurs noms provisoires jusqu'au prochain démarrage\u00A0:" + lines;
    }
    if (!undecided.empty())
        notes += "\r\nLes clés des jeux du fichier de configuration " + settings.path() +
                 " ne disent pas si la suppression avait été enregistrée\u00A0: ces fichiers restent sous leurs noms "
                 "provisoires dans le répertoire du programme\u00A0; renommez chacun, selon les jeux à garder, à son "
                 "ancien nom (avant \".~move-\") ou à son nouveau (après le dernier \"-\")\u00A0:" + undecided;
    if (!unnamed.empty()) notes += listUnnamed(settings, unnamed);
    for (const bool fixedList : {false, true}) clearRecord(settings, fixedList);
    showRemovalNotes(notes);
}

}  // namespace qv::modGame
