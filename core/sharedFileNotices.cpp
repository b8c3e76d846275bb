#include "core/sharedFileNotices.h"

#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/services/services.h"

#include <cerrno>
#include <set>

namespace qv {
namespace {

// Whether `key` is said for the first time in this run.
bool firstTime(std::set<std::string>& said, const std::string& key) { return said.insert(key).second; }

}  // namespace

void showSaveWithoutLock(const std::string& fullName, const std::string& lockPath, int error) {
    std::string why;
    if (error == ECANCELED)
        why = "une autre copie du programme est en train de l'enregistrer, et l'attente de la fin de son "
              "enregistrement a été annulée.";
    else if (error == ENOLCK)
        why = "son verrou " + lockPath + " a été supprimé ou remplacé pendant l'enregistrement: une autre copie du "
              "programme a pu enregistrer le fichier au même moment.";
    else
        why = "le programme n'a pas pu le verrouiller par le fichier " + lockPath + " (" +
              systemErrorDescription(writeErrorNumber(error)) +
              "). Sans ce verrou, l'enregistrement pourrait effacer celui d'une autre copie du programme qui "
              "partage ce fichier.";
    messages().messageBox("Le fichier " + fullName + " n'a pas été enregistré: " + why +
                              "\r\nLa modification n'a pas été conservée. Réessayez dans un instant.",
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

void reportOtherLockKind(const files::SaveLock& lock, const std::string& fullName) {
    static std::set<std::string> said;
    const std::string name = files::saveLockPath(fullName);
    if (lock.nameTakenBy() == 0 || !firstTime(said, name)) return;
    const char* what = S_ISDIR(lock.nameTakenBy())   ? "un dossier"
                       : S_ISLNK(lock.nameTakenBy()) ? "un lien symbolique"
                       : S_ISFIFO(lock.nameTakenBy()) ? "un tube nommé"
                                                      : "une entrée qui n'est pas un fichier";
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
