#pragma once
// The month button on a month calendar's bar: the toolkit sizes it for its name alone
// and then draws the arrow of its month menu over the name's end ("mai", "juin" lose
// their last letter). The button is widened, at every month turned to, so that the
// name stands whole, centred, clear of the arrow.
class QCalendarWidget;

namespace qv::ui {

void keepMonthNameClearOfItsArrow(QCalendarWidget* calendar);

}  // namespace qv::ui
