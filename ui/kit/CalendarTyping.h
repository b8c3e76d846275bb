#pragma once
// Typing a date on a month calendar. The toolkit's own inline date editor reads the
// keys in the order of its format sections and can land on a date nobody typed (its
// minimum, for one), so it is switched off; in its place the digits and separators
// typed on the calendar gather in a small box over its navigation bar, and the date
// they make in the French order (typedDate::read) is selected, or nothing changes.
#include <QObject>

class QCalendarWidget;
class QLineEdit;

namespace qv::ui {

class CalendarTyping final : public QObject {
    Q_OBJECT
public:
    explicit CalendarTyping(QCalendarWidget* calendar);

    // Selects the date being typed, if any, and closes the box: true. False when the
    // text is no date the calendar offers: the selection stays, the text stays in the
    // box for the user to correct (Backspace) or drop (Escape), with a beep.
    bool commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void type(QChar c);
    void drop();
    void showText(const QString& text);

    QCalendarWidget* calendar_;
    QLineEdit* box_;
    bool refused_ = false;    // the text shown was refused: the next character starts anew
    bool selecting_ = false;  // commit() is moving the calendar: the typing is not dropped
};

}  // namespace qv::ui
