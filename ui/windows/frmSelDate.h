#pragma once
// The draw date dialog: a month calendar for the day of the draw (picked, moved to
// with the keys, or typed in the French order) and an up-down for the draw of the
// day (1 or 2). Its only button accepts; Enter and Escape do not end it, closing the
// window leaves it without a date.
#include "core/services/prompts.h"

#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace qv::ui {

class CalendarTyping;
class UpDown;

class frmSelDate final : public QDialog {
    Q_OBJECT
public:
    explicit frmSelDate(const DrawDate& initial, QWidget* parent = nullptr);

    // The date of the month view and the draw of the day read from lblTirage.
    DrawDate chosen() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* mvwDate_;
    CalendarTyping* typing_;
    QLabel* lblTirage_;
    UpDown* updTirage_;
    QPushButton* cmdOK_;
};

}  // namespace qv::ui
