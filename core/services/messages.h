#pragma once
// Message boxes and the text input box the core and the windows show.
#include <optional>
#include <string>

namespace qv {

enum class MsgIcon { None = 0, Critical = 16, Question = 32, Warning = 48, Information = 64 };
enum class MsgButtons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                 MsgIcon icon) = 0;
    // The text typed (its letters and their separate accents composed, NFC), or empty
    // when the user cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
};

}  // namespace qv
