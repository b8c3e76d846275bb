#pragma once
// The small draw history the statistics tests work on, its figures worked out by
// hand, and the set-up every statistics test shares.
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/platform/cp1252.h"
#include "core/platform/oledate.h"
#include "games/workTables.h"
#include "statistics/modStats.h"
#include "support/FakeServices.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace qv::test {

// Six numbers, then the complementary number.
using DrawNumbers = std::array<int, 7>;

// Positions 1 to 6, one draw a week from Wednesday 2 January 2008.
inline const std::vector<DrawNumbers> kSixDraws = {
    {1, 2, 3, 4, 5, 6, 7},         // sum 21, with the complementary number 28
    {1, 2, 10, 11, 12, 13, 3},     // 49, 52
    {2, 3, 20, 21, 22, 23, 1},     // 91, 92
    {5, 9, 30, 31, 32, 33, 2},     // 140, 142
    {2, 5, 9, 40, 41, 42, 49},     // 139, 188
    {2, 5, 9, 44, 45, 46, 47},     // 151, 198
};

inline lotoComb combOf(const DrawNumbers& d) {
    lotoComb c;
    for (int k = 1; k <= 6; ++k) c.setNum(k, static_cast<std::int16_t>(d[static_cast<std::size_t>(k - 1)]));
    c.compl_ = static_cast<std::int16_t>(d[6]);
    c.updateSums();
    return c;
}

inline void fillDrawDB(const std::vector<DrawNumbers>& draws) {
    drawDB().clear();
    const double first = oledate::fromCivil({2008, 1, 2});
    for (std::size_t i = 0; i < draws.size(); ++i)
        drawDB().Add(first + 7.0 * static_cast<double>(i), 1, combOf(draws[i]), false);
}

// What start-up builds before any statistic: the identity, the binomial and triplet
// tables and the statistic types.
inline void initStatistics() {
    test::initIdentity();
    modMaths::initCnk();
    modGame::buildWorkTables();
    modStats::initStatTypes();
}

// The export of the absence periods of number 3 over the six draws, as its bytes.
inline std::string periodsOfThreeExport() {
    const std::string rule(60, '-');
    return "Fichier de statistiques g\xE9n\xE9r\xE9 par " + cp1252::fromUtf8(curAppInfo().fullName) + "\r\n" + rule +
           "\r\n"
           "Graphique des p\xE9riodes de tirages sans sortir pour un num\xE9ro (Sans compl\xE9mentaire)\r\n" +
           rule +
           "\r\n"
           "Donne un aper\xE7u graphique du nombre de tirages cons\xE9" "cutifs sans sortir sur la plage de tirages "
           "s\xE9lectionn\xE9" "e pour le num\xE9ro s\xE9lectionn\xE9 (Ce calcul ne tient pas compte du num\xE9ro "
           "compl\xE9mentaire)\r\n" +
           rule +
           "\r\n"
           "Analyse r\xE9" "alis\xE9" "e pour du tirage N\xB0 1 (02/01/2008 - 1)  au tirage N\xB0 6 (06/02/2008 - 1) \r\n" +
           rule +
           "\r\n"
           "P\xE9riode  Nombre d'absences\r\n"
           "1        1\r\n"
           "2        3\r\n" +
           rule + "\r\nAbsence maxi pour le num\xE9ro 3: 3 tirages\r\n" + rule + "\r\n";
}

// Every statistics test: the identity, the tables, the statistic types, fakes of
// every window service and the six draws.
class StatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initStatistics(); }
    void SetUp() override { fillDrawDB(kSixDraws); }
    void TearDown() override { drawDB().clear(); }

    // Answers the next number choice with these numbers (nothing: the user cancels).
    void pick(std::vector<std::int16_t> numbers) { fakes.prompts.numberAnswers.push_back(numbers); }
    void cancelPick() { fakes.prompts.numberAnswers.push_back(std::nullopt); }
    // The message boxes shown so far.
    const std::vector<ShownMessage>& shown() const { return fakes.messages.shown; }
    static std::int32_t result(int i) { return modStats::statResult(i); }
    // statResult(1..49) as number -> value for the non-zero entries.
    static std::map<int, int> nonZero(int last = 49) {
        std::map<int, int> m;
        for (int x = 1; x <= last; ++x)
            if (result(x) != 0) m[x] = result(x);
        return m;
    }

    FakeServices fakes;
    selector sel;
};

}  // namespace qv::test
