/*
 * Turns the program's error numbers, errno values and read faults into French message boxes. For a
 * failed write, errno is mapped by writeErrorNumber and described by systemErrorDescription.
 * showFileFailure then adds the file name, a cause and a consequence, and hands the text to
 * showSystemError. reportSave reads a save's outcome and either accepts it, warns about it or
 * reports it as that kind of failure. Read failures take a parallel path through readErrorNumber
 * and readFaultText. runCommand turns an exhausted allocation inside a command into the
 * out-of-memory box.
 */
#include "core/errors.h"

#include "buildinfo.h"
#include "core/fileFailureCause.h"
#include "core/platform/files.h"
#include "core/services/services.h"
#include "core/platform/saveLock.h"

#include <cerrno>
#include <sys/stat.h>
#include <new>

namespace qv {

std::string systemErrorDescription(int number) {
    // Any number without its own case falls to "Erreur interne", so every number gets some text.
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

// The thrown SystemError carries both the number and its French description.
void raiseSystemError(int number) { throw SystemError(number, systemErrorDescription(number)); }

// With code 2701, the title reads as the build title followed by ": Erreur N° 2701".
std::string errorTitle(int code) { return std::string(build::title) + ": Erreur N° " + std::to_string(code); }

void showErrorBox(int code, const std::string& text, MsgIcon icon) {
    messages().messageBox(text, errorTitle(code), MsgButtons::Ok, icon);
}

void showSystemError(int number, const std::string& description) {
    messages().messageBox(description, std::string(build::name) + " Erreur système N° " + std::to_string(number),
                          MsgButtons::Ok, MsgIcon::Critical);
}

// Several errno values share one number. ENOSPC, EFBIG and EDQUOT are all shown as a full disk,
// and files::kLinkRefused joins the permission group.
int writeErrorNumber(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case files::kLinkRefused: return kErrPermission;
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

void showFileFailure(int errnoValue, const std::string& fullName, const std::string& consequence) {
    if (errnoValue == files::kSaveRefusedForLock) return;  // its own box said why
    const int number = writeErrorNumber(errnoValue);
    // The lines are joined with CR LF: the description, then the file name, then the cause and the
    // consequence, each only when non-empty.
    std::string text = systemErrorDescription(number) + "\r\n" + fullName;
    if (const std::string cause = fileFailureCause(errnoValue, fullName); !cause.empty()) text += "\r\n" + cause;
    if (!consequence.empty()) text += "\r\n" + consequence;
    showSystemError(number, text);
}

// The errno comes from files::lastWriteError(), and the consequence is always kChangeNotKept.
void showSaveFailure(const std::string& fullName) { showFileFailure(files::lastWriteError(), fullName, kChangeNotKept); }

bool reportSave(const files::SaveResult& result, const std::string& fullName) {
    // Both saved outcomes return true. SavedUnflushed also warns that the folder entry may not be
    // on disk yet. Failed falls through to the failure box and returns false.
    switch (result.outcome()) {
    case files::SaveResult::Outcome::Saved: return true;
    case files::SaveResult::Outcome::SavedUnflushed:
        messages().messageBox("Le fichier a été enregistré, mais le système n'a pas pu confirmer l'écriture de son "
                                  "dossier sur le disque (" +
                                  systemErrorDescription(writeErrorNumber(result.error())) + ").\r\n" + fullName +
                                  "\r\nAprès un arrêt brutal du système, le fichier pourrait reprendre son ancien "
                                  "contenu.",
                              build::name, MsgButtons::Ok, MsgIcon::Warning);
        return true;
    case files::SaveResult::Outcome::Failed: break;
    }
    showFileFailure(result.error(), fullName, kChangeNotKept);
    return false;
}

void runCommand(const std::function<void()>& command) {
    // Only std::bad_alloc is caught here, and the command stops at that point. Any other exception
    // leaves runCommand.
    try {
        command();
    } catch (const std::bad_alloc&) {
        showSystemError(kErrOutOfMemory, systemErrorDescription(kErrOutOfMemory));
    }
}

namespace {

// The system error number and the French cause of a file that could not be read.
int readErrorNumber(files::ReadFault fault) {
    // A missing file and a link to a missing target both count as file not found. Any fault not
    // listed counts as an I/O error.
    switch (fault) {
    case files::ReadFault::Missing:
    case files::ReadFault::BrokenLink: return kErrFileNotFound;
    case files::ReadFault::Permission: return kErrPermission;
    case files::ReadFault::NotOrdinary: return kErrPathAccess;
    default: return kErrIo;
    }
}

std::string readFaultText(const std::string& fullName, files::ReadFault fault) {
    switch (fault) {
    case files::ReadFault::BrokenLink:
        return "Le fichier est un lien symbolique vers un fichier absent (un volume qui n'est pas monté\u00A0?).";
    case files::ReadFault::NotOrdinary: {
        // A fresh stat picks the sentence: a folder or a named pipe gets its own text. Anything
        // else, including a failed stat, is called a device.
        struct stat st{};
        const bool known = ::stat(fullName.c_str(), &st) == 0;
        if (known && S_ISDIR(st.st_mode)) return "Ce n'est pas un fichier mais un dossier.";
        if (known && S_ISFIFO(st.st_mode)) return "Ce n'est pas un fichier mais un tube nommé.";
        return "Ce n'est pas un fichier ordinaire mais un périphérique.";
    }
    default: return {};
    }
}

}  // namespace

void showReadFailure(const std::string& fullName, files::ReadFault fault, const std::string& consequence) {
    // Builds the same layout as showFileFailure, but the number and cause come from the read
    // fault.
    const int number = readErrorNumber(fault);
    std::string text = systemErrorDescription(number) + "\r\n" + fullName;
    if (const std::string cause = readFaultText(fullName, fault); !cause.empty()) text += "\r\n" + cause;
    if (!consequence.empty()) text += "\r\n" + consequence;
    showSystemError(number, text);
}

// Gives the description and the cause without the file name and without showing a box.
std::string readFailureCause(const std::string& fullName, files::ReadFault fault) {
    const std::string cause = readFaultText(fullName, fault);
    return systemErrorDescription(readErrorNumber(fault)) + (cause.empty() ? "" : "\r\n" + cause);
}

}  // namespace qv
