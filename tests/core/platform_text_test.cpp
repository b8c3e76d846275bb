// Text on disk (code page 1252) and numbers as text.
#include "core/platform/cp1252.h"
#include "core/platform/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

TEST(Cp1252, RoundTripsFrenchTextAndTheHighPage) {
    const std::string utf8 = "Numéro le plus sorti: € « œ » Ÿ ç à ù ÿ";
    const std::string bytes = cp1252::fromUtf8(utf8);
    // Every character here has a code in the page, so the byte count equals the character count,
    // not the UTF-8 byte count.
    EXPECT_EQ(bytes.size(), cp1252::charCount(utf8));
    EXPECT_EQ(static_cast<unsigned char>(cp1252::fromUtf8("é")[0]), 0xE9);
    EXPECT_EQ(static_cast<unsigned char>(cp1252::fromUtf8("€")[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(cp1252::fromUtf8("œ")[0]), 0x9C);
    EXPECT_EQ(cp1252::toUtf8(bytes), utf8);
}

TEST(Cp1252, CharactersOutsideThePageBecomeQuestionMarks) {
    EXPECT_EQ(cp1252::fromUtf8("a→b"), "a?b");
    EXPECT_EQ(cp1252::fromUtf8("\xC3"), "\xC3");  // a stray byte is kept as Latin-1
}

TEST(Cp1252, FixedFieldsCountCharactersNotBytes) {
    EXPECT_EQ(cp1252::fixedField("date de création", 10), "date de cr");
    // Lengths are in characters: "créé" is 4 characters (6 bytes of UTF-8) and is padded with two
    // spaces to 6; the result stays UTF-8.
    EXPECT_EQ(cp1252::fixedField("créé", 6), "créé  ");
    EXPECT_EQ(cp1252::charCount(cp1252::fixedField("éèà", 32)), 32u);
    EXPECT_EQ(cp1252::leftChars("àéî", 2), "àé");
}

struct LeadingCase {
    const char* text;
    double value;
};
inline void PrintTo(const LeadingCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumber, ReadsTheLongestLeadingNumber) {
    EXPECT_DOUBLE_EQ(numtext::leadingNumber(GetParam().text), GetParam().value);
}

TEST(LeadingNumberIfAny, IsEmptyOnlyWhenTheTextDoesNotBeginWithANumber) {
    // Leading blanks are skipped, but a sign or point with no digit, a comma as decimal mark or an
    // exponent with no digits before it gives nothing.
    for (const char* none : {"abc", "", "  ", "-", "+.", ",5", "e3"}) EXPECT_FALSE(numtext::leadingNumberIfAny(none)) << none;
    // A present 0 here is told apart from the 0 that leadingNumber returns when no number starts
    // the text.
    EXPECT_EQ(numtext::leadingNumberIfAny("0"), 0.0);
    EXPECT_EQ(numtext::leadingNumberIfAny(" 12abc"), 12.0);
    EXPECT_EQ(numtext::leadingNumberIfAny("-.5"), -0.5);
}

// A comma ends the number, so "0,6" reads 0; blanks inside are skipped ("1 2 3" is 123); a bare
// "e" is dropped ("3e" is 3); a value past double range ("1e999") gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumber,
                         ::testing::Values(LeadingCase{"12.5mm", 12.5}, LeadingCase{"0,6", 0}, LeadingCase{"abc", 0},
                                           LeadingCase{"", 0}, LeadingCase{" \t 42", 42}, LeadingCase{".6", 0.6},
                                           LeadingCase{"-.25x", -0.25}, LeadingCase{"1 2 3", 123},
                                           LeadingCase{"+7", 7}, LeadingCase{"1e3", 1000},
                                           LeadingCase{"2.5E-1;", 0.25}, LeadingCase{"-", 0},
                                           LeadingCase{"3e", 3}, LeadingCase{"1e999", 0}));

struct ShortCase {
    double value;
    int digits;
    const char* text;
};
inline void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.text; }

class InvariantShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(InvariantShort, WritesTheShortForm) {
    // At most `digits` significant digits, and no 0 before the point: the float nearest 0.1 is
    // 0.100000001490116 as a double, which 7 digits write as ".1".
    EXPECT_EQ(numtext::invariantShort(GetParam().value, GetParam().digits), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, InvariantShort,
                         ::testing::Values(ShortCase{0.6, 15, ".6"}, ShortCase{-0.25, 15, "-.25"},
                                           ShortCase{0, 15, "0"}, ShortCase{12, 15, "12"},
                                           ShortCase{12.5, 15, "12.5"}, ShortCase{1234567, 15, "1234567"},
                                           ShortCase{static_cast<float>(0.1), 7, ".1"},
                                           ShortCase{static_cast<float>(2.3), 7, "2.3"}));

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0}, {-1.5, -2},
                                               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7}};
    // The -0 written in the table is the integer 0, which equals -0.0, so the sign of a zero
    // result is not checked; 2.4999 and 2.5001 show that only exact halves go to the even side.
    for (auto [in, out] : cases) EXPECT_EQ(numtext::roundHalfEven(in), out) << in;
}

TEST(IntegerConversions, RefuseWhatDoesNotFit) {
    EXPECT_EQ(numtext::toInt16(32767.4), 32767);
    // 32767.5 is refused because it rounds to 32768, one past the int16 range, while 32767.4
    // rounds down.
    EXPECT_FALSE(numtext::toInt16(32767.5));
    EXPECT_FALSE(numtext::toInt16(-32769));
    EXPECT_FALSE(numtext::toInt16(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(numtext::toInt32(std::numeric_limits<double>::infinity()));
    // 6.5 gives 6, the even neighbour; a value out of range gives 0 here, where readInt16Clamped
    // below gives 32767.
    EXPECT_EQ(numtext::readInt16("6.5 grilles"), 6);
    EXPECT_EQ(numtext::readInt16("99999"), 0);
    EXPECT_EQ(numtext::padded(5, 2), "05");
    EXPECT_EQ(numtext::padded(128, 6), "000128");
}

TEST(IntegerConversions, ClampedReadingHoldsToTheSixteenBitRange) {
    const std::pair<const char*, int> cases[] = {{"99999", 32767}, {"-1e9", -32768}, {" 1 20", 120},
                                                 {"2.5", 2},       {"abc", 0},       {"", 0}};
    // Values past the 16-bit range stop at its bounds instead of giving 0; 2.5 gives 2.
    for (auto [text, value] : cases) EXPECT_EQ(numtext::readInt16Clamped(text), value) << text;
}

}  // namespace
}  // namespace qv
