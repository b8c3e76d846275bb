#include "core/gridConfig.h"

#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/blanks.h"

namespace qv {
namespace {

constexpr const char* kSection = "grille";

}  // namespace

void gridConfig::load() {
    const ProfileFile settings = settingsFile();
    monneyUnit_ = std::string(trimBlanks(settings.getString(kSection, "unite_monnaie", "euro")));
    price_ = static_cast<float>(settings.getNumber(kSection, "prix_grille", 0.6));
}

bool gridConfig::save() const {
    const ProfileFile settings = settingsFile();
    // Seven significant digits: the float's own precision, so 0.6 is written .6.
    const bool written = settings.writeString(kSection, "unite_monnaie", monneyUnit_) &&
                         settings.writeNumber(kSection, "prix_grille", price_, 7);
    if (!written) showSaveFailure(settings.path());
    return written;
}

gridConfig& curGridConfig() {
    static gridConfig config;
    return config;
}

}  // namespace qv
