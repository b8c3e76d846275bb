#pragma once
// What the box of a settings file that is there but cannot be read says: why, that the
// defaults are used and nothing is saved over the file, and what the user can do so
// that it is read again.
#include <string>

namespace qv {

// The text of the box for the settings file `path` whose reading failed with
// `errnoValue` (EOVERFLOW: larger than the reader's bound).
std::string unreadableSettingsText(const std::string& path, int errnoValue);

}  // namespace qv
