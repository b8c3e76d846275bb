#pragma once
// The program's identity: name, version, full name and the texts of the about box.
#include <cstdint>
#include <string>

namespace qv {

class appInfo {
public:
    std::string company, author, disclaimer, description, fullName, version, name;
    std::int32_t copyright = 0;

    // Fills every field from the build identification and the given texts.
    void init(const std::string& disclaimerText, const std::string& authorText, const std::string& companyText,
              std::int32_t year);
    // Fills and shows the splash window without waiting for it.
    void showSplash() const;

    // Version text of build numbers, "4.0.3".
    static std::string versionText(int major, int minor, int revision);
};

// The program-wide identity, created on first use.
appInfo& curAppInfo();

// The values start-up gives the identity.
namespace identity {
extern const char* const kDisclaimer;
extern const char* const kAuthor;
extern const char* const kCompany;
inline constexpr std::int32_t kYear = 2003;
}  // namespace identity

}  // namespace qv
