#pragma once
// Why a date is refused for its year: the program's calendar holds the years from
// firstYear to lastYear. The date dialog and the import of a results file say it in
// these same words.
#include <string>

namespace qv {

// "L'année 1752 est hors du calendrier, qui va de 1753 à 9999."
std::string yearOutOfCalendar(int year, int firstYear, int lastYear);

}  // namespace qv
