#include "ui/windows/frmSelDate.h"

#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "ui/kit/CalendarMonthButton.h"
#include "ui/kit/CalendarTyping.h"
#include "ui/kit/DialogKeys.h"
#include "ui/kit/UpDown.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

QDate toQDate(double serial) {
    const auto civil = oledate::toCivil(serial);
    return QDate(civil.year, civil.month, civil.day);
}

double toSerial(const QDate& date) { return oledate::fromCivil({date.year(), date.month(), date.day()}); }

}  // namespace

frmSelDate::frmSelDate(const DrawDate& initial, QWidget* parent) : QDialog(parent) {
    setObjectName("frmSelDate");
    setWindowTitle("Sélection de la date");
    // A fixed dialog frame without close, minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    mvwDate_ = new QCalendarWidget;
    mvwDate_->setObjectName("mvwDate");
    mvwDate_->setLocale(QLocale(QLocale::French, QLocale::France));  // French month and day names
    mvwDate_->setFirstDayOfWeek(Qt::Monday);
    mvwDate_->setMinimumDate(QDate(1753, 1, 1));
    mvwDate_->setMaximumDate(QDate(9999, 12, 31));
    mvwDate_->setSelectedDate(toQDate(initial.date));
    typing_ = new CalendarTyping(mvwDate_);
    keepMonthNameClearOfItsArrow(mvwDate_);
    // A page turned by the month arrows, the month menu or the year box takes the
    // selection along (the same day, or the month's last), so that the date OK gives is
    // always the one marked on the page the user sees.
    connect(mvwDate_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate selected = mvwDate_->selectedDate();
        if (selected.year() == year && selected.month() == month) return;
        const int lastDay = QDate(year, month, 1).daysInMonth();
        mvwDate_->setSelectedDate(QDate(year, month, std::min(selected.day(), lastDay)));
    });

    auto* lblTirageTitle = new QLabel("Tirage");
    lblTirageTitle->setObjectName("lblTirageTitle");
    lblTirage_ = new QLabel;
    lblTirage_->setObjectName("lblTirage");
    lblTirage_->setFrameShape(QFrame::Panel);
    lblTirage_->setFrameShadow(QFrame::Sunken);
    lblTirage_->setAlignment(Qt::AlignCenter);
    lblTirage_->setMinimumWidth(33);

    // The up-down beside its buddy label steps 1..2. It is the draw's one Tab stop, on
    // which Up and Down step and Space does nothing: a user tabbing to OK leaves the
    // draw as it is.
    updTirage_ = new UpDown;
    updTirage_->setObjectName("updTirage");
    updTirage_->setRange(1, 2);
    updTirage_->setBuddy(lblTirage_);
    const QMargins frame = updTirage_->contentsMargins();
    updTirage_->setFixedSize(16 + frame.left() + frame.right(), 24 + frame.top() + frame.bottom());

    cmdOK_ = new QPushButton;
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdOK_->setToolTip("Utiliser la date définie");
    cmdOK_->setAutoDefault(false);
    // A date still being typed is taken first; one that is no date keeps the dialog
    // open, the calendar holding the keys so that the user corrects it or drops it.
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (typing_->commit()) accept();
        else mvwDate_->setFocus();
    });

    // The box of a date being typed stands beside OK, which takes it: its room, kept
    // while nothing is typed, is no blank band across the dialog. Beneath the calendar,
    // the line of what the typing reads as; the calendar takes any height the dialog
    // has beyond what they need (a refusal's lines given up, the user's own resize).
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTirageTitle);
    bottom->addWidget(lblTirage_);
    bottom->addWidget(updTirage_);
    bottom->addStretch();
    bottom->addWidget(typing_->box());
    bottom->addWidget(cmdOK_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mvwDate_, 1);
    layout->addWidget(typing_->notes());
    layout->addLayout(bottom);

    updTirage_->setValue(std::clamp<int>(initial.drawOfDay, 1, 2));
    setTabOrder(mvwDate_, updTirage_);
    setTabOrder(updTirage_, cmdOK_);
    mvwDate_->setFocus();
}

void frmSelDate::keyPressEvent(QKeyEvent* event) {
    if (!kit::swallowEnterAndEscape(event)) QDialog::keyPressEvent(event);
}

DrawDate frmSelDate::chosen() const {
    DrawDate result;
    result.date = toSerial(mvwDate_->selectedDate());
    result.drawOfDay = numtext::readInt16(lblTirage_->text().toStdString());
    return result;
}

}  // namespace qv::ui
