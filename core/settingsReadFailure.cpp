#include "core/settingsReadFailure.h"

#include "core/errors.h"
#include "core/fileFailureCause.h"
#include "core/platform/profile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

// Said where the file's place is given up: the program makes a new file there.
constexpr const char* kNewFile = "\u00A0: au prochain démarrage, le programme fera un nouveau fichier de "
                                 "configuration, avec les paramètres par défaut.";

// The cause, and what to do: every step one this user can take, or ask of whom may.
struct Explained {
    std::string cause;
    std::string advice;
};

Explained explain(const std::string& path, int error) {
    switch (error) {
    case EISDIR:  // a folder, a pipe or a device bears the name
        return {readFailureCause(path, files::ReadFault::NotOrdinary),
                "Renommez ou déplacez ce qui porte ce nom" + std::string(kNewFile)};
    case EOVERFLOW:
        return {systemErrorDescription(kErrOverflow) + " (le fichier dépasse " +
                    std::to_string(ProfileFile::kMaxFileBytes) + " octets)",
                "Ouvrez-le dans un éditeur de texte et retirez-en ce qui n'est pas un paramètre, puis redémarrez le "
                "programme. Ou renommez-le" + std::string(kNewFile)};
    case EIO:
        return {systemErrorDescription(kErrIo),
                "Vérifiez le disque ou le partage réseau qui porte ce fichier, puis redémarrez le programme. S'il ne "
                "peut toujours pas être lu, renommez-le" + std::string(kNewFile)};
    case EACCES:
    case EPERM: {
        std::string cause = systemErrorDescription(kErrPermission);
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0)  // a folder on the way this user may not open
            return {cause, askOwner(0) + " de vous donner le droit d'ouvrir le dossier de ce fichier, puis "
                                         "redémarrez le programme."};
        if (st.st_uid == ::geteuid())
            return {cause, "Donnez-vous le droit de lire et d'écrire ce fichier (dans ses propriétés), puis "
                           "redémarrez le programme."};
        return {cause + "\r\nCe fichier appartient à l'utilisateur " + userName(st.st_uid) +
                    ", et vous n'avez pas le droit de le lire.",
                askOwner(st.st_uid) + " de vous donner le droit de lire et d'écrire ce fichier, puis redémarrez le "
                                      "programme."};
    }
    default:
        return {systemErrorDescription(writeErrorNumber(error)),
                "Renommez ou déplacez ce fichier" + std::string(kNewFile)};
    }
}

}  // namespace

std::string unreadableSettingsText(const std::string& path, int errnoValue) {
    const Explained explained = explain(path, errnoValue);
    // The path on a line of its own, whole, as the boxes of failed saves give it.
    return "Impossible de lire le fichier de configuration\u00A0:\r\n" + path + "\r\n" + explained.cause +
           "\r\nLes paramètres par défaut sont utilisés et aucun paramètre ne sera enregistré dans ce fichier tant "
           "qu'il ne pourra pas être lu.\r\n" + explained.advice;
}

}  // namespace qv
