#include "core/errors.h"

#include "buildinfo.h"
#include "core/platform/files.h"
#include "core/services/services.h"

#include <cerrno>

namespace qv {

std::string systemErrorDescription(int number) {
    switch (number) {
    case kErrInvalidCall: return "Argument ou appel de procédure incorrect";
    case kErrOverflow: return "Dépassement de capacité";
    case kErrOutOfMemory: return "Mémoire insuffisante";
    case kErrSubscript: return "L'indice n'appartient pas à la sélection";
    case kErrTypeMismatch: return "Type incompatible";
    case kErrBadFileName: return "Nom ou numéro de fichier incorrect";
    case kErrFileNotFound: return "Fichier introuvable";
    case kErrIo: return "Erreur d'entrée/sortie de périphérique";
    case kErrDiskFull: return "Disque plein";
    case kErrPermission: return "Permission refusée";
    case kErrPathAccess: return "Erreur d'accès au chemin/fichier";
    case kErrPathNotFound: return "Chemin d'accès introuvable";
    case kErrCannotCreateControl: return "Impossible de créer le contrôle";
    default: return "Erreur interne";
    }
}

void raiseSystemError(int number) { throw SystemError(number, systemErrorDescription(number)); }

std::string errorTitle(int code) { return std::string(build::title) + ": Erreur N° " + std::to_string(code); }

void showErrorBox(int code, const std::string& text, MsgIcon icon) {
    messages().messageBox(text, errorTitle(code), MsgButtons::Ok, icon);
}

void showSystemError(int number, const std::string& description) {
    messages().messageBox(description, std::string(build::name) + " Erreur système N° " + std::to_string(number),
                          MsgButtons::Ok, MsgIcon::Critical);
}

int writeErrorNumber(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermission;
    case EIO: return kErrIo;
    case ENOENT:
    case ENOTDIR: return kErrPathNotFound;
    case ENAMETOOLONG: return kErrBadFileName;
    case EINVAL: return kErrInvalidCall;
    case EOVERFLOW: return kErrOverflow;
    case ENOMEM: return kErrOutOfMemory;
    default: return kErrPathAccess;  // a folder or a device bears the name, links loop, ...
    }
}

void showFileFailure(int errnoValue, const std::string& fullName) {
    const int number = writeErrorNumber(errnoValue);
    showSystemError(number, systemErrorDescription(number) + "\r\n" + fullName);
}

void showSaveFailure(const std::string& fullName) { showFileFailure(files::lastWriteError(), fullName); }

}  // namespace qv
