#include "core/sharedFileNotices.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/services/services.h"

#include <cerrno>
#include <ctime>
#include <set>

namespace qv {
namespace {

// Whether `key` is said for the first time in this run.
bool firstTime(std::set<std::string>& said, const std::string& key) { return said.insert(key).second; }

}  // namespace

std::string holderDescription(const files::LockHolder& holder) {
    if (!holder.known)
        return holder.lockPath.ends_with(".savelock")
                   ? "Ce fichier ne dit pas quelle copie du programme le tient."
                   : "Il est tenu par un programme qui ne se nomme pas: une copie d'une version antérieure, un autre "
                     "programme, ou une copie sur un autre ordinateur.";
    std::string text = "Il est tenu par le processus " + std::to_string(holder.pid) + " de l'ordinateur « " +
                       holder.host + " »";
    if (holder.since > 0) {
        std::tm local{};
        char when[64] = {};
        if (::localtime_r(&holder.since, &local) && std::strftime(when, sizeof when, "%d/%m/%Y à %H:%M:%S", &local))
            text += std::string(", depuis le ") + when;
    }
    return text + ".";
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

}  // namespace

void showSaveWithoutLock(const std::string& fullName, const files::SaveLock& lock, int error) {
    std::string why;
    bool tryAgain = true;
    if (error == ECANCELED) {
        why = "une autre copie du programme est en train de l'enregistrer, et l'attente de la fin de son "
              "enregistrement a été annulée.";
        if (!lock.holder().lockPath.empty())
            why += "\r\nSon verrou est le fichier " + lock.holder().lockPath + ". " + holderDescription(lock.holder());
    } else if (error == ENOLCK) {
        why = "son verrou " + lock.lockPath() + " a été supprimé ou remplacé pendant l'enregistrement: une autre "
              "copie du programme a pu enregistrer le fichier au même moment.";
    } else if (lock.staleLockLeft()) {
        tryAgain = false;
        why = "son verrou " + lock.lockPath() + " a été laissé par une copie du programme qui n'enregistre plus, et le "
              "programme n'a pas pu le supprimer (" + systemErrorDescription(writeErrorNumber(error)) + "). " +
              holderDescription(lock.holder()) + "\r\nSupprimez ce fichier (ou faites-le supprimer par son "
              "propriétaire): les enregistrements se feront de nouveau.";
    } else if (lock.exclusiveNameTakenBy() != 0) {
        tryAgain = false;
        why = "le programme n'a pas pu le verrouiller par le fichier " + lock.lockPath() + ": ce nom est pris par " +
              entryKind(lock.exclusiveNameTakenBy()) + ".\r\nRenommez-le ou supprimez-le: les enregistrements se "
              "feront de nouveau.";
    } else {
        tryAgain = passing(error);
        why = "le programme n'a pas pu le verrouiller par le fichier " + lock.lockPath() + " (" +
              systemErrorDescription(writeErrorNumber(error)) +
              "). Sans ce verrou, l'enregistrement pourrait effacer celui d'une autre copie du programme qui "
              "partage ce fichier.";
    }
    messages().messageBox("Le fichier " + fullName + " n'a pas été enregistré: " + why +
                              "\r\nLa modification n'a pas été conservée." +
                              (tryAgain ? " Réessayez dans un instant." : ""),
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

namespace {

// The lock file is one this user may not open for writing (`error`): another user's,
// or left read-only.
std::string lockFileRefusedText(const std::string& name, const std::string& fullName, const files::SaveLock& lock,
                                int error) {
    return "Le programme ne peut pas ouvrir en écriture le fichier " + name + ", où il verrouille les "
           "enregistrements de " + fullName + " (" + systemErrorDescription(error) + ").\r\nLes enregistrements "
           "de ce fichier sont verrouillés par le fichier " + lock.lockPath() + " seul, que les copies du programme "
           "sur d'autres ordinateurs ne voient pas toujours. Donnez aux utilisateurs qui enregistrent ce fichier le "
           "droit d'écrire dans " + name + ".";
}

}  // namespace

void reportOtherLockKind(const files::SaveLock& lock, const std::string& fullName) {
    static std::set<std::string> said;
    const std::string name = files::saveLockPath(fullName);
    if (lock.nameTakenBy() == 0 && lock.lockFileRefusal() != 0 && firstTime(said, name)) {
        messages().messageBox(lockFileRefusedText(name, fullName, lock, lock.lockFileRefusal()), curAppInfo().name,
                              MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (lock.nameTakenBy() == 0 || !firstTime(said, name)) return;
    const char* what = entryKind(lock.nameTakenBy());
    messages().messageBox("Le nom " + name + ", où le programme verrouille les enregistrements de " + fullName +
                              ", est pris par " + what + ".\r\nLes enregistrements de ce fichier sont verrouillés "
                              "par le fichier " + lock.lockPath() + " à la place.",
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
}

void warnOfOtherNames(const std::string& fullName, const files::FileStamp& read, nlink_t linksWhenRead) {
    static std::set<std::string> said;
    if (!read.present || linksWhenRead < 2) return;
    if (!firstTime(said, std::to_string(read.device) + ":" + std::to_string(read.inode))) return;
    messages().messageBox(
        "Le fichier " + fullName + " porte aussi d'autres noms (liens physiques): " + std::to_string(linksWhenRead) +
            " noms en tout.\r\nChaque enregistrement écrit un nouveau fichier sous ce seul nom; les autres noms "
            "garderont l'ancienne version et ne verront pas les changements enregistrés ici.\r\nPour partager ce "
            "fichier entre plusieurs installations, remplacez chaque nom par un lien symbolique vers un seul "
            "fichier.",
        curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace qv
