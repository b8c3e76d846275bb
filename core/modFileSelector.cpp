/*
 * Wraps the platform's open and save dialogs so that both start in curFolder, and a completed
 * choice moves curFolder to the folder of the chosen file.
 */
#include "core/modFileSelector.h"

#include "core/appState.h"
#include "core/services/services.h"
#include "core/xFile.h"

namespace qv::modFileSelector {
namespace {

// A completed choice moves curFolder to the chosen file's folder.
std::string remember(const std::string& chosen) {
    // A cancel gives "" and leaves curFolder as it was.
    if (chosen.empty()) return {};
    xFile file;
    file.setFullName(chosen);
    // A bare file name with no folder part keeps the current folder.
    if (!file.path().empty()) curFolder() = file.path();
    return chosen;
}

}  // namespace

std::string openFileDialog(const std::string& filter, const std::string& title) {
    return remember(fileDialogs().openFile(filter, title, curFolder()));
}

std::string saveFileDialog(const std::string& filter, const std::string& title) {
    return remember(fileDialogs().saveFile(filter, title, curFolder()));
}

}  // namespace qv::modFileSelector
