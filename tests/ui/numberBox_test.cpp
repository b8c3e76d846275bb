// The kit's number boxes: what each kind of field takes from a typed text and shows
// afterwards.
#include "ui/kit/NumberBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qv::ui {
namespace {

struct TakeCase {
    const char* field;
    const char* typed;
    std::optional<double> taken;  // empty: the field refuses the text
    const char* shown;            // the box afterwards
};

using Take = std::function<std::optional<double>(QLineEdit*)>;

Take takerOf(const std::string& field) {
    if (field == "int16") return [](QLineEdit* b) { return std::optional<double>(takeInt16(b)); };
    if (field == "int16clamped") return [](QLineEdit* b) { return std::optional<double>(takeInt16Clamped(b)); };
    // The value a payout keeps where its box gives none.
    if (field == "singleOr60") return [](QLineEdit* b) { return std::optional<double>(takeSingleOr(b, 60.0f)); };
    if (field == "int32")
        return [](QLineEdit* b) {
            const auto v = takeInt32(b);
            return v ? std::optional<double>(*v) : std::nullopt;
        };
    return [](QLineEdit* b) {
        const auto v = takeSingle(b);
        return v ? std::optional<double>(*v) : std::nullopt;
    };
}

const TakeCase kCases[] = {
    {"int16", "12,5", 12, "12"},          {"int16", "2.5", 2, "2"},          {"int16", "abc", 0, "0"},
    {"int16", " 1 5", 15, "15"},          {"int16", "40000", 0, "0"},        {"int16", "007", 7, "7"},
    {"int16clamped", "99999", 32767, "32767"}, {"int16clamped", "-1e9", -32768, "-32768"},
    {"int16clamped", "3,9", 3, "3"},      {"int32", "12,5", 12, "12"},       {"int32", "  ", std::nullopt, "  "},
    {"int32", "9999999999", std::nullopt, "9999999999"}, {"int32", "abc", 0, "0"},
    {"single", "12,5", 12, "12"},         {"single", "0.60", 0.6f, ".6"},    {"single", "abc", std::nullopt, "abc"},
    {"single", "1e39", std::nullopt, "1e39"}, {"single", "5104074000", 5104074000.0f, "5.104074E+09"},
    // An emptied box shows the value in use: the value kept, or the 0 it reads as.
    {"singleOr60", "", 60, "60"},         {"singleOr60", "  ", 60, "60"},    {"singleOr60", "abc", 60, "60"},
    {"singleOr60", "12,5", 12, "12"},     {"int16clamped", "", 0, "0"},      {"int16", " ", 0, "0"},
};

TEST(NumberBox, ABoxShowsTheValueTakenFromIt) {
    for (const TakeCase& c : kCases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        QLineEdit box;
        box.setText(c.typed);
        const auto taken = takerOf(c.field)(&box);
        ASSERT_EQ(taken.has_value(), c.taken.has_value());
        if (taken) {
            EXPECT_FLOAT_EQ(static_cast<float>(*taken), static_cast<float>(*c.taken));
        }
        EXPECT_EQ(box.text(), c.shown);
    }
}

}  // namespace
}  // namespace qv::ui
