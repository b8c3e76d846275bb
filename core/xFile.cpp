/*
 * Keeps a file's folder, name and full name consistent as any one of them is set. It also checks a
 * loaded header against this program's name, the expected file type and the major version it can
 * read, and reports errors 4401 to 4403 in message boxes.
 */
#include "core/xFile.h"

#include "buildinfo.h"
#include "core/appInfo.h"
#include "core/errors.h"
#include "core/platform/files.h"
#include "core/platform/blanks.h"
#include "core/platform/numtext.h"

namespace qv {

// Trims blanks and splits at the last slash: "data/tirages.db" gives path "data" and name
// "tirages.db". With no slash the path is empty, and a blank name empties all three.
void xFile::setFullName(const std::string& fullName) {
    fullName_ = std::string(trimBlanks(fullName));
    if (fullName_.empty()) {
        path_.clear();
        name_.clear();
        return;
    }
    const auto slash = fullName_.rfind('/');
    if (slash == std::string::npos) {
        path_.clear();
        name_ = fullName_;
    } else {
        path_ = fullName_.substr(0, slash);
        name_ = fullName_.substr(slash + 1);
    }
}

void xFile::setPath(const std::string& path) {
    path_ = std::string(trimBlanks(path));
    // Drops one trailing slash so that join does not double it, but keeps a lone "/". The full
    // name is rebuilt only when a name is already set.
    if (!path_.empty() && path_.back() == '/' && path_.size() > 1) path_.pop_back();
    if (!name_.empty()) fullName_ = files::join(path_, name_);
}

void xFile::setName(const std::string& name) {
    name_ = std::string(trimBlanks(name));
    // With no folder yet, the full name is left as it was.
    if (!path_.empty()) fullName_ = files::join(path_, name_);
}

fileHead& xFile::head() {
    if (!head_) head_ = std::make_shared<fileHead>();
    return *head_;
}

// Joins folder and name afresh rather than reading the stored full name.
bool xFile::exist() const { return files::exists(files::join(path_, name_)); }

void xFile::showUnknownFormat() const {
    showErrorBox(4401,
                 "Impossible de charger le fichier " + name_ + " du répertoire " + path_ +
                     "\r\nIl ne s'agit pas d'un fichier au format reconnu par " + curAppInfo().name,
                 MsgIcon::Information);
}

bool xFile::verifyHead(std::int16_t type) {
    const std::string prefix = "Impossible de charger le fichier " + name_ + " du répertoire " + path_ + "\r\n";
    const fileHead& h = head();
    if (trimBlanks(h.software()) != trimBlanks(curAppInfo().name)) {
        showUnknownFormat();
        return false;
    }
    if (h.typ() != type) {
        showErrorBox(4402, prefix + "Le type de fichier n'est pas correct!", MsgIcon::Information);
        return false;
    }
    const std::string version = h.version();
    const auto dot = version.find('.');
    std::string majorText;
    bool readable = true;
    if (dot == std::string::npos) {
        majorText = "999";
        readable = false;
    } else {
        const auto major = numtext::toInt16(numtext::leadingNumber(version.substr(0, dot)));
        // A major version that does not fit 16 bits cannot be one this program reads.
        majorText = major ? std::to_string(*major) : std::string(trimBlanks(std::string_view(version).substr(0, dot)));
        // Only the part before the first dot counts: "3.07" gives major 3, which is readable when
        // it lies from 0 to build::major. A version with no dot is always refused.
        readable = major && *major >= 0 && *major <= build::major;
    }
    if (!readable) {
        showErrorBox(4403, prefix + "Le fichier ne peut être lu qu'à partir de la version " + majorText + "!",
                     MsgIcon::Information);
        return false;
    }
    return true;
}

void xFile::Remove() const { files::remove(fullName_); }

}  // namespace qv
