#pragma once
// The open and save file dialogs. The filter has the form "description|pattern".
#include <string>

namespace qv {

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The full path chosen, "" when the user cancelled.
    virtual std::string openFile(const std::string& filter, const std::string& title,
                                 const std::string& initialFolder) = 0;
    virtual std::string saveFile(const std::string& filter, const std::string& title,
                                 const std::string& initialFolder) = 0;
};

}  // namespace qv
