#pragma once
// The help viewer: shows a help file, optionally at a topic.
#include <cstdint>
#include <string>

namespace qv {

enum class HelpCommand : int { DisplayTopic = 0, HelpContext = 15 };

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // target is the help file, optionally followed by ">" and a window type;
    // data is the topic number for HelpContext, 0 otherwise. False when the file is
    // not there or no viewer can show it; the caller reports that.
    virtual bool showHelp(const std::string& target, HelpCommand command, std::int32_t data) = 0;
};

}  // namespace qv
