// The about box opened from the main window's menu: its caption and credits, the
// wrapping of the disclaimer, the two pictures following each other without a gap,
// scrolling by themselves while the box is open and stopping when it closes; and
// the grid price dialog reached from its menu entry.
#include "core/appInfo.h"
#include "core/appState.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "uiDriver.h"
#include "picture/PictureSurface.h"
#include "ui/windows/frmAbout.h"
#include "ui/windows/frmMain.h"
#include "support/Identity.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qv::ui {
namespace {

struct WrapCase {
    const char* name;
    QString text;
    QStringList lines;
};

const QString k40 = QString(40, u'a');

const WrapCase kWraps[] = {
    {"Empty", "", {""}},
    {"Short", "Un texte court.", {"Un texte court."}},
    {"FortyThenBlank", k40 + " suite", {k40, "suite"}},
    {"BlankAtForty", QString(39, u'b') + " " + QString(30, u'c'), {QString(39, u'b') + " " + QString(30, u'c')}},
    {"NoBlank", QString(60, u'd'), {QString(60, u'd')}},
    {"RunsToTheFirstBlankPastForty", "  " + k40 + "xyz fin  de   ligne ",
     {k40 + "xyz", "fin  de   ligne"}},
    {"ThreeLines", k40 + " " + k40 + " " + "z", {k40, k40, "z"}},
};

TEST(AboutCredits, TheDisclaimerWrapsAtTheFirstBlankPastColumnForty) {
    for (const WrapCase& c : kWraps) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmAbout::wrapDisclaimer(c.text), c.lines);
    }
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(folder.path());
        test::initIdentity();
    }
    void trigger(const char* name) {
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    test::TempFolder folder;
    test::FakeServices fakes;
    std::optional<frmMain> window{std::in_place};
};

TEST_F(AboutBoxTest, CreditsRiseEndlesslyAndStopWhenTheBoxCloses) {
    QPointer<QTimer> timer;
    bool checked = false;
    test::whenShown("frmAbout", [&](QWidget* w) {
        auto* about = static_cast<frmAbout*>(w);
        checked = true;
        EXPECT_EQ(about->windowTitle(), "A propos de " + QString::fromStdString(curAppInfo().name));
        timer = about->findChild<QTimer*>("Timer");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 40);

        // Both pictures hold the credits: three heading lines in red, the disclaimer in blue.
        const auto* frame = about->findChild<QFrame*>("frameInfo");
        QStringList expected;
        for (const auto& line : frmAbout::creditLines()) expected << line.text;
        EXPECT_EQ(expected.mid(0, 3),
                  (QStringList{QString::fromStdString(curAppInfo().fullName), "Auteur : Edrin Valmoret",
                               "Copyright © 2003 Verbane"}));
        EXPECT_EQ(expected.last(), "");
        for (int i = 0; i < 2; ++i) {
            picture::PictureSurface* picture = about->picInfo(i);
            QStringList printed;
            for (const auto& item : picture->items()) {
                printed << QString::fromStdString(item.text);
                EXPECT_EQ(item.color, printed.size() <= 3 ? 0x0000FFu : 0xFF0000u) << item.text;
            }
            EXPECT_EQ(printed, expected);
            EXPECT_EQ(picture->width(), frame->width());
            EXPECT_GE(picture->height(), frame->height());
        }

        // The box opens empty; each tick moves the leader up 2 pixels (30 twips) and
        // the follower stays right below it; after the leader has left, the other leads.
        picture::PictureSurface* first = about->picInfo(0);
        picture::PictureSurface* second = about->picInfo(1);
        const int h = first->height();
        EXPECT_EQ(first->y(), frame->height());
        EXPECT_EQ(second->y(), frame->height() + h);
        timer->stop();  // ticked by hand from here on
        const int ticksToLeave = (frame->height() + h + 1) / 2;
        for (int t = 1; t <= ticksToLeave; ++t) {
            about->Timer_Timer();
            if (about->current() == 0) {
                EXPECT_EQ(second->y(), first->y() + h);
            }
        }
        EXPECT_EQ(about->current(), 1);
        EXPECT_EQ(first->y(), second->y() + h);

        // Left to its timer, the box keeps scrolling between other events.
        timer->start();
        const int before = second->y();
        EXPECT_TRUE(QTest::qWaitFor([&] { return second->y() < before; }, 5000));
        QTest::mouseClick(about->findChild<QPushButton*>("CMD_OK"), Qt::LeftButton);
    });
    trigger("mnuAbout");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(timer.isNull());  // gone with the box
}

TEST_F(AboutBoxTest, EveryCreditLineShowsWhole) {
    frmAbout about;
    picture::PictureSurface* picture = about.picInfo(0);
    double tall = 0;
    for (const auto& line : frmAbout::creditLines()) {
        picture->setFont(about.font().family(), 14, line.heading, line.heading);
        EXPECT_LE(picture->textWidthTwips(line.text), picture->twipsWidth()) << line.text.toStdString();
        tall += picture->textHeightTwips(line.text);
    }
    EXPECT_LE(tall, picture->twipsHeight());
    EXPECT_TRUE(about.findChild<QPushButton*>("CMD_OK")->geometry().right() < about.width());
}

TEST_F(AboutBoxTest, TheGridPriceMenuOpensItsDialog) {
    bool shown = false;
    test::whenShown("frmGridParam", [&](QWidget* dialog) {
        shown = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>("CMD_Cancel"), Qt::LeftButton);
    });
    trigger("mnuGrid");
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace qv::ui
