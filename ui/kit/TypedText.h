#pragma once
// The text of a box as the core takes it. A letter typed or pasted with its accent as a
// separate mark ("e" then U+0301) is given as the one composed letter ("é", the NFC
// form), which the files' code page holds: the same letter is taken whatever its form.
#include <QString>

#include <string>

namespace qv::ui::kit {

// `text` in UTF-8, its letters composed (NFC).
std::string typedText(const QString& text);

}  // namespace qv::ui::kit
