#pragma once
// Program-wide paths: the program's folder (where its data and settings files live)
// and curFolder, where the file dialogs open.
#include "core/platform/profile.h"

#include <string>

namespace qv {

const std::string& programFolder();
void setProgramFolder(const std::string& folder);

std::string& curFolder();

// The settings file "quorvante.ini" of the program's folder, read once by the object
// returned. A file there that cannot be read is reported to the player once (until it
// can be read again); it is then never written over.
ProfileFile settingsFile();

// Folder of the running executable.
std::string executableFolder();

}  // namespace qv
