#include "core/gridConfig.h"

#include "core/appState.h"

namespace qv {
namespace {

constexpr const char* kSection = "grille";

std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

void gridConfig::load() {
    const ProfileFile settings = settingsFile();
    monneyUnit_ = trimBlanks(settings.getString(kSection, "unite_monnaie", "euro"));
    price_ = static_cast<float>(settings.getNumber(kSection, "prix_grille", 0.6));
}

bool gridConfig::save() const {
    const ProfileFile settings = settingsFile();
    const bool unitWritten = settings.writeString(kSection, "unite_monnaie", monneyUnit_);
    // Seven significant digits: the float's own precision, so 0.6 is written .6.
    return settings.writeNumber(kSection, "prix_grille", price_, 7) && unitWritten;
}

gridConfig& curGridConfig() {
    static gridConfig config;
    return config;
}

}  // namespace qv
