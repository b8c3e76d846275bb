#pragma once
// Opens the program's help file in the help viewer.
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

class help {
public:
    // Without a window name the file is passed untouched; with one the target is
    // "file>window", both trimmed. A topic opens that help context.
    // False when the viewer could not show the file.
    bool Show(const std::string& file, const std::string& window, std::optional<std::int32_t> topic = std::nullopt);

    // The target the viewer receives.
    static std::string target(const std::string& file, const std::string& window);
};

// The main window's help request: "quorvante.chm" of the program's folder, window
// "DefaultWindow". Says so in a message box when the file is missing or no viewer
// can show it, rather than doing nothing.
void showProgramHelp();

}  // namespace qv
