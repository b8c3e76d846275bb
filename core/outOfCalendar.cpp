/*
 * Builds the French sentence that refuses a year outside firstYear..lastYear.
 */
#include "core/outOfCalendar.h"

namespace qv {

std::string yearOutOfCalendar(int year, int firstYear, int lastYear) {
    return "L'année " + std::to_string(year) + " est hors du calendrier, qui va de " + std::to_string(firstYear) +
           " à " + std::to_string(lastYear) + ".";
}

}  // namespace qv
