#include "ui/kit/CalendarMonthButton.h"

#include <QCalendarWidget>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace qv::ui {
namespace {

// The style draws the menu arrow within the indicator's width from the button's right
// edge while the name stays centred: the name clears it with that width on each side.
void widen(QToolButton* button) {
    QStyleOptionToolButton option;
    option.initFrom(button);
    const int indicator = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
    button->setMinimumWidth(button->sizeHint().width() + 2 * indicator);
}

}  // namespace

void keepMonthNameClearOfItsArrow(QCalendarWidget* calendar) {
    auto* button = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    if (!button) return;
    widen(button);
    // The calendar names the month anew before it tells of the page turned.
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, button, [button] { widen(button); });
}

}  // namespace qv::ui
