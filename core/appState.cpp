#include "core/appState.h"

#include "core/appInfo.h"
#include "core/characterName.h"
#include "core/errors.h"
#include "core/platform/cp1252.h"
#include "core/platform/files.h"
#include "core/platform/heldFolder.h"
#include "core/saveLockWait.h"
#include "core/settingsReadFailure.h"
#include "core/services/services.h"
#include "core/sharedFileNotices.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace qv {
namespace {
std::string& folderStorage() {
    static std::string folder = ".";
    return folder;
}
}  // namespace

const std::string& programFolder() { return folderStorage(); }
void setProgramFolder(const std::string& folder) {
    folderStorage() = folder;
    // Its files are reached from the folder opened now, wherever its name leads later.
    files::holdFolder(folder);
}

std::string& curFolder() {
    static std::string folder;
    return folder;
}

namespace {

// Tells the player, once until the file can be read again, that the settings file is
// there but cannot be read, why, that it will not be written over, and what to do.
void reportUnreadableSettings(const std::string& path, int error) {
    static std::string reportedPath;
    if (error == 0) {
        if (path == reportedPath) reportedPath.clear();
        return;
    }
    if (path == reportedPath) return;
    reportedPath = path;
    messages().messageBox(unreadableSettingsText(path, error),
                          curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

ProfileFile settingsFile() {
    const std::string path = files::join(programFolder(), "quorvante.ini");
    const auto afterLock = [path](const files::SaveLock& lock, int error) {
        if (error != 0) showSaveWithoutLock(path, lock, error);
        else reportOtherLockKind(lock, path);
    };
    return ProfileFile(path, reportUnreadableSettings, {std::make_shared<SaveLockWait>(path), afterLock});
}

bool saveSettings(std::string_view section, const std::vector<ProfileFile::KeyChange>& changes) {
    const ProfileFile settings = settingsFile();
    const files::SaveResult result = settings.writeKeys(section, changes);
    // A file read whole that the save would take past the reader's bound; a file that
    // could not be read says its own cause.
    if (!result && result.error() == EOVERFLOW && settings.readError() == 0) {
        showSystemError(kErrOverflow, systemErrorDescription(kErrOverflow) + "\r\n" + settings.path() +
                                          "\r\nLe fichier dépasserait " + std::to_string(ProfileFile::kMaxFileBytes) +
                                          " octets, la taille la plus grande que le programme sait relire\u00A0: il n'a "
                                          "pas été modifié.");
        return false;
    }
    // A character the file's code page cannot hold is named; nothing was written.
    if (!result && result.error() == EILSEQ) {
        for (const auto& change : changes)
            if (const auto outside = change.value ? cp1252::firstOutside(*change.value) : std::nullopt) {
                messages().messageBox("Le caractère " + characterName(*outside) + " de la valeur \"" + *change.value +
                                          "\" ne peut pas être enregistré dans le fichier de configuration " +
                                          settings.path() +
                                          ", écrit dans le jeu de caractères Windows-1252 (Europe occidentale).\r\n"
                                          "La valeur précédente est conservée.",
                                      curAppInfo().name, MsgButtons::Ok, MsgIcon::Warning);
                return false;
            }
    }
    return reportSave(result, settings.path());
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace qv
