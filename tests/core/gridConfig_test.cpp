// Grid price settings, section "grille" of the settings file.
#include "core/appState.h"
#include "core/gridConfig.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::test {
namespace {

class GridPrice : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(folder.path()); }
    void settings(const std::string& grille) { folder.write("quorvante.ini", "[grille]\r\n" + grille); }
    TempFolder folder;
    gridConfig config;
};

TEST_F(GridPrice, WithoutSettingsTheDefaultsHold) {
    config.load();
    EXPECT_EQ(config.monneyUnit(), "euro");
    EXPECT_FLOAT_EQ(config.price(), 0.6f);
}

TEST_F(GridPrice, ReadsTheStoredValues) {
    struct Case {
        const char* stored;
        float price;
    };
    for (const auto& c : {Case{".6", 0.6f}, Case{"0.6", 0.6f}, Case{"0,6", 0.0f}, Case{"2", 2.0f}}) {
        settings(std::string("prix_grille=") + c.stored + "\r\nunite_monnaie=  franc  \r\n");
        config.load();
        EXPECT_FLOAT_EQ(config.price(), c.price) << c.stored;
        EXPECT_EQ(config.monneyUnit(), "franc");
    }
}

// A stored minus zero (or a negative price too small for single precision) is kept as
// zero: no price of "-0" is shown, and the price written back reads back the same.
TEST_F(GridPrice, AStoredMinusZeroIsKeptAsZero) {
    for (const char* stored : {"-0", "-0.0", "-1e-50"}) {
        settings(std::string("prix_grille=") + stored + "\r\n");
        config.load();
        EXPECT_EQ(config.price(), 0.0f) << stored;
        EXPECT_FALSE(std::signbit(config.price())) << stored;
        ASSERT_TRUE(config.save());
        EXPECT_EQ(settingsFile().getString("grille", "prix_grille", ""), "0") << stored;
    }
}

TEST_F(GridPrice, WritesBothValues) {
    for (const auto& [price, text] : std::vector<std::pair<float, std::string>>{{1.5f, "1.5"}, {0.6f, ".6"}}) {
        config.setPrice(price);
        config.setMonneyUnit("euro");
        ASSERT_TRUE(config.save());
        EXPECT_EQ(settingsFile().getString("grille", "prix_grille", ""), text);
        EXPECT_EQ(settingsFile().getString("grille", "unite_monnaie", ""), "euro");
        gridConfig back;
        back.load();
        EXPECT_FLOAT_EQ(back.price(), price);
    }
}

// A stored price no single-precision number can hold (an earlier version stored 1e39
// as such) says so and gives the default price, never an infinity.
TEST_F(GridPrice, AStoredPriceTooLargeGivesTheDefaultWithAMessage) {
    FakeServices services;
    for (const char* stored : {"1e39", "-1e39", "3.5e38"}) {
        services.messages.shown.clear();
        settings(std::string("prix_grille=") + stored + "\r\n");
        config.load();
        EXPECT_FLOAT_EQ(config.price(), 0.6f) << stored;
        ASSERT_EQ(services.messages.shown.size(), 1u) << stored;
        EXPECT_EQ(services.messages.shown[0].title, "Quorvante Erreur système N° 6");
    }
}

}  // namespace
}  // namespace qv::test
