/*
 * Holds the grids of the built-in systems as text and builds from them, once each, the list of
 * nine reduced systems and the one system with fixed numbers. Each definition's counts repeat
 * those in its label: "5 numéros gagnants si 6 sur 10 en 18 grilles" has 10, 6, 5, no fixed
 * numbers and 18. Its grid texts are gathered by gridTexts, either from one table or from a listed
 * table followed by a second one. The returned vectors are function statics, so every caller
 * shares one copy that lives until the program ends.
 */
#include "games/builtinGames.h"

#include <iterator>

namespace qv::modGame {
namespace {

// Eighteen grids on numbers 01 to 10. The first fourteen all start with "01 / 02" and are reused
// as the fixed-number system's grids, so reordering this table changes that system too.
const char* const kReduced1[] = {
    "01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 03 / 04 / 07 / 08", "01 / 02 / 03 / 04 / 09 / 10",
    "01 / 02 / 03 / 05 / 07 / 09", "01 / 02 / 03 / 05 / 08 / 10", "01 / 02 / 03 / 06 / 07 / 10",
    "01 / 02 / 03 / 06 / 08 / 09", "01 / 02 / 04 / 05 / 07 / 10", "01 / 02 / 04 / 05 / 08 / 09",
    "01 / 02 / 04 / 06 / 07 / 09", "01 / 02 / 04 / 06 / 08 / 10", "01 / 02 / 05 / 06 / 07 / 08",
    "01 / 02 / 05 / 06 / 09 / 10", "01 / 02 / 07 / 08 / 09 / 10", "03 / 04 / 05 / 06 / 07 / 08",
    "03 / 04 / 05 / 06 / 09 / 10", "03 / 04 / 07 / 08 / 09 / 10", "05 / 06 / 07 / 08 / 09 / 10",
};

// Twenty grids on numbers 01 to 12.
const char* const kReduced2[] = {
    "01 / 02 / 03 / 10 / 11 / 12", "01 / 02 / 04 / 05 / 07 / 10", "01 / 02 / 03 / 07 / 08 / 10",
    "01 / 02 / 03 / 07 / 10 / 11", "01 / 03 / 04 / 06 / 08 / 12", "01 / 03 / 06 / 07 / 09 / 12",
    "01 / 03 / 06 / 09 / 10 / 12", "01 / 04 / 05 / 07 / 08 / 10", "01 / 04 / 05 / 07 / 10 / 11",
    "01 / 04 / 07 / 08 / 10 / 11", "02 / 03 / 05 / 06 / 08 / 11", "02 / 03 / 05 / 07 / 09 / 11",
    "02 / 03 / 05 / 08 / 11 / 12", "02 / 05 / 06 / 07 / 09 / 11", "02 / 05 / 06 / 08 / 11 / 12",
    "02 / 05 / 08 / 09 / 11 / 12", "03 / 04 / 06 / 07 / 09 / 12", "03 / 04 / 06 / 09 / 10 / 12",
    "03 / 06 / 07 / 09 / 10 / 12", "04 / 05 / 06 / 07 / 08 / 09",
};

// Forty-two grids on numbers 01 to 12.
const char* const kReduced3[] = {
    "01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 03 / 07 / 08 / 09", "01 / 02 / 03 / 10 / 11 / 12",
    "01 / 02 / 04 / 07 / 09 / 10", "01 / 02 / 04 / 08 / 11 / 12", "01 / 02 / 05 / 07 / 09 / 12",
    "01 / 02 / 05 / 08 / 10 / 11", "01 / 02 / 06 / 07 / 09 / 11", "01 / 02 / 06 / 08 / 10 / 12",
    "01 / 03 / 04 / 07 / 08 / 10", "01 / 03 / 04 / 09 / 11 / 12", "01 / 03 / 05 / 07 / 08 / 12",
    "01 / 03 / 05 / 09 / 10 / 11", "01 / 03 / 06 / 07 / 08 / 11", "01 / 03 / 06 / 09 / 10 / 12",
    "01 / 04 / 05 / 07 / 10 / 12", "01 / 04 / 05 / 08 / 09 / 11", "01 / 04 / 06 / 07 / 10 / 11",
    "01 / 04 / 06 / 08 / 09 / 12", "01 / 05 / 06 / 07 / 11 / 12", "01 / 05 / 06 / 08 / 09 / 10",
    "02 / 03 / 04 / 07 / 11 / 12", "02 / 03 / 04 / 08 / 09 / 10", "02 / 03 / 05 / 07 / 10 / 11",
    "02 / 03 / 05 / 08 / 09 / 12", "02 / 03 / 06 / 07 / 10 / 12", "02 / 03 / 06 / 08 / 09 / 11",
    "02 / 04 / 05 / 07 / 08 / 11", "02 / 04 / 05 / 09 / 10 / 12", "02 / 04 / 06 / 07 / 08 / 12",
    "02 / 04 / 06 / 09 / 10 / 11", "02 / 05 / 06 / 07 / 08 / 10", "02 / 05 / 06 / 09 / 11 / 12",
    "03 / 04 / 05 / 07 / 09 / 11", "03 / 04 / 05 / 08 / 10 / 12", "03 / 04 / 06 / 07 / 09 / 12",
    "03 / 04 / 06 / 08 / 10 / 11", "03 / 05 / 06 / 07 / 09 / 10", "03 / 05 / 06 / 08 / 11 / 12",
    "04 / 05 / 06 / 07 / 08 / 09", "04 / 05 / 06 / 10 / 11 / 12", "07 / 08 / 09 / 10 / 11 / 12",
};

// Six grids on numbers 01 to 17.
const char* const kReduced4[] = {
    "01 / 02 / 03 / 04 / 05 / 06", "07 / 08 / 09 / 10 / 11 / 12", "01 / 13 / 14 / 15 / 16 / 17",
    "02 / 13 / 14 / 15 / 16 / 17", "03 / 04 / 05 / 06 / 13 / 14", "03 / 04 / 05 / 15 / 16 / 17",
};

// Thirty-two grids on numbers 01 to 49.
const char* const kReduced7[] = {
    "01 / 09 / 17 / 25 / 33 / 41", "01 / 14 / 19 / 32 / 34 / 49", "01 / 15 / 21 / 27 / 38 / 48",
    "01 / 16 / 23 / 30 / 37 / 44", "02 / 09 / 24 / 31 / 38 / 45", "02 / 10 / 18 / 26 / 34 / 42",
    "02 / 15 / 20 / 25 / 35 / 49", "02 / 16 / 22 / 28 / 39 / 41", "03 / 09 / 23 / 29 / 40 / 42",
    "03 / 10 / 17 / 32 / 39 / 46", "03 / 11 / 19 / 27 / 35 / 43", "03 / 16 / 21 / 26 / 36 / 49",
    "04 / 09 / 22 / 27 / 37 / 49", "04 / 10 / 24 / 30 / 33 / 43", "04 / 11 / 18 / 25 / 40 / 47",
    "04 / 12 / 20 / 28 / 36 / 44", "05 / 10 / 23 / 28 / 38 / 49", "05 / 11 / 17 / 31 / 34 / 44",
    "05 / 12 / 19 / 26 / 33 / 48", "05 / 13 / 21 / 29 / 37 / 45", "06 / 11 / 24 / 29 / 39 / 49",
    "06 / 12 / 18 / 32 / 35 / 45", "06 / 13 / 20 / 27 / 34 / 41", "06 / 14 / 22 / 30 / 38 / 46",
    "07 / 12 / 17 / 30 / 40 / 49", "07 / 13 / 19 / 25 / 36 / 46", "07 / 14 / 21 / 28 / 35 / 42",
    "07 / 15 / 23 / 31 / 39 / 47", "08 / 13 / 18 / 31 / 33 / 49", "08 / 14 / 20 / 26 / 37 / 47",
    "08 / 15 / 22 / 29 / 36 / 43", "08 / 16 / 24 / 32 / 40 / 48",
};

// Grids put first for the 27-number system; gridTexts appends the matching Rest table after them.
const char* const kReduced6Listed[] = {
    "01 / 02 / 03 / 04 / 05 / 06", "01 / 02 / 04 / 05 / 07 / 08", "01 / 02 / 04 / 05 / 09 / 10",
    "01 / 03 / 04 / 05 / 07 / 10", "01 / 03 / 04 / 05 / 08 / 09", "01 / 04 / 05 / 06 / 07 / 09",
    "01 / 04 / 05 / 06 / 08 / 10", "01 / 04 / 05 / 06 / 18 / 19", "01 / 04 / 05 / 06 / 20 / 22",
    "01 / 04 / 05 / 06 / 26 / 27", "01 / 11 / 12 / 13 / 14 / 15", "01 / 11 / 16 / 17 / 18 / 19",
};

// Grids put first for the 90-grid system on 49 numbers, followed by kReduced8Rest.
const char* const kReduced8Listed[] = {
    "01 / 02 / 04 / 06 / 28 / 39", "01 / 03 / 15 / 38 / 43 / 46", "01 / 05 / 17 / 23 / 30 / 34",
    "01 / 05 / 31 / 32 / 37 / 47", "01 / 07 / 09 / 13 / 26 / 39", "01 / 07 / 18 / 19 / 35 / 42",
    "01 / 07 / 24 / 33 / 40 / 44", "01 / 08 / 12 / 14 / 36 / 45", "01 / 09 / 16 / 17 / 21 / 25",
    "01 / 10 / 11 / 20 / 22 / 26", "01 / 27 / 29 / 41 / 48 / 49", "02 / 03 / 14 / 16 / 37 / 44",
};

// Grids put first for the 168-grid system on 49 numbers, followed by kReduced9Rest.
const char* const kReduced9Listed[] = {
    "01 / 03 / 08 / 10 / 19 / 36", "01 / 03 / 10 / 12 / 19 / 24", "01 / 03 / 10 / 16 / 19 / 46",
    "01 / 04 / 07 / 13 / 15 / 30", "01 / 04 / 18 / 27 / 29 / 41", "01 / 04 / 22 / 23 / 34 / 43",
    "01 / 04 / 35 / 37 / 44 / 47", "01 / 07 / 13 / 18 / 35 / 43", "01 / 07 / 13 / 23 / 27 / 37",
    "01 / 08 / 10 / 12 / 19 / 46", "01 / 08 / 10 / 16 / 19 / 24", "01 / 10 / 12 / 16 / 19 / 36",
};

// The grids of the systems played on 18, 27 and 49 numbers beyond those above.
// PLACEHOLDER: filled in from the grid search of the built-in systems.
const char* const kReduced5[] = {nullptr};
const char* const kReduced6Rest[] = {nullptr};
const char* const kReduced8Rest[] = {nullptr};
const char* const kReduced9Rest[] = {nullptr};

// Copies the table's pointers in order and skips null entries, so a table holding only nullptr
// yields an empty list. The texts are string literals, so the pointers stay valid for the whole
// run.
template <std::size_t N>
std::vector<const char*> gridTexts(const char* const (&listed)[N]) {
    std::vector<const char*> texts;
    for (const char* t : listed)
        if (t) texts.push_back(t);
    return texts;
}

// Listed entries come first, then the rest, each filtered of nulls. Order is kept, so grid i of
// the result is grid i of the listed table while i is below that table's length.
template <std::size_t N, std::size_t M>
std::vector<const char*> gridTexts(const char* const (&listed)[N], const char* const (&rest)[M]) {
    auto texts = gridTexts(listed);
    for (const char* t : gridTexts(rest)) texts.push_back(t);
    return texts;
}

}  // namespace

// Built on the first call. The order of this vector is the order the systems are listed in, so an
// index into it names one system.
const std::vector<builtinDef>& builtinReducedDefs() {
    static const std::vector<builtinDef> defs = {
        {"5 numéros gagnants si 6 sur 10 en 18 grilles", 10, 6, 5, 0, 18, gridTexts(kReduced1)},
        {"4 numéros gagnants si 5 sur 12 en 20 grilles", 12, 5, 4, 0, 20, gridTexts(kReduced2)},
        {"5 numéros gagnants si 6 sur 12 (ou 4 si 4) en 42 grilles", 12, 6, 5, 0, 42, gridTexts(kReduced3)},
        {"3 numéros gagnants si 6 sur 17 en 6 grilles", 17, 6, 3, 0, 6, gridTexts(kReduced4)},
        {"3 numéros gagnants si 6 sur 18 en 18 grilles", 18, 6, 3, 0, 18, gridTexts(kReduced5)},
        {"3 numéros gagnants si 6 sur 27 en 91 grilles", 27, 6, 3, 0, 91, gridTexts(kReduced6Listed, kReduced6Rest)},
        {"50% de chance d'avoir 3 numéros gagnants en 32 grilles", 49, 3, 3, 0, 32, gridTexts(kReduced7)},
        {"90% de chance d'avoir 3 numéros gagnants en 90 grilles", 49, 3, 3, 0, 90, gridTexts(kReduced8Listed, kReduced8Rest)},
        {"3 numéros gagnants garantis en 168 grilles", 49, 3, 3, 0, 168, gridTexts(kReduced9Listed, kReduced9Rest)},
    };
    return defs;
}

// Takes the first fourteen kReduced1 entries by position. This holds only while those fourteen are
// exactly the grids containing 01 and 02; the fifteenth starts with "03".
const std::vector<builtinDef>& builtinFixedDefs() {
    // The grids of the first system that hold positions 1 and 2.
    static const std::vector<builtinDef> defs = {
        {"2 fixes et 5 numéros gagnants si 6 sur 10 en 14 grilles", 10, 6, 5, 2, 14,
         std::vector<const char*>(std::begin(kReduced1), std::begin(kReduced1) + 14)},
    };
    return defs;
}

}  // namespace qv::modGame
