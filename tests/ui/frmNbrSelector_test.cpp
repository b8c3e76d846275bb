// The number selector dialog, run through the Qt number prompt and driven by
// clicks on its buttons and on the cells of its number grid.
#include "core/selector.h"
#include "numbergrid/GridIds.h"
#include "support/FakeServices.h"
#include "ui/services/QtServices.h"
#include "ui/kit/TitleWidth.h"
#include "ui/windows/frmNbrSelector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

namespace qv::test {
namespace {

using ui::frmNbrSelector;
using Numbers = std::vector<std::int16_t>;

// Plays one step each time the dialog is shown.
class DialogScript {
public:
    using Step = std::function<void(frmNbrSelector&)>;
    // Polls every 5 ms because selectNumbers runs the dialog modally and returns only once it
    // closes; the timer keeps firing inside that modal loop, so the steps run while the dialog is
    // open.
    explicit DialogScript(std::deque<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<frmNbrSelector*>(QApplication::activeModalWidget());
            // A tick that finds no visible number selector as the active modal window, or no step
            // left, does nothing, so ticks before the dialog appears or between two showings of it
            // are harmless.
            if (!dialog || !dialog->isVisible() || steps_.empty()) return;
            // Each step is played at most once: it leaves the queue before it runs, so any tick
            // during it finds the next step or none.
            Step step = std::move(steps_.front());
            steps_.pop_front();
            // Counts the steps started, which is how many times the dialog was found open; the
            // refused-choice test expects 2.
            ++played;
            step(*dialog);
        });
        timer_.start();
    }
    int played = 0;

private:
    std::deque<Step> steps_;
    // Declared after steps_, so it is destroyed first and stops ticking before the queue it reads
    // goes away.
    QTimer timer_;
};

// Cells are matched by their "index" property rather than by their place among the grid's
// children; a number with no cell clicks nothing.
void clickCell(frmNbrSelector& dialog, int n) {
    for (auto* cell : dialog.findChild<QWidget*>("grd")->findChildren<QWidget*>("PIC_Nbr"))
        if (cell->property("index").toInt() == n) QTest::mouseClick(cell, Qt::LeftButton);
}
void press(frmNbrSelector& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QToolButton*>(button), Qt::LeftButton);
}
QString status(frmNbrSelector& dialog) { return dialog.findChild<QLabel*>("lblStatus")->text(); }

class NumberSelectorTest : public ::testing::Test {
protected:
    // The script is built before selectNumbers so its timer already runs when the modal dialog
    // starts; played is copied out before the script dies with this call.
    std::optional<Numbers> run(NumberRequest request, std::deque<DialogScript::Step> steps) {
        DialogScript script(std::move(steps));
        // Blocks until the dialog closes; an empty optional means the choice was cancelled.
        auto result = qtNumbers.selectNumbers(request);
        played = script.played;
        return result;
    }
    // maxCount caps how many numbers the grid accepts, and presets beyond it are dropped, as the
    // preset test shows.
    static NumberRequest request(int most, Numbers preset = {}) {
        NumberRequest r;
        r.maxCount = most;
        r.preset = std::move(preset);
        return r;
    }
    FakeServices fakes;  // error boxes are recorded, not shown
    ui::QtNumbers qtNumbers;
    int played = 0;
};

TEST_F(NumberSelectorTest, ReturnsTheClickedNumbersInTheOrderPickedAndTabsInItsOrder) {
    auto numbers = run(request(7), {[](frmNbrSelector& d) {
                           EXPECT_EQ(d.windowTitle(), "Selecteur");
                           EXPECT_EQ(status(d), "");  // nothing preselected: empty until the first change
                           for (int n : {30, 5, 17}) clickCell(d, n);
                           EXPECT_EQ(status(d), "3 numéros");
                           // Walks the focus chain from cmdOK, skipping widgets Tab passes over
                           // (no tab focus or hidden), and expects cmdSelectAll, cmdClear and
                           // cmdCancel to follow in that order.
                           QWidget* w = d.findChild<QToolButton*>("cmdOK");
                           for (const char* next : {"cmdSelectAll", "cmdClear", "cmdCancel"}) {
                               do w = w->nextInFocusChain();  // the next widget Tab reaches
                               while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
                               EXPECT_EQ(w->objectName(), next);
                           }
                           press(d, "cmdOK");
                       }});
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (Numbers{30, 5, 17}));
}

TEST_F(NumberSelectorTest, CancelAndClosingCountAsCancel) {
    const std::vector<DialogScript::Step> endings = {
        [](frmNbrSelector& d) { press(d, "cmdCancel"); },
        [](frmNbrSelector& d) { d.close(); },
    };
    for (const auto& ending : endings) {
        // ending is captured by reference; run returns before the loop moves on, so each step
        // calls the ending of its own pass.
        auto numbers = run(request(7), {[&](frmNbrSelector& d) {
                               clickCell(d, 12);
                               ending(d);
                           }});
        EXPECT_FALSE(numbers);
    }
}

// No button answers Enter or Escape: the dialog stays open with its selection.
TEST_F(NumberSelectorTest, EnterAndEscapeDoNothing) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        auto numbers = run(request(7), {[key](frmNbrSelector& d) {
                                            clickCell(d, 12);
                                            // The key goes to the dialog and then to Cancel
                                            // itself; neither reacts, and OK then still returns
                                            // the 12 picked before.
                                            QTest::keyClick(&d, key);
                                            QTest::keyClick(d.findChild<QToolButton*>("cmdCancel"), key);
                                            EXPECT_TRUE(d.isVisible()) << key;
                                            press(d, "cmdOK");
                                        }});
        EXPECT_EQ(numbers, Numbers{12}) << key;
    }
}

TEST_F(NumberSelectorTest, PresetsAtMostTheMostAndShowsTheirCount) {
    // Five presets with a most of 3: only the first three, in their given order, are kept, and the
    // status shows their count from the start, unlike the empty status when nothing is preset.
    auto numbers = run(request(3, {8, 1, 44, 2, 9}), {[](frmNbrSelector& d) {
                           EXPECT_EQ(status(d), "3 numéros");
                           clickCell(d, 20);  // refused: the grid holds 3
                           press(d, "cmdOK");
                       }});
    EXPECT_EQ(numbers, (Numbers{8, 1, 44}));
}

TEST_F(NumberSelectorTest, SelectAllNeedsFortyNineAndReportsError801) {
    auto numbers = run(request(6, {4}), {[](frmNbrSelector& d) {
                           // With a most of 6, Select all is refused: the grid keeps the preset 4
                           // and one information box is recorded.
                           press(d, "cmdSelectAll");
                           press(d, "cmdOK");
                       }});
    EXPECT_EQ(numbers, Numbers{4});
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Impossible de sélectionner tous les numéros, vous ne pouvez en sélectionner que 6");
    EXPECT_EQ(fakes.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_NE(fakes.messages.shown[0].title.find(": Erreur N° 801"), std::string::npos);
}

TEST_F(NumberSelectorTest, SelectAllPicksEveryNumberInARandomOrder) {
    auto numbers = run(request(49, {5}), {[](frmNbrSelector& d) {
                           press(d, "cmdSelectAll");
                           EXPECT_EQ(status(d), "49 numéros");
                           press(d, "cmdOK");
                       }});
    ASSERT_TRUE(numbers);
    // Select all fills the grid in a random order, so the result is sorted first; 49 values with
    // sorted[i] equal to i + 1 means each number from 1 to 49 appears exactly once, the preset 5
    // among them.
    Numbers sorted = *numbers;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), 49u);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(sorted[i], i + 1);
}

TEST_F(NumberSelectorTest, ClearEmptiesTheGrid) {
    auto numbers = run(request(49, {5, 6}), {[](frmNbrSelector& d) {
                           // After Clear the status reads "0 numéros", not the empty text of an
                           // untouched dialog, and the presets 5 and 6 are gone from the result.
                           press(d, "cmdClear");
                           EXPECT_EQ(status(d), "0 numéros");
                           clickCell(d, 7);
                           press(d, "cmdOK");
                       }});
    EXPECT_EQ(numbers, Numbers{7});
}

// The core's number selector refuses too few numbers (4303) and shows the dialog
// again with the grid as the user left it.
TEST_F(NumberSelectorTest, ARefusedChoiceShowsTheDialogAgainAsTheUserLeftIt) {
    // The installed services with this fixture's Qt prompt as the number prompt, for as long as
    // scope lives, so the core selector opens the real dialog.
    Services withDialog = installedServices();
    withDialog.numbers = &qtNumbers;
    ScopedServices scope(withDialog);
    selector chooser;
    chooser.setSelect(7, 2);
    // The first showing picks only 9 and is refused; the second must find 9 still selected ("1
    // numéros") and adds 3.
    DialogScript script({[](frmNbrSelector& d) {
                             clickCell(d, 9);
                             press(d, "cmdOK");
                         },
                         [](frmNbrSelector& d) {
                             EXPECT_EQ(status(d), "1 numéros");
                             clickCell(d, 3);
                             press(d, "cmdOK");
                         }});
    chooser.selectNbr();
    EXPECT_EQ(script.played, 2);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante: Erreur N° 4303");
    ASSERT_EQ(chooser.nSelectedNbr(), 2);
    // selectedNbr counts from 1 and keeps the order picked across both showings.
    EXPECT_EQ(chooser.selectedNbr(1), 9);
    EXPECT_EQ(chooser.selectedNbr(2), 3);
}

TEST_F(NumberSelectorTest, WithoutItsGridTheDialogReportsASystemErrorAndCancels) {
    // Points the control registry at a file that does not exist so the grid cannot be created; the
    // script is empty because the dialog cancels on its own.
    qputenv("QV_CONTROLS_REGISTRY", "/nonexistent/controls.reg");
    auto numbers = run(request(7), {});
    qunsetenv("QV_CONTROLS_REGISTRY");
    EXPECT_FALSE(numbers);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Quorvante Erreur système N° 429");
    EXPECT_NE(fakes.messages.shown[0].text.find("Dresmulet.Grid"), std::string::npos);
}

TEST_F(NumberSelectorTest, LaysOutItsControlsAndTabOrder) {
    frmNbrSelector dialog;
    // The designed 117 x 363, as wide as its title in the title bar, its controls centred.
    EXPECT_EQ(dialog.size(), QSize(std::max(117, ui::kit::titleBarWidth(&dialog)), 363));
    // In the 117-wide design the grid sits at (4, 4), 109 x 309; a wider dialog shifts it right by
    // half the extra width, e.g. 157 wide gives 4 + 20 = 24.
    EXPECT_EQ(dialog.findChild<QWidget*>("grd")->geometry(), QRect(4 + (dialog.width() - 117) / 2, 4, 109, 309));
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"cmdSelectAll", "Tout sélectionner"}, {"cmdClear", "Tout Effacer"},
        {"cmdCancel", "Annuler"}, {"cmdOK", "Valider la sélection"}};
    for (auto [name, tip] : buttons) EXPECT_EQ(dialog.findChild<QToolButton*>(name)->toolTip(), tip);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

}  // namespace
}  // namespace qv::test
