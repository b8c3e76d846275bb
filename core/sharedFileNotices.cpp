#include "core/sharedFileNotices.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/fileFailureCause.h"
#include "core/platform/files.h"
#include "core/platform/lockHolder.h"
#include "core/services/services.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <set>
#include <unistd.h>
#include <vector>

namespace qv {
namespace {

// Whether `key` is said for the first time in this run.
bool firstTime(std::set<std::string>& said, const std::string& key) { return said.insert(key).second; }

// A time on this machine's clock, as the lock texts give it: "15/12/2026 à 23:40:05".
std::string dayAndTime(std::time_t when) {
    std::tm local{};
    char text[64] = {};
    if (!::localtime_r(&when, &local) || !std::strftime(text, sizeof text, "%d/%m/%Y à %H:%M:%S", &local)) return {};
    return text;
}

// The process a lock record names: "le processus 4242 de l'ordinateur « serveur »";
// a sandboxed copy of this computer, whose process id is its sandbox's, as such.
std::string recordedProcess(const files::LockHolder& holder, const char* copy = "une copie") {
    if (holder.isolated)
        return std::string(copy) + " du programme isolée sur cet ordinateur (dans un espace de processus à elle, où "
               "elle est le processus " + std::to_string(holder.pid) + ")";
    return "le processus " + std::to_string(holder.pid) + " de l'ordinateur « " + holder.host + " »";
}

// Another copy of the program, as its record names it.
std::string anotherCopy(const files::LockHolder& holder) {
    return holder.isolated ? recordedProcess(holder, "une autre copie")
                           : "une autre copie du programme (" + recordedProcess(holder) + ")";
}

// The word that agrees with the holder recordedProcess names: `process` for a
// process, `copy` for a sandboxed copy.
const char* agreed(const files::LockHolder& holder, const char* process, const char* copy) {
    return holder.isolated ? copy : process;
}

// Whether the holder's lock is judged by its age, so that it may hold for up to
// SaveLock::kStaleAfter after its holder stopped: an exclusive lock file or a break
// file whose maker this host cannot ask (another host's, another namespace's, a
// record that does not say or cannot be read).
bool judgedByAge(const files::LockHolder& holder) {
    return holder.abandonedFrom > 0 ||
           ((holder.lockPath.ends_with(".savelock") || holder.lockPath.ends_with(".savelock.~break")) &&
            !holder.known && !holder.starting);
}

constexpr long long kStaleMinutes = std::chrono::duration_cast<std::chrono::minutes>(files::SaveLock::kStaleAfter).count();

// Upper-cases the first letter of a sentence that starts with an unaccented one.
std::string sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

std::string holderKind(const files::LockHolder& holder) {
    // A record lock on "<file>.lock" without a record of the program's may be taken by
    // any program; an earlier version of the program locked another way and never holds it.
    return !holder.known && holder.lockPath.ends_with(".lock")
               ? "un autre programme ou une autre copie du programme"
               : "une autre copie du programme";
}

std::vector<SaveWaitPiece> waitText(const std::string& fullName, const files::LockHolder& holder) {
    std::vector<SaveWaitPiece> text = {
        {sentence(holderKind(holder)) + " enregistre le fichier"},
        {fullName, true},
        {"L'enregistrement se fera dès que le fichier sera libre."},
    };
    if (!holder.lockPath.empty()) {
        text.push_back({"Son verrou est le fichier"});
        text.push_back({holder.lockPath, true});
        text.push_back({holderDescription(holder)});
    }
    return text;
}

std::string holderDescription(const files::LockHolder& holder) {
    if (!holder.known && holder.starting)
        return "Une copie du programme commence son enregistrement\u00A0: elle vient de créer ce fichier et va y "
               "écrire son nom.";
    if (!holder.known)
        return holder.lockPath.ends_with(".savelock")
                   ? "Ce fichier ne dit pas quelle copie du programme le tient."
                   : "Il est tenu par un programme qui ne se nomme pas\u00A0: un autre programme, ou une autre copie du "
                     "programme, sur cet ordinateur ou sur un autre.";
    const std::string since = holder.since > 0 ? dayAndTime(holder.since) : std::string();
    return "Il est tenu par " + recordedProcess(holder) + (since.empty() ? "" : ", depuis le " + since) + ".";
}

namespace {

// A cause that may be gone in a moment (a passing failure of the file system), where
// trying again can help.
bool passing(int error) {
    switch (error) {
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case EIO:
    case ENOLCK:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case ESTALE:
    case ETIMEDOUT: return true;
    default: return false;
    }
}

const char* entryKind(mode_t kind) {
    return S_ISDIR(kind)    ? "un dossier"
           : S_ISLNK(kind)  ? "un lien symbolique"
           : S_ISFIFO(kind) ? "un tube nommé"
                            : "une entrée qui n'est pas un fichier";
}

// Who left a stale lock file: its holder is no longer there to hold it, or let go of
// it without being able to remove it.
std::string staleHolderDescription(const files::LockHolder& holder) {
    if (!holder.known) return "Ce fichier ne dit pas quelle copie du programme l'a laissé.";
    const std::string since = holder.since > 0 ? dayAndTime(holder.since) : std::string();
    return "Il a été laissé par " + recordedProcess(holder) + (since.empty() ? "" : " (le " + since + ")") +
           (holder.left ? ", qui n'a pas pu le supprimer à la fin de son enregistrement."
                        : agreed(holder, ", qui s'est terminé ou ne peut pas être interrogé.",
                                 ", qui s'est terminée ou ne peut pas être interrogée."));
}

// When a lock judged by its age will be taken for abandoned, for a holder whose record
// says it: "si ... s'est arrêté, son verrou sera tenu pour abandonné à partir du ...";
// empty for any other.
std::string abandonedFrom(const files::LockHolder& holder) {
    if (!judgedByAge(holder) || !holder.known || holder.abandonedFrom <= 0) return {};
    return "si " +
           (holder.isolated ? std::string("cette copie s'est arrêtée") : recordedProcess(holder) + " s'est arrêté") +
           ", son verrou sera tenu pour abandonné à partir du " + dayAndTime(holder.abandonedFrom);
}

// What to do after a wait given up: try again in a moment, unless the lock may hold for
// minutes yet (a holder judged by the age of its lock file).
std::string retryAfterWait(const files::LockHolder& holder) {
    if (!judgedByAge(holder)) return "Réessayez dans un instant.";
    const std::string when = abandonedFrom(holder);
    return when.empty() ? "Réessayez plus tard." : "Réessayez plus tard : " + when + ".";
}

// Why a wait for a lock was given up: the holder "est en train <saving>" (de
// l'enregistrer, d'enregistrer le fichier ...), with the lock file and its holder when
// known.
std::string waitGivenUp(const files::LockHolder& holder, const std::string& saving) {
    std::string why = holderKind(holder) + " est en train " + saving +
                      ", et l'attente de la fin de son enregistrement a été annulée.";
    if (!holder.lockPath.empty())
        why += "\r\nSon verrou est le fichier " + holder.lockPath + ". " + holderDescription(holder);
    return why;
}

}  // namespace

void showSaveWithoutLock(const std::string& fullName, const files::SaveLock& lock, int error) {
    std::string why;
    std::string retry = "Réessayez dans un instant.";
    const files::LockHolder& holder = lock.holder();
    if (error == ECANCELED) {
        why = waitGivenUp(holder, "de l'enregistrer");
        retry = retryAfterWait(holder);
    } else if (error == ENOLCK) {
        // Under the system's lock no other copy could save meanwhile: only the file
        // that changed is said.
        const std::string& changed = lock.changedLockPath().empty() ? lock.lockPath() : lock.changedLockPath();
        const files::LockHolder& taker = lock.changedBy();
        const std::string past = "plus de " + std::to_string(kStaleMinutes) + " minutes";
        if (taker.known) {
            // Another copy took the lock file over: one that cannot ask this copy's
            // process judged it abandoned (also one without the system's lock).
            why = "son verrou " + changed + " a été pris pendant l'enregistrement par " + anotherCopy(taker) +
                  (lock.heldPastBound() ? ", qui l'a tenu pour abandonné après " + past : std::string()) +
                  "\u00A0: elle a pu enregistrer le fichier au même moment.";
        } else if (lock.heldPastBound()) {
            why = "son verrou " + changed + " a été tenu pour abandonné pendant l'enregistrement, qui durait depuis " +
                  past + ", et repris par une autre copie du programme\u00A0: elle a pu enregistrer le fichier au "
                  "même moment.";
        } else {
            why = "son verrou " + changed + " a été supprimé ou remplacé pendant l'enregistrement" +
                  (lock.heldWithSystemLock() && changed != lock.lockPath()
                       ? std::string(", par un autre programme ou une autre personne.")
                       : std::string("\u00A0: une autre copie du programme a pu enregistrer le fichier au même "
                                     "moment."));
        }
    } else if (lock.staleLockLeft() && holder.thisCopy) {
        retry.clear();
        why = "son verrou " + lock.lockPath() + " est le fichier que cette copie du programme a laissé à la fin de son "
              "enregistrement précédent, et le programme n'a pas pu le supprimer (" +
              systemErrorDescription(writeErrorNumber(error)) + ").\r\n" + removalAdvice(error, lock.lockPath()) +
              "\u00A0: les enregistrements se feront de nouveau.";
    } else if (lock.staleLockLeft()) {
        retry.clear();
        // Another user's file in a folder with the sticky bit: the cause says who may
        // remove it, and the advice asks them rather than this user.
        const std::string cause = removalFailureCause(error, lock.lockPath());
        why = "son verrou " + lock.lockPath() + " est périmé, et le programme n'a pas pu le supprimer (" +
              systemErrorDescription(writeErrorNumber(error)) + "). " + staleHolderDescription(holder) +
              (cause.empty() ? "" : " " + cause) + "\r\n" + removalAdvice(error, lock.lockPath()) +
              " : les enregistrements se feront de nouveau.";
    } else if (lock.exclusiveNameTakenBy() != 0) {
        retry.clear();
        why = "le programme n'a pas pu le verrouiller par le fichier " + lock.lockPath() + " : ce nom est pris par " +
              entryKind(lock.exclusiveNameTakenBy()) + ".\r\nRenommez-le ou supprimez-le : les enregistrements se "
              "feront de nouveau.";
    } else {
        if (!passing(error)) retry.clear();
        why = "le programme n'a pas pu le verrouiller par le fichier " + lock.lockPath() + " (" +
              systemErrorDescription(writeErrorNumber(error)) +
              "). Sans ce verrou, l'enregistrement pourrait effacer celui d'une autre copie du programme qui "
              "partage ce fichier.";
        if (const std::string full = fullVolumeCause(error, lock.lockPath()); !full.empty()) why += "\r\n" + full;
    }
    messages().messageBox("Le fichier " + fullName + " n'a pas été enregistré : " + why +
                              "\r\n" + kChangeNotKept + (retry.empty() ? "" : " " + retry),
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

void showDatabaseNotCreated(const std::string& fullName, const files::SaveLock& lock) {
    const files::LockHolder& holder = lock.holder();
    const std::string when = abandonedFrom(holder);
    messages().messageBox(
        "La base de données des tirages n'a pas été créée\u00A0: " +
            waitGivenUp(holder, "d'enregistrer le fichier " + fullName) +
            "\r\nLe programme n'a créé aucun fichier, et la liste des tirages reste vide\u00A0: elle ne montrera les "
            "tirages du fichier qu'au prochain lancement du programme, même si l'autre enregistrement se termine "
            "avant.\r\nQuittez " + curAppInfo().name +
            " et relancez-le une fois cet enregistrement terminé, ou après avoir quitté le programme qui tient son "
            "verrou" + (when.empty() ? "" : "\u00A0; " + when) + ".",
        curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

void reportOtherLockKind(const files::SaveLock& lock, const std::string& fullName) {
    static std::set<std::string> said;
    if (lock.nameTakenBy() == 0 && lock.lockFileRefusal() == 0 && lock.lockFileKeptAsFound() == 0) return;
    const std::string name = files::saveLockPath(fullName);
    if (!firstTime(said, name)) return;
    if (lock.lockFileKeptAsFound() != 0) {
        messages().messageBox(keptLockFileText(name, "où le programme verrouille les enregistrements de " + fullName,
                                               lock.lockFileKeptAsFound(), lock.lockFileOwner()),
                              curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (lock.nameTakenBy() != 0) {
        messages().messageBox("Le nom " + name + ", où le programme verrouille les enregistrements de " + fullName +
                                  ", est pris par " + entryKind(lock.nameTakenBy()) + ".\r\nLes enregistrements de "
                                  "ce fichier sont verrouillés par le fichier " + lock.lockPath() + " à la place.",
                              curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // A file this user may not open for writing (another user's, or one left
    // read-only). Another user's is named with its owner, of whom this user may ask it:
    // only its owner or the superuser can open it to others.
    const bool anotherUsers = lock.lockFileOwner() != ::geteuid();
    const std::string owner = anotherUsers ? userName(lock.lockFileOwner()) : std::string();
    const std::string why =
        "Le programme ne peut pas ouvrir en écriture le fichier " + name + ", où il verrouille les enregistrements de " +
        fullName + " (" + systemErrorDescription(writeErrorNumber(lock.lockFileRefusal())) + ")" +
        (anotherUsers ? "\u00A0: ce fichier appartient à l'utilisateur " + owner : std::string()) +
        ".\r\nLes enregistrements de ce fichier sont verrouillés par le fichier " + lock.lockPath() +
        " seul, que les copies du programme sur d'autres ordinateurs ne voient pas toujours. " +
        (anotherUsers ? "Demandez à l'utilisateur " + owner + " ou à l'administrateur de cet ordinateur de vous "
                        "donner ce fichier, ou de le supprimer\u00A0: le programme le refera à votre nom."
                      : "Donnez aux utilisateurs qui enregistrent ce fichier le droit d'écrire dans " + name + ".");
    messages().messageBox(why, curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
}

std::string keptLockFileText(const std::string& lockFile, const std::string& role, int reason, uid_t owner) {
    const std::string cause = reason == EMLINK ? "porte aussi d'autres noms (liens physiques)\u00A0: ce peut être un "
                                                 "autre fichier, lié sous ce nom"
                                               : "appartient à l'utilisateur " + userName(owner);
    return "Le fichier " + lockFile + ", " + role + ", " + cause + ".\r\nLe programme s'en sert tel quel, sans "
           "changer son propriétaire, son groupe ni ses droits. Si ce n'est pas un fichier de verrou du programme, "
           "supprimez ce nom quand aucune copie du programme n'est lancée\u00A0: le programme refera son fichier de "
           "verrou.";
}

void warnOfOtherNames(const std::string& fullName, const files::FileStamp& read, nlink_t linksWhenRead) {
    static std::set<std::string> said;
    if (!read.present || linksWhenRead < 2) return;
    if (!firstTime(said, std::to_string(read.device) + ":" + std::to_string(read.inode))) return;
    messages().messageBox(
        "Le fichier " + fullName + " porte aussi d'autres noms (liens physiques) : " + std::to_string(linksWhenRead) +
            " noms en tout.\r\nChaque enregistrement écrit un nouveau fichier sous ce seul nom ; les autres noms "
            "garderont l'ancienne version et ne verront pas les changements enregistrés ici.\r\nPour partager ce "
            "fichier entre plusieurs installations, remplacez chaque nom par un lien symbolique vers un seul "
            "fichier.",
        curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace qv
