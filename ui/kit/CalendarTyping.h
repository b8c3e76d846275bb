#pragma once
// Typing a date on a month calendar. The toolkit's own inline date editor reads the
// keys in the order of its format sections and can land on a date nobody typed (its
// minimum, for one), so it is switched off; in its place the digits and separators
// typed on the calendar gather in a small box the calendar's owner places off the
// calendar, and the date they make in the French order (typedDate::read) is selected,
// or nothing changes and a line beneath the calendar says why. That line also says,
// while the date is typed, the day the text reads as (a day or a day and month typed
// alone belong to the month on show, a two-digit year to 1930 .. 2029), and with
// nothing typed that a date may be typed: it is never a blank band.
//
// No key drops the text unseen: the digits and separators add to it, Backspace and
// Delete take its last character off, Return, Enter and Tab take it, a key that moves
// the calendar takes it and then moves from it, Escape drops it, a paste types what is
// pasted, Ctrl+A selects it so that what is typed or pasted next replaces it (and
// Backspace or Delete erases it); any other key is refused with a beep.
//
// The year box of the calendar's bar reads a year as a typed date does, however it is
// left: Return, Tab, a click off it (on a control, OK included, which the click then
// does not work), another window. A year refused is said, naming the year typed, and
// keeps the box; a day clicked is that day of the year read; the box ended, the focus
// is on the days.
#include "core/platform/oledate.h"

#include <QDate>
#include <QObject>
#include <QString>

class QCalendarWidget;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPoint;
class QSpinBox;
class QTableView;
class QWidget;

namespace qv::ui {

class CalendarTyping final : public QObject {
    Q_OBJECT
public:
    explicit CalendarTyping(QCalendarWidget* calendar);

    // The box of the date being typed, for the owner's layout: it keeps its room while
    // nothing is typed, so that the window does not change size under the user's keys;
    // placed in a row of other controls, that room is no band of its own.
    QWidget* box() const;
    // The line beneath the calendar of what the typing reads as, or why it is refused,
    // for the owner's layout.
    QWidget* notes() const { return notes_; }

    // Selects the date being typed, if any, and closes the box: true. False when the
    // text is no date the calendar offers: the selection stays, the text stays in the
    // box for the user to correct (Backspace) or drop (Escape), with a beep, and the
    // line says why until the text changes.
    bool commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The day a text names on the calendar, or why it names none, in the words shown.
    struct Reading {
        QDate date;
        QString refusal;
    };
    Reading read(const QString& text) const;
    // The month on show, in which a day or day and month typed alone are read.
    oledate::CivilDate pageShown() const;
    bool typingKey(const QKeyEvent& key);
    bool yearBoxEvent(const QEvent& event);
    bool clickOffTheYearBox(QObject* watched, const QMouseEvent& click);
    QDate dayAt(const QPoint& global) const;
    enum class Refused { Said, GivenUp };
    bool takeYear(Refused refused);
    bool type(const QString& typed);
    void paste();
    void eraseLast();
    void selectAll();
    void refuse(const QString& refusal);
    void drop();
    void showText(const QString& text);
    // Says why the text is refused; the reading of the text when empty.
    void say(const QString& refusal);
    void fit(QLabel* label);

    QCalendarWidget* calendar_;
    QTableView* days_;  // the calendar's days, which the keys reach
    QSpinBox* yearBox_;
    QObject* clicks_;   // watches the application's clicks while the year box has the focus
    QWidget* notes_;
    QLineEdit* box_;
    QLabel* reading_;
    QLabel* refusal_;
    bool refused_ = false;    // the text shown was refused: the next character starts anew
    bool selected_ = false;   // the text shown is selected (Ctrl+A): the next one replaces it
    bool selecting_ = false;  // commit() is moving the calendar: the typing is not dropped
};

}  // namespace qv::ui
