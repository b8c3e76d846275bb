#pragma once
// The price of one grid and its currency, kept in section "grille" of the settings file.
#include <optional>
#include <string>

namespace qv {

class gridConfig {
public:
    float price() const { return price_; }
    void setPrice(float value) { price_ = value; }
    const std::string& monneyUnit() const { return monneyUnit_; }
    void setMonneyUnit(const std::string& value) { monneyUnit_ = value; }

    // The price a text gives, read as a number from its start; a value no single-
    // precision number can hold (1e39 would become an infinity) shows the overflow
    // error and gives nothing. Minus zero gives zero.
    static std::optional<float> priceFromText(const std::string& text);
    // Whether a price a text gives fits single precision, without a word to the user.
    static bool priceFits(const std::string& text);

    // Reads "unite_monnaie" (default "euro", trimmed) and "prix_grille" (default "0.6";
    // also when the stored price overflows).
    void load();
    // Writes both values; false when the settings file could not be written.
    bool save() const;

private:
    std::string monneyUnit_;
    float price_ = 0;
};

// The program-wide grid price settings, created on first use.
gridConfig& curGridConfig();

}  // namespace qv
