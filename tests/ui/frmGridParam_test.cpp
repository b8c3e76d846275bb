// The grid price dialog typed into and clicked: what OK stores in the settings and
// their file, error 601 for a blank unit or price, and Annuler storing nothing.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/gridConfig.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/windows/frmGridParam.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::ui {
namespace {

class GridParamTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
        resetConfig();
    }
    static void resetConfig() {
        curGridConfig().setMonneyUnit("franc");
        curGridConfig().setPrice(3.25f);
    }
    static void type(QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Letters outside ASCII go as key events carrying their text.
        for (QChar ch : QString::fromUtf8(text)) {
            if (ch.unicode() < 128) QTest::keyClick(box, ch.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static QLineEdit* box(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
    static void click(QWidget& dialog, const char* name) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    static std::string stored(const char* key) { return settingsFile().getString("grille", key, "<none>"); }

    test::TempFolder folder;
    test::FakeServices fakes;
};

// The box a refused entry shows.
struct Refusal {
    const char* text;  // the start of its text
    const char* title;
    MsgIcon icon;
};

const Refusal kBlank = {"L'unité de monnaie doit être précisée.", "Quorvante: Erreur N° 601", MsgIcon::Information};
// A price no single-precision number can hold would be stored as an infinity.
const Refusal kOverflow = {"Dépassement de capacité", "Quorvante Erreur système N° 6", MsgIcon::Critical};
// The settings file (code page 1252, no UTF-8 mark) cannot hold the character.
// The character is named within « » with its code, and said invisible where it draws
// nothing.
const Refusal kOutsideZloty = {"Le caractère « ł » (U+0142) de la valeur \"zł\"", "Quorvante", MsgIcon::Warning};
const Refusal kOutsideRupee = {"Le caractère « ₹ » (U+20B9) de la valeur \"₹\"", "Quorvante", MsgIcon::Warning};
const Refusal kOutsideUnseen = {"Le caractère « \u200B » (U+200B, invisible) de la valeur \"euro\u200B\"",
                                "Quorvante", MsgIcon::Warning};

struct PriceCase {
    const char* name;
    const char* unit;
    const char* price;
    bool accepted;
    const char* storedUnit;   // in memory and in the file when accepted
    float storedPrice;
    const char* storedPriceText;
    Refusal refusal = {};
};

const PriceCase kPrices[] = {
    {"Plain", "euro", "0.6", true, "euro", 0.6f, ".6"},
    {"BlanksAround", " euro ", "  1.5", true, "euro", 1.5f, "1.5"},
    {"DecimalComma", "euro", "0,6", true, "euro", 0.0f, "0"},
    {"NotANumber", "écu", "abc", true, "écu", 0.0f, "0"},
    {"Whole", "euro", "2", true, "euro", 2.0f, "2"},
    {"Largest", "euro", "3e38", true, "euro", 3e38f, "3E+38"},
    {"BlankUnit", "   ", "1", false, nullptr, 0, nullptr, kBlank},
    {"EmptyPrice", "euro", "", false, nullptr, 0, nullptr, kBlank},
    {"BlankPrice", "euro", "  ", false, nullptr, 0, nullptr, kBlank},
    {"TooLarge", "euro", "1e39", false, nullptr, 0, nullptr, kOverflow},
    {"TooLargeNegative", "euro", "-1e39", false, nullptr, 0, nullptr, kOverflow},
    {"EuroSignOfTheCodePage", "€", "2", true, "€", 2.0f, "2"},
    {"OutsideTheCodePage", "zł", "2", false, nullptr, 0, nullptr, kOutsideZloty},
    {"OutsideTheCodePageAlone", " ₹", "2", false, nullptr, 0, nullptr, kOutsideRupee},
    {"OutsideTheCodePageUnseen", "euro\u200B", "2", false, nullptr, 0, nullptr, kOutsideUnseen},
    // A letter the code page holds, typed with its accent as a separate mark, is taken
    // as the one letter.
    {"LetterAndItsAccent", "Rene\u0301", "2", true, "René", 2.0f, "2"},
};

TEST_F(GridParamTest, OkStoresTheTrimmedUnitAndTheReadPrice) {
    for (const PriceCase& c : kPrices) {
        SCOPED_TRACE(c.name);
        resetConfig();
        fakes.messages.shown.clear();
        frmGridParam dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Paramètres des grilles");
        EXPECT_EQ(box(dialog, "txtUnit")->text(), "franc");
        EXPECT_EQ(box(dialog, "txtPrice")->text(), "3.25");
        type(box(dialog, "txtUnit"), c.unit);
        type(box(dialog, "txtPrice"), c.price);
        const std::string storedBefore = stored("prix_grille");
        click(dialog, "CMD_OK");
        if (c.accepted) {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(fakes.messages.shown.empty());
            EXPECT_EQ(curGridConfig().monneyUnit(), c.storedUnit);
            EXPECT_EQ(curGridConfig().price(), c.storedPrice);
            EXPECT_EQ(stored("unite_monnaie"), c.storedUnit);
            EXPECT_EQ(stored("prix_grille"), c.storedPriceText);
            EXPECT_EQ(box(dialog, "txtPrice")->text(), c.storedPriceText);  // the box shows what is stored
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            EXPECT_EQ(fakes.messages.shown[0].text.rfind(c.refusal.text, 0), 0u) << fakes.messages.shown[0].text;
            EXPECT_EQ(fakes.messages.shown[0].title, c.refusal.title);
            EXPECT_EQ(fakes.messages.shown[0].icon, c.refusal.icon);
            EXPECT_EQ(stored("prix_grille"), storedBefore);
            EXPECT_EQ(box(dialog, "txtUnit")->text(), QString::fromUtf8(c.unit));
            EXPECT_EQ(box(dialog, "txtPrice")->text(), QString::fromUtf8(c.price));
            EXPECT_EQ(curGridConfig().monneyUnit(), "franc");
            EXPECT_EQ(curGridConfig().price(), 3.25f);
        }
    }
}

// Leaving the price box shows the price OK would store; a blank price stays blank.
TEST_F(GridParamTest, LeavingThePriceShowsThePriceTaken) {
    const std::pair<const char*, const char*> cases[] = {{"0,6", "0"}, {"abc", "0"}, {"1.50", "1.5"}, {"  ", "  "}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        frmGridParam dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        type(box(dialog, "txtPrice"), typed);
        box(dialog, "txtUnit")->setFocus();
        EXPECT_EQ(box(dialog, "txtPrice")->text(), shown);
        EXPECT_EQ(curGridConfig().price(), 3.25f);  // nothing stored before OK
    }
}

TEST_F(GridParamTest, ReopeningShowsTheStoredValuesAndAnnulerChangesNothing) {
    {
        frmGridParam dialog;
        dialog.show();
        type(box(dialog, "txtUnit"), "euro");
        type(box(dialog, "txtPrice"), "0.6");
        click(dialog, "CMD_OK");
    }
    frmGridParam dialog;
    dialog.show();
    EXPECT_EQ(box(dialog, "txtUnit")->text(), "euro");
    EXPECT_EQ(box(dialog, "txtPrice")->text(), ".6");
    type(box(dialog, "txtUnit"), "dollar");
    type(box(dialog, "txtPrice"), "9");
    click(dialog, "CMD_Cancel");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(curGridConfig().monneyUnit(), "euro");
    EXPECT_EQ(curGridConfig().price(), 0.6f);
    EXPECT_EQ(stored("prix_grille"), ".6");
    EXPECT_EQ(stored("unite_monnaie"), "euro");
}

TEST_F(GridParamTest, TabOrderRunsFromAnnulerToThePrice) {
    frmGridParam dialog;
    dialog.show();
    QWidget* cancel = dialog.findChild<QPushButton*>("CMD_Cancel");
    QStringList order;
    QWidget* w = cancel;
    for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"CMD_Cancel", "CMD_OK", "txtUnit", "txtPrice"}));
}

}  // namespace
}  // namespace qv::ui
