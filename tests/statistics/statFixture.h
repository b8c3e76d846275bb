#pragma once
// The small draw history the statistics tests work on, its figures worked out by
// hand, and the set-up every statistics test shares.
#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/modMaths.h"
#include "core/platform/oledate.h"
#include "games/workTables.h"
#include "statistics/modStats.h"
#include "support/FakeServices.h"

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

// Every statistics test: the identity, the tables, the statistic types, fakes of
// every window service and the six draws.
class StatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);
        modMaths::initCnk();
        modGame::buildWorkTables();
        modStats::initStatTypes();
    }
    void SetUp() override { fillDrawDB(kSixDraws); }
    void TearDown() override { drawDB().clear(); }

    // Answers the next number choice with these numbers (nothing: the user cancels).
    void pick(std::vector<std::int16_t> numbers) { fakes.prompts.numberAnswers.push_back(numbers); }
    void cancelPick() { fakes.prompts.numberAnswers.push_back(std::nullopt); }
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
