#pragma once
// The number texts the windows show: numbers on two digits in the statistics and
// game-building lists ("07"), plain decimal elsewhere ("7"), counts on three or four.
#include "core/platform/numtext.h"

#include <QString>

#include <string>

namespace qv::ui {

inline QString plainNumber(long long value) { return QString::number(value); }
inline QString paddedNumber(long long value, int width) { return QString::fromStdString(numtext::padded(value, width)); }
inline QString twoDigits(long long value) { return paddedNumber(value, 2); }
inline QString qtext(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace qv::ui
