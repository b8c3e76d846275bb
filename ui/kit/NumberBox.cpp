/*
 * Reads numbers out of line edits through numtext and writes each taken value back into its box.
 * Whole numbers are shown by QString::number and single-precision values by singleText.
 */
#include "ui/kit/NumberBox.h"

#include "core/platform/numtext.h"

#include <QLineEdit>

#include <cmath>

namespace qv::ui {
namespace {
std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
}  // namespace

QString singleText(float value) { return QString::fromStdString(numtext::invariantShort(value, 7)); }

void showTaken(QLineEdit* box, long long value) { box->setText(QString::number(value)); }
void showTaken(QLineEdit* box, float value) { box->setText(singleText(value)); }

std::int16_t takeInt16(QLineEdit* box) {
    const std::int16_t value = numtext::readInt16(textOf(box));
    showTaken(box, static_cast<long long>(value));
    return value;
}

std::int16_t takeInt16Clamped(QLineEdit* box) {
    const std::int16_t value = numtext::readInt16Clamped(textOf(box));
    showTaken(box, static_cast<long long>(value));
    return value;
}

std::optional<std::int32_t> takeInt32(QLineEdit* box) {
    // A blank box gives empty before any parse, and its text is left as it is.
    if (box->text().trimmed().isEmpty()) return std::nullopt;
    const auto value = numtext::toInt32(numtext::leadingNumber(textOf(box)));
    // The value is written back only when it fits 32 bits; otherwise the box keeps what was typed.
    if (value) showTaken(box, static_cast<long long>(*value));
    return value;
}

std::optional<float> takeSingle(QLineEdit* box) {
    const auto read = numtext::leadingNumberIfAny(textOf(box));
    if (!read) return std::nullopt;
    const auto value = static_cast<float>(*read);
    // A value that is not finite once narrowed to float is refused, and the box is left as typed.
    if (!std::isfinite(value)) return std::nullopt;
    showTaken(box, value);
    return value;
}

float takeSingleOr(QLineEdit* box, float kept) {
    if (const auto value = takeSingle(box)) return *value;
    showTaken(box, kept);
    return kept;
}

}  // namespace qv::ui
