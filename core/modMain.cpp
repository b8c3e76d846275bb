#include "core/modMain.h"

#include "buildinfo.h"
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/debugLog.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/platform/folderGuard.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"
#include "core/sharedFileNotices.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace qv::modMain {

std::vector<std::string> getCommandLine(std::string_view commandLine, int limit) {
    std::vector<std::string> args(static_cast<std::size_t>(std::max(limit, 1)) + 1);
    int count = 0;
    bool inside = false;
    for (char c : commandLine) {
        if (c == ' ' || c == '\t') {
            inside = false;
            continue;
        }
        if (!inside) {
            if (count == limit) break;
            ++count;
            inside = true;
        }
        args[static_cast<std::size_t>(count)] += c;
    }
    args.resize(static_cast<std::size_t>(std::max(1, count)) + 1);
    return args;
}

namespace {

// Held for the whole run: the system lets go of it when the program ends.
FolderGuard& programGuard() {
    static FolderGuard guard;
    return guard;
}

// Why the lock file could not serve, in the words of the box.
std::string lockFileCause(int error) {
    switch (error) {
    case ELOOP: return "c'est un lien symbolique";
    case EISDIR: return "ce n'est pas un fichier ordinaire";
    case ENOLCK:
    case EOPNOTSUPP:
    case EBADF:
    case EINVAL: return "le système de fichiers ne prend pas en charge les verrous";
    default: return systemErrorDescription(writeErrorNumber(error));
    }
}

// Takes the program folder for this copy; false when another copy has it (said in a
// box). A folder that can be written but not guarded is said once, and the copy runs.
bool guardProgramFolder() {
    const std::string& folder = programFolder();
    switch (programGuard().take(folder)) {
    case FolderGuard::Outcome::HeldByAnother:
        messages().messageBox(std::string(build::name) + " est déjà lancé depuis le répertoire " + folder +
                                  ".\r\nUne seule copie du programme peut travailler sur ses fichiers à la fois\u00A0: "
                                  "cette copie s'arrête.",
                              build::title, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    case FolderGuard::Outcome::Unavailable:
        messages().messageBox(
            "Rien n'empêche une deuxième copie de " + std::string(build::name) +
                " de travailler en même temps que celle-ci sur les fichiers du répertoire " + folder +
                "\u00A0: ni le répertoire ni son fichier de verrou " + FolderGuard::kLockName +
                " ne peuvent être verrouillés (" + lockFileCause(programGuard().error()) +
                ").\r\nNe lancez qu'une copie du programme à la fois depuis ce répertoire\u00A0: deux copies perdraient "
                "chacune les modifications de l'autre.",
            build::title, MsgButtons::Ok, MsgIcon::Warning);
        return true;
    case FolderGuard::Outcome::Held:
        if (const int kept = programGuard().keptAsFound()) {
            messages().messageBox(keptLockFileText(files::join(folder, FolderGuard::kLockName),
                                                   "qui garde le répertoire " + folder +
                                                       " pour une seule copie du programme à la fois",
                                                   kept, programGuard().keptOwner()),
                                  build::title, MsgButtons::Ok, MsgIcon::Information);
        }
        return true;
    default: return true;  // a read-only folder in which no copy can change anything
    }
}

}  // namespace

bool Main(const Startup& startup) {
    debugLog().close();
    const auto args = getCommandLine(startup.commandLine, 1);
    setProgramFolder(startup.programFolder);
    // Before anything is opened for writing, the debug log included: two copies on one
    // folder would each save their own draws and settings over the other's.
    if (!guardProgramFolder()) return false;
    if (args[1] == "-debug" && !debugLog().open(files::join(programFolder(), "quorvante.log")))
        showFileFailure(debugLog().error(), debugLog().path());

    appInfo& info = curAppInfo();
    info.init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
    if (debugMode())
        debugLog().write("Fichier généré par " + info.fullName + " le " + oledate::formatDdMmYyyy(oledate::today()));

    curFolder() = programFolder();
    if (startup.pointDataFiles) startup.pointDataFiles();
    info.showSplash();

    try {
        for (const auto& step : startup.steps) {
            debugLog().write(step.logLine);
            if (step.eventsBefore) events().processEvents();
            if (step.action) step.action();
            if (!step.eventsBefore) events().processEvents();
        }
        debugLog().write("\r\nmodMain.Main: *** Initialisations terminées ***\r\n");
        if (startup.showMainWindow) startup.showMainWindow();
    } catch (const SystemError& e) {
        debugLog().close();
        showSystemError(e.number(), e.what());
        return false;
    } catch (const std::bad_alloc&) {
        debugLog().close();
        showSystemError(kErrOutOfMemory, systemErrorDescription(kErrOutOfMemory));
        return false;
    } catch (const std::exception& e) {
        debugLog().close();
        showSystemError(kErrInternal, e.what());
        return false;
    }
    splash().close();
    return true;
}

}  // namespace qv::modMain
