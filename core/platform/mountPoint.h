#pragma once
// The volume a file is on, named as the user finds it: the folder it is mounted on.
#include <optional>
#include <string>

namespace qv::files {

// The mount point of the volume that holds `path` (a file that may not exist yet: the
// volume of the nearest folder on its way that does), as the system's table of this
// process's mounts lists it; nothing when that table cannot be read.
std::optional<std::string> mountPointOf(const std::string& path);

}  // namespace qv::files
