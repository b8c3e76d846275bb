#pragma once
// One data file: its folder, its name, the full name kept in step with both, and
// its header. Folders are joined to names with "/".
#include "core/fileHead.h"

#include <memory>
#include <string>

namespace qv {

class xFile {
public:
    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    const std::string& path() const { return path_; }
    void setPath(const std::string& path);
    const std::string& fullName() const { return fullName_; }
    void setFullName(const std::string& fullName);

    // The header; an empty one is created the first time it is read.
    fileHead& head();
    void setHead(std::shared_ptr<fileHead> head) { head_ = std::move(head); }

    bool exist() const;
    // Whether the header belongs to this program, has the type and a readable major
    // version; reports 4401, 4402 or 4403 and returns false otherwise.
    bool verifyHead(std::int16_t type);
    // Error 4401: the file is not in a format this program reads.
    void showUnknownFormat() const;
    void Remove() const;

private:
    std::string name_, path_, fullName_;
    std::shared_ptr<fileHead> head_;
};

}  // namespace qv
