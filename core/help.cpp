#include "core/help.h"

#include "core/appState.h"
#include "core/platform/blanks.h"
#include "core/platform/files.h"
#include "core/services/services.h"

namespace qv {

std::string help::target(const std::string& file, const std::string& window) {
    if (window.empty()) return file;
    return std::string(trimBlanks(file)) + ">" + std::string(trimBlanks(window));
}

void help::Show(const std::string& file, const std::string& window, std::optional<std::int32_t> topic) {
    if (topic) helpViewer().showHelp(target(file, window), HelpCommand::HelpContext, *topic);
    else helpViewer().showHelp(target(file, window), HelpCommand::DisplayTopic, 0);
}

void showProgramHelp() { help().Show(files::join(programFolder(), "quorvante.chm"), "DefaultWindow"); }

}  // namespace qv
