#pragma once
// Typing a date on a month calendar. The toolkit's own inline date editor reads the
// keys in the order of its format sections and can land on a date nobody typed (its
// minimum, for one), so it is switched off; in its place the digits and separators
// typed on the calendar gather in a small box of a row the calendar's owner puts
// beneath it, and the date they make in the French order (typedDate::read) is
// selected, or nothing changes and the row says why. The box stands off the calendar:
// a day or a day and month typed alone is read in the month on show, whose name and
// year on the calendar's bar stay in view, as every day does.
#include <QDate>
#include <QObject>
#include <QString>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv::ui {

class CalendarTyping final : public QObject {
    Q_OBJECT
public:
    explicit CalendarTyping(QCalendarWidget* calendar);

    // The row of the date being typed and of the reason a date is refused, for the
    // owner's layout; it keeps its height while nothing is typed, so that the window
    // does not change size under the user's keys.
    QWidget* row() const { return row_; }

    // Selects the date being typed, if any, and closes the box: true. False when the
    // text is no date the calendar offers: the selection stays, the text stays in the
    // box for the user to correct (Backspace) or drop (Escape), with a beep, and the
    // row says why until the text changes.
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
    void type(QChar c);
    void drop();
    void showText(const QString& text);
    // Says why the text is refused; nothing said when empty.
    void say(const QString& refusal);
    void fitRefusal();

    QCalendarWidget* calendar_;
    QWidget* row_;
    QLineEdit* box_;
    QLabel* refusal_;
    bool refused_ = false;    // the text shown was refused: the next character starts anew
    bool selecting_ = false;  // commit() is moving the calendar: the typing is not dropped
};

}  // namespace qv::ui
