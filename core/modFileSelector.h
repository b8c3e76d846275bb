#pragma once
// The open and save file dialogs of every load and save command. Both open in
// curFolder and remember the folder of the file chosen.
#include <string>

namespace qv::modFileSelector {

// The full path of the chosen existing file, "" when the user cancelled.
std::string openFileDialog(const std::string& filter, const std::string& title);
// The full path of the chosen file (no extension added), "" when the user cancelled.
std::string saveFileDialog(const std::string& filter, const std::string& title);

}  // namespace qv::modFileSelector
