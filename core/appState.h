#pragma once
// Program-wide paths: the program's folder (where its data and settings files live)
// and curFolder, where the file dialogs open.
#include "core/platform/profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

const std::string& programFolder();
// Sets the program's folder and holds it open for the rest of the run (heldFolder.h):
// its files stay those of this folder whatever its name leads to later.
void setProgramFolder(const std::string& folder);

std::string& curFolder();

// The settings file "quorvante.ini" of the program's folder, read once by the object
// returned. A file there that cannot be read is reported to the player once (until it
// can be read again); it is then never written over.
ProfileFile settingsFile();
// Writes the keys of one command to the section of the settings file in one save and
// tells the player what went wrong, if anything (reportSave; a value the file's code
// page cannot hold is refused with a box naming the character, lastWriteError()
// EILSEQ). True when the values are in the file.
bool saveSettings(std::string_view section, const std::vector<ProfileFile::KeyChange>& changes);

// Folder of the running executable.
std::string executableFolder();

}  // namespace qv
