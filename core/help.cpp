/*
 * Turns a help file and an optional window name into the viewer's target and asks the help viewer
 * to show it, by context number when a topic is given. When that fails, showProgramHelp tells the
 * user in a message box why.
 */
#include "core/help.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/platform/blanks.h"
#include "core/platform/files.h"
#include "core/services/services.h"

namespace qv {

std::string help::target(const std::string& file, const std::string& window) {
    // With no window name the file goes to the viewer as given, blanks included.
    if (window.empty()) return file;
    return std::string(trimBlanks(file)) + ">" + std::string(trimBlanks(window));
}

bool help::Show(const std::string& file, const std::string& window, std::optional<std::int32_t> topic) {
    if (topic) return helpViewer().showHelp(target(file, window), HelpCommand::HelpContext, *topic);
    return helpViewer().showHelp(target(file, window), HelpCommand::DisplayTopic, 0);
}

void showProgramHelp() {
    const std::string file = files::join(programFolder(), "quorvante.chm");
    if (help().Show(file, "DefaultWindow")) return;
    // Whether the file exists decides which of the two causes the box gives.
    const std::string text = files::exists(file)
                                 ? "Aucun programme installé ne sait afficher le fichier d'aide " + file + "."
                                 : "Le fichier d'aide " + file + " est introuvable.";
    messages().messageBox(text, curAppInfo().name, MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace qv
