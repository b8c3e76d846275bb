// The shared up-down with its text-box or label buddy: typing, clamping, arrows, empty
// ranges, the keyboard.
#include "ui/kit/UpDown.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::ui {
namespace {

struct TypedCase {
    const char* typed;
    int min, max;
    int value;         // the up-down's value afterwards
    const char* text;  // the box's text afterwards
};

// The range 1..500 stands for a database of 500 draws; 1..0 for an empty one, which
// keeps the value it holds (0) whatever is typed. The box always ends showing the value.
const TypedCase kTyped[] = {
    {"0", 1, 500, 1, "1"},        {"500", 1, 120, 120, "120"},  {" 1 5", 1, 500, 15, "15"},
    {"2.5", 1, 500, 2, "2"},      {"3.5", 1, 500, 4, "4"},      {"abc", 1, 500, 1, "1"},
    {"12abc", 1, 500, 12, "12"},  {"1e39", 1, 500, 500, "500"}, {"-99999999999", 1, 500, 1, "1"},
    {"007", 1, 500, 7, "7"},      {"5", 1, 0, 0, "0"},          {"-3", 1, 0, 0, "0"},
    {"12,5", 1, 500, 12, "12"},
};

TEST(UpDown, TypedTextIsClampedOnLosingFocus) {
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(c.typed);
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        auto* updown = new UpDown(&window);
        updown->setRange(c.min, c.max);
        updown->setValue(c.max > 0 ? c.max - 1 : 0);
        updown->setBuddy(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(updown->Value(), c.value);
        EXPECT_EQ(box->text(), QString(c.text));
    }
}

TEST(UpDown, CommitWithoutFocusChangeAppliesTheTypedValue) {
    QLineEdit box;
    UpDown updown;
    updown.setRange(1, 100);
    updown.setValue(100);
    updown.setBuddy(&box);
    QSignalSpy changes(&updown, &UpDown::Change);
    box.setText("42");
    updown.commitBuddyText();
    EXPECT_EQ(updown.Value(), 42);
    EXPECT_EQ(changes.count(), 1);
    updown.commitBuddyText();  // same value: no second Change
    EXPECT_EQ(changes.count(), 1);
}

TEST(UpDown, ArrowsStepWithinTheRangeAndWriteTheBuddy) {
    QLineEdit box;
    UpDown updown;
    updown.setRange(1, 3);
    updown.setValue(2);
    updown.setBuddy(&box);
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    EXPECT_EQ(updown.Value(), 3);
    updown.stepUp();
    EXPECT_EQ(updown.Value(), 3);
    EXPECT_EQ(box.text(), "3");
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(updown.Value(), 2);
    EXPECT_EQ(box.text(), "2");
}

// The keyboard reaches an up-down in one Tab stop, never on its arrows: its text box,
// or the up-down itself with a label buddy. There Up and Down step the value; Space,
// which a user tabbing on may press, leaves it.
TEST(UpDown, TheKeysReachItInOneTabStopWhereSpaceStepsNothing) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QPushButton("avant");
    auto* box = new QLineEdit;
    auto* withBox = new UpDown;
    auto* label = new QLabel;
    auto* withLabel = new UpDown;
    auto* last = new QPushButton("après");
    for (QWidget* part : {static_cast<QWidget*>(first), static_cast<QWidget*>(box), static_cast<QWidget*>(withBox),
                          static_cast<QWidget*>(label), static_cast<QWidget*>(withLabel), static_cast<QWidget*>(last)})
        layout->addWidget(part);
    withBox->setBuddy(box);
    withLabel->setBuddy(label);
    for (UpDown* updown : {withBox, withLabel}) {
        updown->setRange(1, 2);
        updown->setValue(1);
        updown->setFixedSize(20, 28);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    const auto pressOnFocus = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const std::pair<QWidget*, UpDown*> stops[] = {{box, withBox}, {withLabel, withLabel}};
    for (const auto& [stop, updown] : stops) {
        pressOnFocus(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), stop);
        pressOnFocus(Qt::Key_Up);
        EXPECT_EQ(updown->Value(), 2);
        if (stop == withLabel) {
            pressOnFocus(Qt::Key_Space);
            EXPECT_EQ(updown->Value(), 2);
            EXPECT_EQ(label->text(), "2");
        }
        pressOnFocus(Qt::Key_Down);
        EXPECT_EQ(updown->Value(), 1);
    }
    pressOnFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last);
}

TEST(UpDown, WrapGoesRoundAtEitherBound) {
    UpDown updown;
    updown.setRange(1, 3);
    updown.setWrap(true);
    updown.setValue(3);
    updown.stepUp();
    EXPECT_EQ(updown.Value(), 1);
    updown.stepDown();
    EXPECT_EQ(updown.Value(), 3);
}

TEST(UpDown, ReversedArrowsStepTheOtherWayAndWrap) {
    UpDown updown;
    updown.setRange(1, 3);
    updown.setWrap(true);
    updown.setReversed(true);
    updown.setValue(1);
    QTest::mouseClick(updown.upButton(), Qt::LeftButton);
    EXPECT_EQ(updown.Value(), 3);
    updown.stepUp();
    EXPECT_EQ(updown.Value(), 2);
    updown.stepDown();
    updown.stepDown();
    EXPECT_EQ(updown.Value(), 1);
}

TEST(UpDown, EmptyRangeHoldsItsValueAndArrowsDoNothing) {
    UpDown updown;
    updown.setRange(1, 0);
    updown.setValue(0);
    QSignalSpy changes(&updown, &UpDown::Change);
    updown.stepUp();
    updown.stepDown();
    EXPECT_EQ(updown.Value(), 0);
    EXPECT_EQ(changes.count(), 0);
}

}  // namespace
}  // namespace qv::ui
