#include "core/help.h"

#include "core/appState.h"
#include "core/platform/files.h"
#include "core/services/services.h"

namespace qv {
namespace {

std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string help::target(const std::string& file, const std::string& window) {
    if (window.empty()) return file;
    return trimBlanks(file) + ">" + trimBlanks(window);
}

void help::Show(const std::string& file, const std::string& window, std::optional<std::int32_t> topic) {
    if (topic) helpViewer().showHelp(target(file, window), HelpCommand::HelpContext, *topic);
    else helpViewer().showHelp(target(file, window), HelpCommand::DisplayTopic, 0);
}

void showProgramHelp() { help().Show(files::join(programFolder(), "quorvante.chm"), "DefaultWindow"); }

}  // namespace qv
