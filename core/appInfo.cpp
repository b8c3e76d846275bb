/*
 * Keeps the program's identity texts and fills the one process-wide appInfo from the build
 * constants. init must run before showSplash, which reads only the fields init sets.
 */
#include "core/appInfo.h"

#include "buildinfo.h"
#include "core/services/services.h"

namespace qv {

namespace identity {
const char* const kDisclaimer =
    "Attention!!! Ce logiciel constitue une aide au jeu mais ne saurait en aucun cas garantir les gains. "
    "L'auteur décline toute responsabilité en cas de pertes d'argent qui auraient pu être dues à "
    "l'utilisation de ce produit. En revanche, en cas de gros gains, pensez à lui!!!";
const char* const kAuthor = "Edrin Valmoret";
const char* const kCompany = "Verbane";
}  // namespace identity

// For example, 2, 5 and 1 give "2.5.1".
std::string appInfo::versionText(int major, int minor, int revision) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

void appInfo::init(const std::string& disclaimerText, const std::string& authorText, const std::string& companyText,
                   std::int32_t year) {
    name = build::name;
    version = versionText(build::major, build::minor, build::revision);
    fullName = name + " Version " + curAppInfo().version;
    description = build::description;
    disclaimer = disclaimerText;
    author = authorText;
    company = companyText;
    copyright = year;
}

void appInfo::showSplash() const {
    SplashTexts texts;
    texts.productName = name;
    texts.version = "Version " + version;
    texts.platform = "Linux";
    texts.company = company;
    // The year is followed by the author text that init received.
    texts.copyright = "Copyright © " + std::to_string(copyright) + " " + author;
    texts.warning = disclaimer;
    splash().show(texts);
}

// A function-local static, created on the first call and shared by every caller.
appInfo& curAppInfo() {
    static appInfo instance;
    return instance;
}

}  // namespace qv
