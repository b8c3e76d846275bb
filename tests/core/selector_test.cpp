// The number selector: counts, preset, errors 4301 to 4303 and cancelling.
#include "core/selector.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using Numbers = std::vector<std::int16_t>;

// Each test gets a fresh FakeServices and selector: answers queued in
// services.prompts.numberAnswers are handed out one per prompt, and each prompt's maxCount and
// preset are recorded in numberRequests.
class Selector : public ::testing::Test {
protected:
    // Box titles in the order they were shown, so a test can check the sequence of error numbers.
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const auto& m : services.messages.shown) t.push_back(m.title);
        return t;
    }
    FakeServices services;
    selector s;
};

// Indexes into the selection start at 1, so the three numbers come back as 1, 2 and 3.
TEST_F(Selector, GivesTheNumbersInTheOrderPicked) {
    s.setSelect(3, 3);
    services.prompts.numberAnswers.push_back(Numbers{30, 5, 17});
    s.selectNbr();
    EXPECT_EQ(s.nSelectedNbr(), 3);
    EXPECT_EQ(s.selectedNbr(1), 30);
    EXPECT_EQ(s.selectedNbr(2), 5);
    EXPECT_EQ(s.selectedNbr(3), 17);
    EXPECT_EQ(services.prompts.numberRequests[0].maxCount, 3);
}

// No answer is queued, so the prompt counts as cancelled: the count drops to 0, but the minimum,
// the earlier count and the earlier numbers stay.
TEST_F(Selector, CancelLeavesACountOfZeroAndTheSelection) {
    s.setSelect(7, 7);
    s.setPrevSelect(7, Numbers{1, 2, 3, 4, 5, 6, 7});
    s.selectNbr();
    EXPECT_EQ(s.nSelectedNbr(), 0);
    EXPECT_EQ(s.nMinSelectedNbr(), 7);
    EXPECT_EQ(s.nPrevSelected(), 7);
    EXPECT_EQ(s.selection(), (Numbers{1, 2, 3, 4, 5, 6, 7}));
}

// Six of seven gives 4303, and the second prompt is preset with those six. The empty answer gives
// 4302 and a third prompt. That prompt has no answer queued, so it cancels.
TEST_F(Selector, TooFewNumbersAskAgainWithWhatTheUserLeft) {
    s.setSelect(7, 7);
    services.prompts.numberAnswers.push_back(Numbers{1, 2, 3, 4, 5, 6});
    services.prompts.numberAnswers.push_back(Numbers{});
    s.selectNbr();  // 4303, then 4302, then cancelled
    EXPECT_EQ(titles(), (std::vector<std::string>{"Quorvante: Erreur N° 4303", "Quorvante: Erreur N° 4302"}));
    EXPECT_EQ(services.messages.shown[0].text, "Vous devez sélectionner au moins 7 numéros!!!");
    EXPECT_EQ(services.messages.shown[1].text,
              "Vous avez sélectionné aucun numéro! Utiliser le bouton \"Annuler\" pour sortir.");
    ASSERT_EQ(services.prompts.numberRequests.size(), 3u);
    EXPECT_EQ(services.prompts.numberRequests[1].preset, (Numbers{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.nSelectedNbr(), 0);
    EXPECT_TRUE(s.selection().empty());
}

// An earlier choice of five with a most of 3 is preset as its first three numbers, {9, 8, 7}. A
// most of 0 cuts nothing.
TEST_F(Selector, TheEarlierChoiceIsCutToTheMostThatMayBePicked) {
    s.setPrevSelect(5, Numbers{9, 8, 7, 6, 5});
    s.setSelect(3, 3);
    s.selectNbr();
    EXPECT_EQ(services.prompts.numberRequests[0].preset, (Numbers{9, 8, 7}));
    s.setSelect(0, 0);  // no most: the whole earlier choice
    s.selectNbr();
    EXPECT_EQ(services.prompts.numberRequests[1].preset, (Numbers{9, 8, 7, 6, 5}));
}

// With two numbers chosen, indexes 0 and 3 both fall outside 1..2. Each gives 0 and its own
// critical 4301 box, and the second box names 3.
TEST_F(Selector, AnIndexOutsideTheChoiceGives4301) {
    s.setSelect(2, 0);
    services.prompts.numberAnswers.push_back(Numbers{4, 9});
    s.selectNbr();
    EXPECT_EQ(s.selectedNbr(0), 0);
    EXPECT_EQ(s.selectedNbr(3), 0);
    EXPECT_EQ(titles(), (std::vector<std::string>(2, "Quorvante: Erreur N° 4301")));
    EXPECT_EQ(services.messages.shown[1].text,
              "Erreur fatale!!!\r\nImpossible d'accéder au numéro sélectionné 3.\r\n"
              "L'index doit être strictement positif ou inférieur ou égal à 2.\r\n"
              "Veuillez contacter le support technique.");
    EXPECT_EQ(services.messages.shown[1].icon, MsgIcon::Critical);
}

}  // namespace
}  // namespace qv::test
