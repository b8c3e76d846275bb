#pragma once
// Text boxes that hold a number. Once the program takes the number of a box, the box
// shows that number, so what stands on screen is what is used: "12,5" reads 12 (the
// leading number ends at the comma) and then shows "12"; a text that a box refuses,
// or a box emptied where the value stays, shows the value kept; an emptied box read
// as 0 shows "0". Each take* reads the box as the windows read numbers (the leading
// number, halves to even for whole numbers) and writes the taken value back.
#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace qv::ui {

// A single-precision value as boxes show it (".6", "12.5", "1E+09" beyond 7 digits).
QString singleText(float value);

// Writes a value the program uses back into its box.
void showTaken(QLineEdit* box, long long value);
void showTaken(QLineEdit* box, float value);

// A 16-bit whole-number field; 0 when the number does not fit it.
std::int16_t takeInt16(QLineEdit* box);
// The same held to the 16-bit range ("99999" gives 32767), so a bound check further
// on still sees a value out of its bounds.
std::int16_t takeInt16Clamped(QLineEdit* box);
// A 32-bit whole-number field that must be filled: empty, and the box left as typed,
// when it is blank or its number does not fit 32 bits.
std::optional<std::int32_t> takeInt32(QLineEdit* box);
// A single-precision field: empty, and the box left as typed, when the text does not
// begin with a number or the number is beyond the single range; the caller then keeps
// its value and shows it with showTaken.
std::optional<float> takeSingle(QLineEdit* box);
// A single-precision field whose value stays when the box gives none: the box's
// number, or `kept` when the box is blank or refuses its text. The box then shows the
// value returned, so an emptied box is never left blank beside the value in use.
float takeSingleOr(QLineEdit* box, float kept);

}  // namespace qv::ui
