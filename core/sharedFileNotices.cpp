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

void reportUnlockedSave(const files::SaveLock& lock, const std::string& fullName) {
    static std::set<std::string> said;
    if (!lock.unavailable() || !firstTime(said, lock.lockPath())) return;
    const std::string cause =
        lock.error() == ETIMEDOUT
            ? "une autre copie du programme le garde depuis plus de " +
                  std::to_string(files::SaveLock::kWait.count() / 1000) + " secondes"
            : systemErrorDescription(writeErrorNumber(lock.error()));
    messages().messageBox(
        "Le programme n'a pas pu verrouiller le fichier " + lock.lockPath() + " (" + cause +
            ").\r\nLes enregistrements de " + fullName +
            " se font sans ce verrou: si une autre copie du programme partage ce fichier, deux enregistrements "
            "faits au même instant pourraient ne pas se voir. Le programme vérifie toujours, avant chaque "
            "enregistrement, que le fichier n'a pas changé depuis sa lecture.",
        curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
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
