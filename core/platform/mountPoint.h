#pragma once
// The volume a file is on, named as the user finds it: the folder it is mounted on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::files {

// The mount point of the volume that holds `path` (a file that may not exist yet: the
// volume of the nearest folder on its way that does), as the system's table of this
// process's mounts lists it; nothing when that table cannot be read.
std::optional<std::string> mountPointOf(const std::string& path);

// The mount points listed by a mount table in the form of /proc/self/mountinfo, in
// its order, their escaped characters (a space as "\040") read back.
std::vector<std::string> mountPointsIn(std::string_view mountInfo);

}  // namespace qv::files
