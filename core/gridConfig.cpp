#include "core/gridConfig.h"

#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/blanks.h"
#include "core/platform/numtext.h"

#include <cmath>
#include <limits>

namespace qv {
namespace {

constexpr const char* kSection = "grille";
constexpr float kDefaultPrice = 0.6f;

bool fitsSingle(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

}  // namespace

bool gridConfig::priceFits(const std::string& text) { return fitsSingle(numtext::leadingNumber(text)); }

std::optional<float> gridConfig::priceFromText(const std::string& text) {
    const double value = numtext::leadingNumber(text);
    if (!fitsSingle(value)) {
        showSystemError(kErrOverflow, systemErrorDescription(kErrOverflow) + "\r\n" + text);
        return std::nullopt;
    }
    // Minus zero ("-0", or a negative too small for single precision) is zero: a price
    // written back as "0" reads back the same.
    const float price = static_cast<float>(value);
    return price == 0 ? 0.0f : price;
}

void gridConfig::load() {
    const ProfileFile settings = settingsFile();
    monneyUnit_ = std::string(trimBlanks(settings.getString(kSection, "unite_monnaie", "euro")));
    price_ = priceFromText(settings.getString(kSection, "prix_grille", ".6")).value_or(kDefaultPrice);
}

bool gridConfig::save() const {
    // Seven significant digits: the float's own precision, so 0.6 is written .6.
    return saveSettings(kSection, {{"unite_monnaie", monneyUnit_}, {"prix_grille", numtext::invariantShort(price_, 7)}});
}

gridConfig& curGridConfig() {
    static gridConfig config;
    return config;
}

}  // namespace qv
