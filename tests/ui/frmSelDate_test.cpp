// The draw date dialog, driven by clicks and keys, alone and behind a draw correction.
#include "../core/drawFixtures.h"
#include "core/platform/oledate.h"
#include "support/FakeServices.h"
#include "ui/kit/UpDown.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmSelDate.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace qv::test {
namespace {

template <typename T>
T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Where `part` stands on `window`.
QRect placeIn(const QWidget* part, const QWidget* window) {
    return QRect(part->mapTo(window, QPoint(0, 0)), part->size());
}

std::optional<DrawDate> askDate(const DrawDate& initial, std::function<void(QWidget*)> user) {
    whenShown("frmSelDate", std::move(user));
    return ui::QtDates().selectDate(initial);
}

// A key pressed, or a text typed, as the user does: to the control of `dialog` that has
// the focus.
void pressOnFocus(QWidget* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(dialog->focusWidget(), key, modifiers);
}
void typeOnFocus(QWidget* dialog, const char* text) { QTest::keyClicks(dialog->focusWidget(), text); }

// The dialog made the active window, as the desktop makes it when it shows, so that the
// focus comes and goes with the keys and clicks.
void activate(QWidget* dialog) {
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
}

// The day `dayOfMonth` as the calendar of `dialog` shows it: the first cell that shows it,
// or the last (a day of the next month, greyed), among the days (not the week numbers).
enum class OnPage { First, Last };
QPoint placeOfDay(QWidget* dialog, const QString& dayOfMonth, OnPage which = OnPage::First) {
    auto* view = child<QCalendarWidget>(dialog, "mvwDate")->findChild<QTableView*>();
    const QAbstractItemModel* days = view->model();
    QModelIndex cell;
    for (int r = days->rowCount() - 6; r < days->rowCount(); ++r)  // six weeks, beneath the days' names
        for (int c = days->columnCount() - 7; c < days->columnCount(); ++c)
            if (days->index(r, c).data().toString() == dayOfMonth && (which == OnPage::Last || !cell.isValid()))
                cell = days->index(r, c);
    EXPECT_TRUE(cell.isValid()) << dayOfMonth.toStdString();
    return view->visualRect(cell).center();
}

// A click on the day `dayOfMonth` of the page shown, as the user does.
void clickDay(QWidget* dialog, const QString& dayOfMonth, OnPage which = OnPage::First) {
    auto* view = child<QCalendarWidget>(dialog, "mvwDate")->findChild<QTableView*>();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, placeOfDay(dialog, dayOfMonth, which));
}

// The year box of the calendar's bar opened by a click on the year, and `year` typed
// over the year it shows.
QSpinBox* typeInTheYearBox(QWidget* dialog, const char* year) {
    QTest::mouseClick(child<QToolButton>(dialog, "qt_calendar_yearbutton"), Qt::LeftButton);
    auto* box = child<QSpinBox>(dialog, "qt_calendar_yearedit");
    EXPECT_EQ(dialog->focusWidget(), box);
    box->selectAll();
    typeOnFocus(dialog, year);
    return box;
}

// The day selected on the calendar of `dialog`, as "dd/mm/yyyy".
std::string selectedDay(QWidget* dialog) {
    const QDate selected = child<QCalendarWidget>(dialog, "mvwDate")->selectedDate();
    return oledate::formatDdMmYyyy(day(selected.year(), selected.month(), selected.day()));
}

TEST(frmSelDate, AcceptingAtOnceGivesTheDateItOpenedOn) {
    const auto chosen = askDate({day(2004, 1, 3), 2}, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Sélection de la date");
        EXPECT_EQ(child<QLabel>(w, "lblTirage")->text(), "2");
        EXPECT_EQ(child<QPushButton>(w, "cmdOK")->toolTip(), "Utiliser la date définie");
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->date, day(2004, 1, 3));
    EXPECT_EQ(chosen->drawOfDay, 2);
}

TEST(frmSelDate, TheUpDownStaysWithinOneAndTwo) {
    const auto chosen = askDate({day(2004, 1, 3), 1}, [](QWidget* w) {
        auto* up = child<ui::UpDown>(w, "updTirage")->upButton();
        auto* down = child<ui::UpDown>(w, "updTirage")->downButton();
        auto* label = child<QLabel>(w, "lblTirage");
        QTest::mouseClick(down, Qt::LeftButton);
        EXPECT_EQ(label->text(), "1");
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        EXPECT_EQ(label->text(), "2");
        // The next day on the calendar by the keyboard, then accept.
        QTest::keyClick(child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>(), Qt::Key_Right);
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->date, day(2004, 1, 4));
    EXPECT_EQ(chosen->drawOfDay, 2);
}

TEST(frmSelDate, ClosingGivesNoDate) {
    EXPECT_FALSE(askDate({day(2004, 1, 3), 1}, [](QWidget* w) { w->close(); }));
}

// The dialog has no cancel: Escape and Enter leave it open, a date is always taken.
TEST(frmSelDate, EnterAndEscapeDoNothing) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        const auto chosen = askDate({day(2004, 1, 3), 2}, [key](QWidget* w) {
            QTest::keyClick(w, key);
            QTest::keyClick(child<QPushButton>(w, "cmdOK"), key);
            EXPECT_TRUE(w->isVisible()) << key;
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        ASSERT_TRUE(chosen) << key;
        EXPECT_EQ(chosen->date, day(2004, 1, 3));
    }
}

// A date typed on the calendar as a French user writes it is the date the dialog gives
// back, whether Return or OK ends the typing; a date that does not exist (or that the
// calendar does not offer) changes nothing: OK keeps the dialog open until Escape drops it.
TEST(frmSelDate, ATypedDateIsTheDateTypedOrNoChange) {
    const double opened = day(2004, 1, 3);
    struct Case {
        const char* typed;
        double given;  // the date the dialog gives back
    };
    const Case cases[] = {
        {"30/06/1976", day(1976, 6, 30)}, {"30061976", day(1976, 6, 30)}, {"1/2/2000", day(2000, 2, 1)},
        {"01/2/2000", day(2000, 2, 1)},   {"30/06/76", day(1976, 6, 30)}, {"300676", day(1976, 6, 30)},
        {"5/1/14", day(2014, 1, 5)},      {"5/1/15", day(2015, 1, 5)},    {"3006", day(2004, 6, 30)},
        {"30/6", day(2004, 6, 30)},       {"15", day(2004, 1, 15)},       {"7", day(2004, 1, 7)},
        {"29/02/2000", day(2000, 2, 29)}, {"30.06.1976", day(1976, 6, 30)},
        // Not a date: nothing changes.
        {"31/02/2000", opened}, {"00/13/1999", opened}, {"29/02/1900", opened}, {"31/12/1752", opened},
        {"32", opened}, {"3061976", opened}, {"30/06/1976/1", opened}, {"30//1976", opened}, {"30/06/", opened},
        {"0", opened}, {"30/06/976", opened},
    };
    for (const Case& c : cases) {
        for (const bool withReturn : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (withReturn ? " Return" : " OK"));
            const auto chosen = askDate({opened, 2}, [&](QWidget* w) {
                auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                QTest::keyClicks(view, c.typed);
                if (withReturn) QTest::keyClick(view, Qt::Key_Return);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                EXPECT_EQ(w->isVisible(), c.given == opened);
                if (!w->isVisible()) return;
                QTest::keyClick(view, Qt::Key_Escape);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                if (w->isVisible()) w->close();  // no date: the test fails, but ends
            });
            ASSERT_TRUE(chosen);
            EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), oledate::formatDdMmYyyy(c.given));
            EXPECT_EQ(chosen->drawOfDay, 2);
        }
    }
}

// A date typed as a keyboard sends it, whatever keys give its characters: on a French
// keyboard the digits and "/" need Shift (pressed and let go around each of them) or
// Caps Lock; the keypad gives them too; AltGr and a dead key pressed alone by the way
// change nothing. Correcting a draw of June 1976, the date used is the date typed.
TEST(frmSelDate, DatesTypedOnAFrenchKeyboardAreTheDatesTyped) {
    using Send = std::function<void(QWidget*, QChar)>;
    const auto keyOf = [](QChar c) { return c == u'/' ? Qt::Key_Slash : Qt::Key(c.unicode()); };
    const auto press = [](QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::sendKeyEvent(QTest::Press, view, key, QString(), modifiers);
        QTest::sendKeyEvent(QTest::Release, view, key, QString(), modifiers);
    };
    const auto character = [keyOf](QWidget* view, QChar c, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(QTest::Press, view, keyOf(c), QString(c), modifiers);
        QTest::sendKeyEvent(QTest::Release, view, keyOf(c), QString(c), modifiers);
    };
    struct Case {
        const char* name;
        std::function<void(QWidget*)> before, after;  // around the characters
        Send send;
    };
    const auto nothing = [](QWidget*) {};
    const Case cases[] = {
        {"Shift around each character", nothing, nothing,
         [&](QWidget* view, QChar c) {
             QTest::sendKeyEvent(QTest::Press, view, Qt::Key_Shift, QString(), Qt::ShiftModifier);
             character(view, c, Qt::ShiftModifier);
             QTest::sendKeyEvent(QTest::Release, view, Qt::Key_Shift, QString(), Qt::NoModifier);
         }},
        {"Caps Lock on", [&](QWidget* view) { press(view, Qt::Key_CapsLock); },
         [&](QWidget* view) { press(view, Qt::Key_CapsLock); }, [&](QWidget* view, QChar c) { character(view, c, {}); }},
        {"the keypad, Num Lock pressed", [&](QWidget* view) { press(view, Qt::Key_NumLock, Qt::KeypadModifier); },
         nothing, [&](QWidget* view, QChar c) { character(view, c, Qt::KeypadModifier); }},
        {"AltGr and a dead key between the characters", nothing, nothing,
         [&](QWidget* view, QChar c) {
             press(view, Qt::Key_AltGr);
             press(view, Qt::Key_Dead_Circumflex);
             QTest::sendKeyEvent(QTest::Press, view, Qt::Key_Shift, QString(), Qt::ShiftModifier);
             character(view, c, Qt::ShiftModifier);
             QTest::sendKeyEvent(QTest::Release, view, Qt::Key_Shift, QString(), Qt::NoModifier);
         }},
    };
    for (const Case& c : cases) {
        for (const char* typed : {"15/06/2005", "15062005", "3/7"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + typed);
            const auto chosen = askDate({day(1976, 6, 1), 1}, [&](QWidget* w) {
                auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                c.before(view);
                for (const QChar ch : QString(typed)) c.send(view, ch);
                c.after(view);
                EXPECT_EQ(child<QLineEdit>(w, "txtTypedDate")->text().toStdString(), typed);
                QTest::keyClick(view, Qt::Key_Return);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                if (w->isVisible()) w->close();  // no date: the test fails, but ends
            });
            ASSERT_TRUE(chosen);
            EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date),
                      std::string(typed) == "3/7" ? "03/07/1976" : "15/06/2005");
        }
    }
}

// A text typed as the keypad of a German keyboard sends it, Num Lock on: its digits,
// "/", "-" and its decimal key's ","; what the keypad lacks (a space) from the main keys.
void typeOnAGermanKeypad(QWidget* view, const QString& text) {
    for (const QChar c : text) {
        const bool onKeypad = c.isDigit() || c == u'/' || c == u'-' || c == u',';
        const Qt::KeyboardModifiers modifiers = onKeypad ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, view, Qt::Key(c.unicode()), QString(c), modifiers);
        QTest::sendKeyEvent(QTest::Release, view, Qt::Key(c.unicode()), QString(c), modifiers);
    }
}

// Between day, month and year, a space, a comma, a semicolon, "-", "." or "/" separate,
// a run of them as one: the date used is the date typed, on a page of 1976 as on
// today's, on the main keys as on a German keypad; a text that is no date changes
// nothing.
TEST(frmSelDate, EverySeparatorGivesTheDateTyped) {
    struct Case {
        const char* typed;
        int d, m, y;  // y 0: the year on show; d 0: refused
    };
    const Case cases[] = {
        {"15 06 2005", 15, 6, 2005}, {"15,06,2005", 15, 6, 2005}, {"15;06;2005", 15, 6, 2005},
        {"25 10 2008", 25, 10, 2008}, {"15 , 06 , 2005", 15, 6, 2005}, {"15  06--2005", 15, 6, 2005},
        {"15/ 06 .2005", 15, 6, 2005}, {"1,2,99", 1, 2, 1999}, {"30.06 76", 30, 6, 1976},
        {"24 12", 24, 12, 0}, {"3 4", 3, 4, 0}, {"24,12", 24, 12, 0},
        {"3 4 5", 0, 0, 0}, {"15 06 ", 0, 0, 0}, {"15,06,20051", 0, 0, 0}, {"31 04 2005", 0, 0, 0},
    };
    const QDate today = QDate::currentDate();
    for (const double opened : {day(1976, 6, 1), day(today.year(), today.month(), today.day())}) {
        for (const bool keypad : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(oledate::formatDdMmYyyy(opened) + (keypad ? ", keypad, " : ", ") + c.typed);
                const auto chosen = askDate({opened, 1}, [&](QWidget* w) {
                    auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                    if (keypad) typeOnAGermanKeypad(view, c.typed);
                    else QTest::keyClicks(view, c.typed);
                    EXPECT_EQ(child<QLineEdit>(w, "txtTypedDate")->text().toStdString(), c.typed);
                    QTest::keyClick(view, Qt::Key_Return);
                    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                    EXPECT_EQ(w->isVisible(), c.d == 0);
                    if (!w->isVisible()) return;
                    QTest::keyClick(view, Qt::Key_Escape);
                    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                    if (w->isVisible()) w->close();  // no date: the test fails, but ends
                });
                ASSERT_TRUE(chosen);
                const double given =
                    c.d == 0 ? opened : day(c.y ? c.y : oledate::toCivil(opened).year, c.m, c.d);
                EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), oledate::formatDdMmYyyy(given));
            }
        }
    }
}

// No key drops what is typed unseen: Tab and OK (clicked, or Space on it) take it,
// Delete corrects it, a paste types what is pasted, the calendar's keys take it and
// move from it, any other key is refused and the text kept. Opened on 18/10/2008.
TEST(frmSelDate, NoKeyGivesADateOtherThanTheOneTyped) {
    struct Case {
        const char* name;
        std::function<void(QWidget* dialog, QWidget* view, QPushButton* ok)> user;
        const char* given;
    };
    const auto paste = [](const char* text, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](QWidget*, QWidget* view, QPushButton* ok) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(view, key, modifiers);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
    };
    // `typed`, then `keys`, then `then` typed, then OK clicked.
    const auto typedThen = [](const char* typed, std::vector<Qt::Key> keys, const char* then = "") {
        return [=](QWidget*, QWidget* view, QPushButton* ok) {
            QTest::keyClicks(view, typed);
            for (const Qt::Key key : keys) QTest::keyClick(view, key);
            QTest::keyClicks(view, then);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"Tab, then OK clicked", typedThen("25/10/2008", {Qt::Key_Tab}), "25/10/2008"},
        {"Tab, then Space on OK",
         [](QWidget*, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "25/10/2008");
             QTest::keyClick(view, Qt::Key_Tab);
             ok->setFocus();
             QTest::keyClick(ok, Qt::Key_Space);
         },
         "25/10/2008"},
        {"Tab, Space, then OK clicked",
         [](QWidget* w, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "15/06/2005");
             pressOnFocus(w, Qt::Key_Tab);
             pressOnFocus(w, Qt::Key_Space);
             QTest::mouseClick(ok, Qt::LeftButton);
         },
         "15/06/2005"},
        {"Tab, Space, Tab, Space: OK by the keys alone",
         [](QWidget* w, QWidget* view, QPushButton*) {
             QTest::keyClicks(view, "15/06/2005");
             for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space}) pressOnFocus(w, key);
         },
         "15/06/2005"},
        {"Ctrl+A, then a new date typed over the old",
         [](QWidget* w, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "25/10/2009");
             QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
             EXPECT_EQ(child<QLineEdit>(w, "txtTypedDate")->selectedText(), "25/10/2009");
             QTest::keyClicks(view, "15/06/2005");
             QTest::mouseClick(ok, Qt::LeftButton);
         },
         "15/06/2005"},
        {"Ctrl+A, then a date pasted over the old",
         [&](QWidget* w, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "25/10/2009");
             QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
             paste("15/06/2005", Qt::Key_V, Qt::ControlModifier)(w, view, ok);
         },
         "15/06/2005"},
        {"OK clicked", typedThen("25/10/2008", {}), "25/10/2008"},
        {"Delete", typedThen("25/10/2009", {Qt::Key_Delete}, "8"), "25/10/2008"},
        {"Ctrl+V", paste("15/06/2005", Qt::Key_V, Qt::ControlModifier), "15/06/2005"},
        {"Shift+Insert", paste("15/06/2005\n", Qt::Key_Insert, Qt::ShiftModifier), "15/06/2005"},
        {"pasted after a digit typed",
         [&](QWidget* w, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "1");
             paste("5 06 2005", Qt::Key_V, Qt::ControlModifier)(w, view, ok);
         },
         "15/06/2005"},
        {"Right", typedThen("25/10/2008", {Qt::Key_Right}), "26/10/2008"},
        {"Page Down", typedThen("25/10/2008", {Qt::Key_PageDown}), "25/11/2008"},
        {"a letter and F5, refused", typedThen("25/10/2008", {Qt::Key_A, Qt::Key_F5}), "25/10/2008"},
        {"a date refused on Tab, then given up",
         [](QWidget* w, QWidget* view, QPushButton* ok) {
             QTest::keyClicks(view, "31/11/2008");
             QTest::keyClick(view, Qt::Key_Tab);
             QTest::mouseClick(ok, Qt::LeftButton);
             EXPECT_TRUE(w->isVisible());
             EXPECT_EQ(child<QLabel>(w, "lblTypedDateRefusal")->text(),
                       "Le 31/11/2008 n'existe pas\u00A0: novembre 2008 a 30 jours.");
             EXPECT_EQ(child<QLineEdit>(w, "txtTypedDate")->text(), "31/11/2008");
             QTest::keyClick(view, Qt::Key_Escape);
             QTest::mouseClick(ok, Qt::LeftButton);
         },
         "18/10/2008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen = askDate({day(2008, 10, 18), 1}, [&](QWidget* w) {
            c.user(w, child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>(), child<QPushButton>(w, "cmdOK"));
            EXPECT_FALSE(w->isVisible());
            if (w->isVisible()) w->close();  // no date: the test fails, but ends
        });
        EXPECT_TRUE(chosen);
        if (!chosen) continue;
        EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), c.given);
        EXPECT_EQ(chosen->drawOfDay, 1);  // the draw of the day it opened with
    }
}

// The Tab stops go the calendar, "Tirage", OK, and round again: "Tirage" is one stop,
// whose value Up and Down step and Space leaves.
TEST(frmSelDate, TheTabStopsAreTheCalendarTirageThenOK) {
    const auto chosen = askDate({day(2008, 10, 18), 1}, [](QWidget* w) {
        activate(w);
        auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
        auto* tirage = child<QWidget>(w, "updTirage");
        auto* ok = child<QPushButton>(w, "cmdOK");
        auto* shown = child<QLabel>(w, "lblTirage");
        EXPECT_EQ(w->focusWidget(), view);
        pressOnFocus(w, Qt::Key_Tab);
        EXPECT_EQ(w->focusWidget(), tirage);
        pressOnFocus(w, Qt::Key_Space);
        EXPECT_EQ(shown->text(), "1");
        pressOnFocus(w, Qt::Key_Up);
        EXPECT_EQ(shown->text(), "2");
        pressOnFocus(w, Qt::Key_Space);
        pressOnFocus(w, Qt::Key_Up);
        EXPECT_EQ(shown->text(), "2");
        pressOnFocus(w, Qt::Key_Down);
        pressOnFocus(w, Qt::Key_Down);
        EXPECT_EQ(shown->text(), "1");
        pressOnFocus(w, Qt::Key_Tab);
        EXPECT_EQ(w->focusWidget(), ok);
        pressOnFocus(w, Qt::Key_Tab);
        EXPECT_EQ(w->focusWidget(), view);
        pressOnFocus(w, Qt::Key_Backtab);
        EXPECT_EQ(w->focusWidget(), ok);
        pressOnFocus(w, Qt::Key_Backtab);
        EXPECT_EQ(w->focusWidget(), tirage);
        pressOnFocus(w, Qt::Key_Up);
        pressOnFocus(w, Qt::Key_Tab);
        pressOnFocus(w, Qt::Key_Space);
        if (w->isVisible()) w->close();  // OK not pressed: the test fails, but ends
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->drawOfDay, 2);
}

// The line beneath the calendar says the date a text reads as as soon as it is one,
// whatever its separators, the weekday and month in words and the first of a month
// "1er"; a text that nothing typed after it can make a date, why at once. Opened on
// 03/01/2004.
TEST(frmSelDate, TheLineSaysTheDateReadAsSoonAsItIsOne) {
    struct Case {
        const char* typed;
        std::string said;
    };
    const Case cases[] = {
        {"1/4/2025", "Date lue\u00A0: mardi 1er avril 2025."},
        {"1", "Date lue\u00A0: jeudi 1er janvier 2004."},
        {"31.12.2025", "Date lue\u00A0: mercredi 31 décembre 2025."},
        {"31.12.25", "Date lue\u00A0: mercredi 31 décembre 2025."},
        {"15.6.2005", "Date lue\u00A0: mercredi 15 juin 2005."},
        {"15 06 2005", "Date lue\u00A0: mercredi 15 juin 2005."},
        {"15,06,2005", "Date lue\u00A0: mercredi 15 juin 2005."},
        {"31/12/2025", "Date lue\u00A0: mercredi 31 décembre 2025."},
        // Written whole but no day: why, whatever the separators.
        {"31.2.2025", "Le 31/02/2025 n'existe pas\u00A0: février 2025 a 28 jours."},
        {"31/2/2025", "Le 31/02/2025 n'existe pas\u00A0: février 2025 a 28 jours."},
        {"31 2 2025", "Le 31/02/2025 n'existe pas\u00A0: février 2025 a 28 jours."},
        {"1.13.2025", "Le mois 13 n'existe pas."},
        {"31.12.1752", "L'année 1752 est hors du calendrier, qui va de 1753 à 9999."},
        // No day whatever is typed after it, with a year of two digits as of four, or
        // none: why, at once.
        {"31.2.25", "Le 31/02/2025 n'existe pas\u00A0: février 2025 a 28 jours."},
        {"31/04/99", "Le 31/04/1999 n'existe pas\u00A0: avril 1999 a 30 jours."},
        {"31.2.20", "Le 31/02/2020 n'existe pas\u00A0: février 2020 a 29 jours."},
        {"31.2", "Le 31/02/2004 n'existe pas\u00A0: février 2004 a 29 jours."},
        {"1.13", "Le mois 13 n'existe pas."},
        {"32", "Le 32/01/2004 n'existe pas\u00A0: janvier 2004 a 31 jours."},
        // Not yet a day, but what comes next may make one: the 29th of February of a leap
        // year of four digits (2104), a year after the month, a month of two digits.
        {"29.2.21", "Pas encore une date\u00A0: jour/\u2060mois/\u2060année."},
        {"31.12.", "Pas encore une date\u00A0: jour/\u2060mois/\u2060année."},
        {"31.1", "Date lue\u00A0: samedi 31 janvier 2004."},
        {"31.0", "Pas encore une date\u00A0: jour/\u2060mois/\u2060année."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        askDate({day(2004, 1, 3), 1}, [&](QWidget* w) {
            QTest::keyClicks(child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>(), c.typed);
            EXPECT_EQ(child<QLabel>(w, "lblTypedDateReading")->text().toStdString(), c.said);
            w->close();
        });
    }
}

// A two-digit year is one of 1930 to 2029, as desktops read it, whatever the page on
// show: correcting a draw of 1976 or of 2008 alike.
TEST(frmSelDate, TwoDigitYearsAreThoseOf1930To2029) {
    struct Case {
        const char* typed;
        const char* given;
    };
    const Case cases[] = {
        {"30/12/99", "30/12/1999"}, {"1/1/19", "01/01/2019"}, {"30/06/76", "30/06/1976"}, {"300676", "30/06/1976"},
        {"31/12/29", "31/12/2029"}, {"1/1/30", "01/01/1930"}, {"5/10/08", "05/10/2008"},
    };
    for (const double opened : {day(1976, 6, 1), day(2008, 10, 4)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(oledate::formatDdMmYyyy(opened) + ", " + c.typed);
            const auto chosen = askDate({opened, 1}, [&](QWidget* w) {
                auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                QTest::keyClicks(view, c.typed);
                QTest::keyClick(view, Qt::Key_Return);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                if (w->isVisible()) w->close();
            });
            ASSERT_TRUE(chosen);
            EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), c.given);
        }
    }
}

// The calendar's keys take what is being typed first, then move from it; Escape drops
// it; Backspace corrects it; a refused text gives way to the next one typed.
TEST(frmSelDate, TypingGivesWayToTheCalendarKeysAndIsCorrected) {
    const double opened = day(2004, 1, 3);
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* then;  // typed after the key, before Return and OK
        double given;
    };
    const Case cases[] = {
        {"30/06", Qt::Key_Right, "", day(2004, 7, 1)},
        {"30/06", Qt::Key_PageDown, "", day(2004, 7, 30)},
        {"30/06/1976", Qt::Key_Escape, "", opened},
        {"30/06/19777", Qt::Key_Backspace, "", day(1977, 6, 30)},
        {"31/02/2000", Qt::Key_Return, "29/02/2000", day(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto chosen = askDate({opened, 2}, [&](QWidget* w) {
            auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
            QTest::keyClicks(view, c.typed);
            QTest::keyClick(view, c.key);
            QTest::keyClicks(view, c.then);
            QTest::keyClick(view, Qt::Key_Return);
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
            if (w->isVisible()) w->close();  // no date: the test fails, but ends
        });
        ASSERT_TRUE(chosen);
        EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), oledate::formatDdMmYyyy(c.given));
    }

    // A day typed alone is one of the month on show, once the page is turned by the mouse.
    const auto onPage = askDate({opened, 2}, [](QWidget* w) {
        QTest::mouseClick(child<QToolButton>(w, "qt_calendar_nextmonth"), Qt::LeftButton);
        auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
        QTest::keyClicks(view, "15");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(onPage);
    EXPECT_EQ(oledate::formatDdMmYyyy(onPage->date), "15/02/2004");

    // A day clicked, the one selected as another, is chosen over what was being typed.
    for (const QString dayOfMonth : {"3", "10"}) {
        const auto clicked = askDate({opened, 2}, [&](QWidget* w) {
            auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
            QTest::keyClicks(view, "30/06/1976");
            clickDay(w, dayOfMonth);  // the first cell of that day: January's
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        });
        ASSERT_TRUE(clicked);
        EXPECT_EQ(oledate::formatDdMmYyyy(clicked->date), oledate::formatDdMmYyyy(day(2004, 1, dayOfMonth.toInt())));
    }
}

// The box of a date being typed hides no day of the calendar, on a month of six weeks
// as on others.
TEST(frmSelDate, TheTypedDateHidesNoDay) {
    for (const double opened : {day(2004, 1, 3), day(1976, 6, 1), day(2006, 7, 1)}) {
        SCOPED_TRACE(oledate::formatDdMmYyyy(opened));
        askDate({opened, 1}, [](QWidget* w) {
            auto* calendar = child<QCalendarWidget>(w, "mvwDate");
            auto* view = calendar->findChild<QTableView*>();
            QTest::keyClicks(view, "30/06/19");
            auto* box = child<QWidget>(w, "txtTypedDate");
            ASSERT_TRUE(box->isVisible());
            const QRect boxRect(box->mapTo(w, QPoint(0, 0)), box->size());
            for (int r = 1; r < view->model()->rowCount(); ++r)  // row 0: the days' names
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    const QRect cell = view->visualRect(view->model()->index(r, c));
                    const QRect onDialog(view->viewport()->mapTo(w, cell.topLeft()), cell.size());
                    EXPECT_FALSE(boxRect.intersects(onDialog)) << "row " << r << ", column " << c;
                }
            w->close();
        });
    }
}

// What the dialog says of a text that is none of the forms of a date.
std::string notADate(const std::string& typed) {
    return "«\u00A0" + typed +
           "\u00A0» n'est pas une date\u00A0: tapez jour/\u2060mois/\u2060année (l'année sur deux ou quatre "
           "chiffres), jour/\u2060mois ou le jour seul.";
}

// A refused date is said in words in the dialog, beside the box that holds it, until
// the text is corrected or dropped; the first wrong part of it is named.
TEST(frmSelDate, ARefusedDateIsSaidUntilCorrected) {
    struct Case {
        const char* typed;
        std::string said;
    };
    const Case cases[] = {
        {"31/02/2005", "Le 31/02/2005 n'existe pas\u00A0: février 2005 a 28 jours."},
        {"29/02/1900", "Le 29/02/1900 n'existe pas\u00A0: février 1900 a 28 jours."},
        {"0", "Le 00/01/2004 n'existe pas\u00A0: janvier 2004 a 31 jours."},
        {"31/12/1752", "L'année 1752 est hors du calendrier, qui va de 1753 à 9999."},
        {"1/1/0999", "L'année 999 est hors du calendrier, qui va de 1753 à 9999."},
        {"00/13/1999", "Le mois 13 n'existe pas."},
        // A year is written on two or four digits: whatever the digits beyond, the text
        // is said to be no date, in the same words, quoted whole.
        {"30//1976", notADate("30//1976")},
        {"1/1/10000", notADate("1/1/10000")},
        {"01/01/10000", notADate("01/01/10000")},
        {"010110000", notADate("010110000")},
        {"01/01/100000", notADate("01/01/100000")},
        {"1/1/1234567", notADate("1/1/1234567")},
        {"1/1/02025", notADate("1/1/02025")},
        {"15 06 205", notADate("15 06 205")},
    };
    for (const Qt::Key correction : {Qt::Key_Backspace, Qt::Key_Escape}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (correction == Qt::Key_Escape ? ", Escape" : ", Backspace"));
            askDate({day(2004, 1, 3), 1}, [&](QWidget* w) {
                auto* view = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                auto* said = child<QLabel>(w, "lblTypedDateRefusal");
                if (!said) {
                    w->close();
                    return;
                }
                QTest::keyClicks(view, c.typed);
                EXPECT_EQ(said->text(), "");  // not before it is given
                QTest::keyClick(view, Qt::Key_Return);
                EXPECT_TRUE(said->isVisible());
                EXPECT_EQ(said->text().toStdString(), c.said);
                QTest::keyClick(view, correction);
                EXPECT_EQ(said->text(), "");
                w->close();
            });
        }
    }
}

// The year box of the calendar's bar reads a year as a typed date does, whether Return,
// Tab or a click on a day ends it: a year out of the calendar turns no page, the
// dialog says why in the words it says it of a date typed, naming the year as typed,
// and the box keeps the focus, so that the next year typed is read; two digits are a
// year of 1930 to 2029. A year taken leaves the focus on the days, or on the next stop
// after Tab. Opened on 31/12/2003; the day clicked is the 31st.
TEST(frmSelDate, TheYearBoxReadsAYearAsATypedDate) {
    struct Case {
        const char* typed;
        const char* given;
        const char* said;
    };
    const Case cases[] = {
        {"1752", "31/12/2003", "L'année 1752 est hors du calendrier, qui va de 1753 à 9999."},
        {"976", "31/12/2003", "L'année 976 est hors du calendrier, qui va de 1753 à 9999."},
        {"1700", "31/12/2003", "L'année 1700 est hors du calendrier, qui va de 1753 à 9999."},
        {"10000", "31/12/2003", "L'année 10000 est hors du calendrier, qui va de 1753 à 9999."},
        {"76", "31/12/1976", ""},
        {"19", "31/12/2019", ""},
        {"99", "31/12/1999", ""},
        {"1976", "31/12/1976", ""},
    };
    struct End {
        const char* name;
        std::function<void(QWidget*)> leave;
        const char* focusAfter;  // where the focus is once a year is taken
    };
    const End ends[] = {
        {"Return", [](QWidget* w) { pressOnFocus(w, Qt::Key_Return); }, "qt_calendar_calendarview"},
        {"Tab", [](QWidget* w) { pressOnFocus(w, Qt::Key_Tab); }, "updTirage"},
        {"a click on a day", [](QWidget* w) { clickDay(w, "31"); }, "qt_calendar_calendarview"},
    };
    for (const End& end : ends) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + ", " + end.name);
            const auto chosen = askDate({day(2003, 12, 31), 1}, [&](QWidget* w) {
                activate(w);
                auto* year = typeInTheYearBox(w, c.typed);
                end.leave(w);
                EXPECT_EQ(child<QLabel>(w, "lblTypedDateRefusal")->text().toStdString(), c.said);
                EXPECT_EQ(selectedDay(w), c.given);
                if (*c.said) {  // refused: the box keeps the focus and reads the next year
                    EXPECT_TRUE(year->isVisible());
                    EXPECT_EQ(w->focusWidget(), year);
                    typeOnFocus(w, "1976");
                    end.leave(w);
                }
                QApplication::processEvents();
                EXPECT_EQ(w->focusWidget()->objectName().toStdString(), end.focusAfter);
                QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
                if (w->isVisible()) w->close();  // no date: the test fails, but ends
            });
            EXPECT_TRUE(chosen);
            if (chosen) {
                EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), *c.said ? "31/12/1976" : c.given);
            }
        }
    }
}

// A year refused in the year box is given up with Escape: the page stays, the refusal
// goes with it and the focus is back on the days, whose keys move the calendar.
TEST(frmSelDate, EscapeGivesUpARefusedYear) {
    const auto chosen = askDate({day(2003, 12, 31), 2}, [](QWidget* w) {
        activate(w);
        QTest::mouseClick(child<QToolButton>(w, "qt_calendar_yearbutton"), Qt::LeftButton);
        child<QSpinBox>(w, "qt_calendar_yearedit")->selectAll();
        typeOnFocus(w, "1700");
        pressOnFocus(w, Qt::Key_Return);
        pressOnFocus(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(child<QSpinBox>(w, "qt_calendar_yearedit")->isVisible());
        EXPECT_EQ(child<QLabel>(w, "lblTypedDateRefusal")->text(), "");
        EXPECT_EQ(w->focusWidget(), child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>());
        pressOnFocus(w, Qt::Key_Down);  // a week on, in the calendar
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        if (w->isVisible()) w->close();
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), "07/01/2004");
    EXPECT_EQ(chosen->drawOfDay, 2);
}

// What is said of a year refused goes with it, once the next year is taken, even the
// year of the page on show, which turns no page.
TEST(frmSelDate, ARefusalGoesWithTheYearRefused) {
    askDate({day(2003, 12, 31), 1}, [](QWidget* w) {
        activate(w);
        typeInTheYearBox(w, "1752");
        pressOnFocus(w, Qt::Key_Return);
        EXPECT_NE(child<QLabel>(w, "lblTypedDateRefusal")->text(), "");
        typeOnFocus(w, "2003");
        pressOnFocus(w, Qt::Key_Return);
        EXPECT_EQ(child<QLabel>(w, "lblTypedDateRefusal")->text(), "");
        EXPECT_FALSE(child<QSpinBox>(w, "qt_calendar_yearedit")->isVisible());
        w->close();
    });
}

// A click on OK while the year box holds a year reads the year first and does nothing
// more: a year refused keeps the dialog, says why and leaves the box ready for the next
// year; a year taken turns the page and the dialog stays, for the user to see the day
// that the next click on OK gives. Clicked on the button itself and, as a desktop
// delivers a click, on the dialog's window. Opened on 31/12/2003.
TEST(frmSelDate, OKReadsTheYearBoxAndLeavesTheDayInView) {
    struct Case {
        const char* typed;
        const char* said;  // empty: the year is taken
    };
    const Case cases[] = {
        {"1752", "L'année 1752 est hors du calendrier, qui va de 1753 à 9999."},
        {"5", "L'année 5 est hors du calendrier, qui va de 1753 à 9999."},
        {"10000", "L'année 10000 est hors du calendrier, qui va de 1753 à 9999."},
        {"2005", ""},
    };
    struct Click {
        const char* name;
        std::function<void(QWidget* dialog, QPushButton* ok)> click;
    };
    const Click clicks[] = {
        {"on OK", [](QWidget*, QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }},
        {"on the window",
         [](QWidget* w, QPushButton* ok) {
             QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, ok->mapTo(w, ok->rect().center()));
         }},
    };
    for (const Click& click : clicks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + ", " + click.name);
            const auto chosen = askDate({day(2003, 12, 31), 1}, [&](QWidget* w) {
                activate(w);
                auto* ok = child<QPushButton>(w, "cmdOK");
                auto* year = typeInTheYearBox(w, c.typed);
                auto* days = child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>();
                const auto* refusal = child<QLabel>(w, "lblTypedDateRefusal");
                click.click(w, ok);
                ASSERT_TRUE(w->isVisible());
                if (*c.said) {
                    EXPECT_EQ(refusal->text().toStdString(), c.said);
                    EXPECT_EQ(selectedDay(w), "31/12/2003");
                    EXPECT_TRUE(year->isVisible());
                    EXPECT_EQ(w->focusWidget(), year);
                    typeOnFocus(w, "1976");  // over the year refused
                    click.click(w, ok);
                    ASSERT_TRUE(w->isVisible());
                }
                const char* taken = *c.said ? "31/12/1976" : "31/12/2005";
                EXPECT_EQ(refusal->text(), "");
                EXPECT_EQ(selectedDay(w), taken);
                EXPECT_FALSE(year->isVisible());
                EXPECT_EQ(w->focusWidget(), days);
                click.click(w, ok);
                if (w->isVisible()) w->close();  // no date: the test fails, but ends
            });
            ASSERT_TRUE(chosen);
            EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), *c.said ? "31/12/1976" : "31/12/2005");
            EXPECT_EQ(chosen->drawOfDay, 1);
        }
    }
}

// The year box open, the user goes to another window and comes back: the box has read
// its year (a year refused is given up, and what was said of it with it) and the focus
// is back on the days, whose Up moves the calendar, not on "Tirage", whose Up would
// step the draw. Opened on 31/12/2003, draw 1.
TEST(frmSelDate, AnotherWindowLeavesTheFocusOnTheDays) {
    struct Case {
        const char* typed;
        const char* given;  // a week before the day of the page the box leaves
    };
    const Case cases[] = {{"2005", "24/12/2005"}, {"1752", "24/12/2003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto chosen = askDate({day(2003, 12, 31), 1}, [&](QWidget* w) {
            activate(w);
            typeInTheYearBox(w, c.typed);
            QWidget other(w, Qt::Window);
            other.setObjectName("other");
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            other.hide();
            activate(w);
            QApplication::processEvents();
            EXPECT_EQ(child<QLabel>(w, "lblTypedDateRefusal")->text(), "");
            EXPECT_FALSE(child<QSpinBox>(w, "qt_calendar_yearedit")->isVisible());
            EXPECT_NE(w->focusWidget(), child<QWidget>(w, "updTirage"));
            EXPECT_EQ(w->focusWidget(), child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>());
            pressOnFocus(w, Qt::Key_Up);
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            if (w->isVisible()) w->close();  // no date: the test fails, but ends
        });
        ASSERT_TRUE(chosen);
        EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), c.given);
        EXPECT_EQ(chosen->drawOfDay, 1);
    }
}

// A click on a day while the year box is open reads the year, then selects the day
// clicked, on the page of that year: the 10th of December clicked with "2005" in the box
// is the 10th of December 2005; a day of the next month shown greyed, that day of the
// year after. Opened on 31/12/2003.
TEST(frmSelDate, ADayClickedWithAYearInTheBoxIsThatDayOfTheYear) {
    struct Case {
        const char* typed;
        const char* dayOfMonth;
        OnPage which;
        const char* given;
    };
    const Case cases[] = {
        {"2005", "10", OnPage::First, "10/12/2005"},
        {"76", "10", OnPage::First, "10/12/1976"},
        {"2003", "10", OnPage::First, "10/12/2003"},
        {"2005", "1", OnPage::Last, "01/01/2006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + ", " + c.dayOfMonth);
        const auto chosen = askDate({day(2003, 12, 31), 1}, [&](QWidget* w) {
            activate(w);
            auto* year = typeInTheYearBox(w, c.typed);
            clickDay(w, c.dayOfMonth, c.which);
            EXPECT_EQ(selectedDay(w), c.given);
            EXPECT_FALSE(year->isVisible());
            EXPECT_EQ(w->focusWidget(), child<QCalendarWidget>(w, "mvwDate")->findChild<QTableView*>());
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            if (w->isVisible()) w->close();  // no date: the test fails, but ends
        });
        ASSERT_TRUE(chosen);
        EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), c.given);
    }
}

// Between the calendar and "Tirage" a line says what may be typed, the date the typing
// reads as, or why it is refused: no blank band stands there, with nothing typed, while
// a date is typed, or once a refused typing is given up. The room there is that of what
// is said and of the layout's spacing around it.
TEST(frmSelDate, NoBlankBandLiesBetweenTheCalendarAndTirage) {
    struct Case {
        const char* name;
        std::function<void(QWidget* view)> user;
    };
    const Case cases[] = {
        {"nothing typed", [](QWidget*) {}},
        {"typing with separators", [](QWidget* view) { QTest::keyClicks(view, "15 06 2005"); }},
        {"a refusal given up",
         [](QWidget* view) {
             QTest::keyClicks(view, "1/1/10000");
             QTest::keyClick(view, Qt::Key_Return);
             QTest::keyClick(view, Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        askDate({day(2006, 7, 1), 1}, [&](QWidget* w) {
            auto* calendar = child<QCalendarWidget>(w, "mvwDate");
            c.user(calendar->findChild<QTableView*>());
            QApplication::processEvents();
            int rowTop = w->height();
            for (const char* name : {"lblTirageTitle", "lblTirage", "updTirage", "cmdOK"})
                rowTop = std::min(rowTop, placeIn(child<QWidget>(w, name), w).top());
            const int band = rowTop - placeIn(calendar, w).bottom() - 1;
            int said = 0;
            for (const QLabel* line : child<QWidget>(w, "fraTypedDate")->findChildren<QLabel*>())
                if (line->isVisible() && !line->text().isEmpty()) said += line->height();
            EXPECT_GT(said, 0);
            const int spacing = w->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
            EXPECT_LE(band, said + 2 * std::max(spacing, w->layout()->spacing())) << "a blank band of " << band;
            w->close();
        });
    }
}

// A page turned by the month arrows or the year box takes the selection along: OK
// gives the day marked on the page on show, never one of a page the user left.
TEST(frmSelDate, APageTurnedByItsBarCarriesTheSelectedDay) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> turn;
        const char* given;
    };
    const auto click = [](const char* button) {
        return [button](QWidget* w) { QTest::mouseClick(child<QToolButton>(w, button), Qt::LeftButton); };
    };
    const Case cases[] = {
        {"next month", click("qt_calendar_nextmonth"), "31/01/2004"},
        {"next month, shorter", [&](QWidget* w) { click("qt_calendar_nextmonth")(w); click("qt_calendar_nextmonth")(w); },
         "29/02/2004"},
        {"previous month", click("qt_calendar_prevmonth"), "30/11/2003"},
        {"year typed", [](QWidget* w) {
             QTest::mouseClick(child<QToolButton>(w, "qt_calendar_yearbutton"), Qt::LeftButton);
             auto* year = child<QSpinBox>(w, "qt_calendar_yearedit");
             year->selectAll();
             QTest::keyClicks(year, "1976");
             QTest::keyClick(year, Qt::Key_Return);
         },
         "31/12/1976"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened on 31/12/2003, the last day of a long month.
        const auto chosen = askDate({day(2003, 12, 31), 1}, [&](QWidget* w) {
            c.turn(w);
            QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
            if (w->isVisible()) w->close();
        });
        ASSERT_TRUE(chosen);
        EXPECT_EQ(oledate::formatDdMmYyyy(chosen->date), c.given);
    }
}

// A draw correction with the real date dialog: it opens on the draw's own date.
class CorrectionWithDateDialog : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
        folder.write("tirages.dbl", dblBytes({{2004, 1, 3, 2, {5, 12, 23, 34, 41, 45, 7}}}));
        db.load();
        Services s = installedServices();
        s.dates = &dates;
        scope.emplace(s);
        fakes.prompts.numberAnswers.push_back(std::vector<std::int16_t>{5, 12, 23, 34, 41, 44, 7});
    }
    TempFolder folder;
    FakeServices fakes;
    ui::QtDates dates;
    std::optional<ScopedServices> scope;
    dbCombs db;
};

TEST_F(CorrectionWithDateDialog, FixingANumberKeepsTheDate) {
    whenShown("frmSelDate", [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton); });
    db.modify(1);
    EXPECT_EQ(db.exportLines()[1], "03/01/2004;2;5;12;23;34;41;44;7");
}

TEST_F(CorrectionWithDateDialog, EscapeThenClosingTheDateDialogChangesNothing) {
    whenShown("frmSelDate", [](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    db.modify(1);
    EXPECT_EQ(db.exportLines()[1], "03/01/2004;2;5;12;23;34;41;45;7");
}

// The dialog while a date is typed, on screens of device-pixel ratio 1 to 2
// (support/ratioScreens.json, the CTest test dateTypingRatios): the month and year on
// the calendar's bar, in which a day typed alone is read, show as they do with nothing
// typed; the box and what it says of a refused date stay within the dialog, off the
// calendar, as the dialog is widened, then narrowed while the date is still typed.
class TypedDateScreenTest : public ::testing::TestWithParam<double> {};

QScreen* screenOfRatio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

// Shows `dialog` on the screen of device-pixel ratio `ratio`.
void showAtRatio(QWidget& dialog, double ratio) {
    QScreen* screen = screenOfRatio(ratio);
    ASSERT_NE(screen, nullptr) << "no screen of ratio " << ratio;
    dialog.setScreen(screen);
    dialog.move(screen->availableGeometry().topLeft() + QPoint(20, 20));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.devicePixelRatioF(), ratio);
}

TEST_P(TypedDateScreenTest, TheMonthShownStaysInViewAndTheBoxWithinTheDialog) {
    ui::frmSelDate dialog({day(2004, 1, 3), 1});
    ASSERT_NO_FATAL_FAILURE(showAtRatio(dialog, GetParam()));
    const QSize opened = dialog.size();
    auto* calendar = child<QCalendarWidget>(&dialog, "mvwDate");
    auto* view = calendar->findChild<QTableView*>();
    auto* box = child<QLineEdit>(&dialog, "txtTypedDate");
    auto* said = child<QLabel>(&dialog, "lblTypedDateRefusal");
    ASSERT_NE(said, nullptr);
    // The month's and the year's buttons, as the dialog shows them now.
    const auto monthAndYear = [&] {
        QRect shown;
        for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
            auto* button = child<QToolButton>(&dialog, name);
            EXPECT_TRUE(button->isVisible()) << name;
            shown |= placeIn(button, &dialog);
        }
        return dialog.grab(shown).toImage();
    };

    dialog.resize(opened + QSize(400, 100));
    QApplication::processEvents();
    QTest::keyClicks(view, "31/02/2005");
    QTest::keyClick(view, Qt::Key_Return);
    for (const QSize size : {dialog.size(), opened, dialog.minimumSizeHint()}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        dialog.resize(size);  // the date still typed
        QApplication::processEvents();
        ASSERT_TRUE(box->isVisible());
        for (QWidget* part : {static_cast<QWidget*>(box), static_cast<QWidget*>(said)}) {
            const QRect place = placeIn(part, &dialog);
            EXPECT_TRUE(dialog.rect().contains(place)) << part->objectName().toStdString();
            EXPECT_FALSE(place.intersects(placeIn(calendar, &dialog))) << part->objectName().toStdString();
        }
        // What is said shows whole: its lines fit the label.
        EXPECT_NE(said->text(), "");
        EXPECT_GE(said->height(), said->heightForWidth(said->width()));
        const QImage whileTyped = monthAndYear();
        QTest::keyClick(view, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(monthAndYear(), whileTyped) << "the month and year on the bar are covered";
        QTest::keyClicks(view, "31/02/2005");
        QTest::keyClick(view, Qt::Key_Return);
    }
}

// The first day of each week the calendar's view shows, where it stands.
std::vector<QRect> weekRects(const QTableView* view) {
    std::vector<QRect> cells;
    for (int r = 1; r < view->model()->rowCount(); ++r)  // row 0: the days' names
        cells.push_back(view->visualRect(view->model()->index(r, 0)));
    return cells;
}

// The longest refusals said below the calendar take nothing from its weeks: the
// dialog grows to hold them, as opened, widened and narrowed back, each week keeping
// the height it had with nothing typed, and so after the refusal is dropped.
TEST_P(TypedDateScreenTest, TheLongestRefusalsLeaveEveryWeekWhole) {
    for (const char* typed : {"1234567", "12345678901", "1/1/10000"}) {
        SCOPED_TRACE(typed);
        ui::frmSelDate dialog({day(2006, 7, 1), 1});  // a month of six weeks
        ASSERT_NO_FATAL_FAILURE(showAtRatio(dialog, GetParam()));
        const QSize opened = dialog.size();
        auto* view = child<QCalendarWidget>(&dialog, "mvwDate")->findChild<QTableView*>();
        auto* said = child<QLabel>(&dialog, "lblTypedDateRefusal");
        const auto weeks = [&] { return weekRects(view); };
        const std::vector<QRect> whole = weeks();
        const auto everyWeekWhole = [&](const char* when) {
            QApplication::processEvents();
            const std::vector<QRect> now = weeks();
            for (std::size_t r = 0; r < now.size(); ++r) {
                EXPECT_TRUE(view->viewport()->rect().contains(now[r])) << when << ", week " << r + 1;
                EXPECT_GE(now[r].height(), whole[r].height()) << when << ", week " << r + 1;
            }
            EXPECT_TRUE(dialog.rect().contains(placeIn(said, &dialog))) << when;
            if (!said->text().isEmpty()) {  // an empty line takes no room
                EXPECT_GE(said->height(), said->heightForWidth(said->width())) << when;
            }
        };
        QTest::keyClicks(view, typed);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_NE(said->text(), "");
        everyWeekWhole("opened");
        dialog.resize(dialog.size() + QSize(400, 100));
        everyWeekWhole("widened");
        dialog.resize(opened);
        everyWeekWhole("back to its first size");
        dialog.resize(1, 1);
        everyWeekWhole("narrowed to the least");
        QTest::keyClick(view, Qt::Key_Escape);
        ASSERT_EQ(said->text(), "");
        everyWeekWhole("the refusal dropped");
    }
}

// A refusal said in a widened dialog, the dialog then narrowed back as a window
// manager lets the user drag its side (its height held): the refusal already has the
// height it needs at the dialog's narrowest, so every week stays whole and the refusal
// shows all its lines.
TEST_P(TypedDateScreenTest, ARefusalSaidWideLeavesEveryWeekWholeWhenNarrowed) {
    for (const char* typed : {"1234567", "12345678901", "1/1/10000", "31/02/2005"}) {
        SCOPED_TRACE(typed);
        ui::frmSelDate dialog({day(2006, 7, 1), 1});  // a month of six weeks
        ASSERT_NO_FATAL_FAILURE(showAtRatio(dialog, GetParam()));
        auto* view = child<QCalendarWidget>(&dialog, "mvwDate")->findChild<QTableView*>();
        auto* said = child<QLabel>(&dialog, "lblTypedDateRefusal");
        const std::vector<QRect> whole = weekRects(view);
        dialog.resize(dialog.size() + QSize(400, 0));
        QApplication::processEvents();
        QTest::keyClicks(view, typed);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_NE(said->text(), "");
        QApplication::processEvents();
        dialog.resize(1, dialog.height());
        QApplication::processEvents();
        const std::vector<QRect> now = weekRects(view);
        for (std::size_t r = 0; r < now.size(); ++r) {
            EXPECT_TRUE(view->viewport()->rect().contains(now[r])) << "week " << r + 1;
            EXPECT_GE(now[r].height(), whole[r].height()) << "week " << r + 1;
        }
        EXPECT_GE(said->height(), said->heightForWidth(said->width()));
    }
}

// The columns of `image` whose pixels differ from those of `blank`.
std::set<int> inkedColumns(const QImage& image, const QImage& blank) {
    std::set<int> columns;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != blank.pixel(x, y)) columns.insert(x);
    return columns;
}

// The month's name on the calendar's bar stands whole beside the arrow of its menu,
// every month of the year: a column at least stays clear between the name and the
// arrow (dateTypingRatios, and dateTypingRatios_noto9 in the face of a Debian desktop).
TEST_P(TypedDateScreenTest, TheMonthNameStandsClearOfItsArrow) {
    ui::frmSelDate dialog({day(2004, 1, 3), 1});
    ASSERT_NO_FATAL_FAILURE(showAtRatio(dialog, GetParam()));
    auto* button = child<QToolButton>(&dialog, "qt_calendar_monthbutton");
    for (int month = 1; month <= 12; ++month) {
        QApplication::processEvents();
        const QString name = button->text();
        SCOPED_TRACE(name.toStdString());
        QMenu* menu = button->menu();
        // The button as shown, then at the same size with its name alone, with its
        // arrow alone, and with neither.
        button->setMenu(nullptr);
        const QImage nameAlone = button->grab().toImage();
        button->setText("");
        const QImage blank = button->grab().toImage();
        button->setMenu(menu);
        const QImage arrowAlone = button->grab().toImage();
        button->setText(name);
        const std::set<int> nameColumns = inkedColumns(nameAlone, blank);
        const std::set<int> arrowColumns = inkedColumns(arrowAlone, blank);
        ASSERT_FALSE(nameColumns.empty());
        ASSERT_FALSE(arrowColumns.empty());
        EXPECT_LT(*nameColumns.rbegin() + 1, *arrowColumns.begin())
            << "the arrow from column " << *arrowColumns.begin() << " covers the name up to " << *nameColumns.rbegin();
        QTest::mouseClick(child<QToolButton>(&dialog, "qt_calendar_nextmonth"), Qt::LeftButton);
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenRatios, TypedDateScreenTest, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0),
                         [](const auto& info) { return "ratio" + std::to_string(std::lround(info.param * 100)); });

}  // namespace
}  // namespace qv::test
