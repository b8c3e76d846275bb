// The numbers of the never-drawn triplets that preset the game's number selection.
#include "statFixture.h"

namespace qv::test {
namespace {

TEST_F(StatTest, UnseenTripletNumbersComeInTableOrderOnce) {
    std::vector<std::int16_t> expected = {1, 2, 8, 9};
    for (std::int16_t n = 14; n <= 19; ++n) expected.push_back(n);
    for (std::int16_t n = 24; n <= 49; ++n) expected.push_back(n);
    for (std::int16_t n : {3, 4, 10, 11, 12, 13, 20, 21, 22, 23, 5, 6, 7}) expected.push_back(n);
    EXPECT_EQ(modStats::unseenTripletNumbers(1, 1, 6), expected);
}

TEST_F(StatTest, UnseenTripletNumbersLeaveTheTripletStatisticAsItWas) {
    ASSERT_TRUE(modStats::computeStat(11, 0, 1, 1, sel));
    const auto before = modGame::tripletList();
    modStats::unseenTripletNumbers(1, 1, 6);
    const auto& after = modGame::tripletList();
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    for (std::size_t t = 0; t < after.size(); ++t) differing += before[t].flag != after[t].flag;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qv::test
