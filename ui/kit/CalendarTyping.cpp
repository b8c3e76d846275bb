#include "ui/kit/CalendarTyping.h"

#include "core/platform/typedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace qv::ui {
namespace {

// "30/06/1976" is the longest date: one character more is already no date, so the
// keys after it need not be kept (the text stays refused).
constexpr int kLongest = 11;

bool isDateCharacter(QChar c) { return c.isDigit() || c == u'/' || c == u'.' || c == u'-'; }

}  // namespace

CalendarTyping::CalendarTyping(QCalendarWidget* calendar) : QObject(calendar), calendar_(calendar) {
    calendar_->setDateEditEnabled(false);
    box_ = new QLineEdit(calendar_);
    box_->setObjectName("txtTypedDate");
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the calendar, which hands them here
    box_->setAlignment(Qt::AlignCenter);
    box_->hide();
    // The keys reach the calendar's day table, its focus proxy.
    if (auto* days = calendar_->findChild<QTableView*>()) days->installEventFilter(this);
    // A day clicked (even the one selected) or a page turned is the user's new choice:
    // what was typed is dropped.
    const auto dropUnlessSelecting = [this] {
        if (!selecting_) drop();
    };
    connect(calendar_, &QCalendarWidget::selectionChanged, this, dropUnlessSelecting);
    connect(calendar_, &QCalendarWidget::clicked, this, dropUnlessSelecting);
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, dropUnlessSelecting);
}

bool CalendarTyping::commit() {
    if (box_->isHidden()) return true;
    // A day or day and month alone belong to the page on show, which may have been
    // turned away from the selected day.
    const auto typed =
        typedDate::read(box_->text().toStdString(), {calendar_->yearShown(), calendar_->monthShown(), 1});
    const QDate date = typed ? QDate(typed->year, typed->month, typed->day) : QDate();
    if (!date.isValid() || date < calendar_->minimumDate() || date > calendar_->maximumDate()) {
        refused_ = true;
        box_->selectAll();
        QApplication::beep();
        return false;
    }
    selecting_ = true;
    calendar_->setSelectedDate(date);
    selecting_ = false;
    drop();
    return true;
}

bool CalendarTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool typing = !box_->isHidden();
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key->text();
    if (plain && text.size() == 1 && isDateCharacter(text[0]) && (typing || text[0].isDigit())) {
        type(text[0]);
        return true;
    }
    if (!typing) return false;  // the calendar's own keys, as ever
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: commit(); return true;
    case Qt::Key_Escape: drop(); return true;
    case Qt::Key_Backspace: {
        QString kept = box_->text();
        kept.chop(1);
        refused_ = false;
        if (kept.isEmpty()) drop();
        else showText(kept);
        return true;
    }
    default:
        // Any other key moves the calendar as usual: the user has left the typing.
        drop();
        return false;
    }
}

void CalendarTyping::type(QChar c) {
    const QString before = refused_ ? QString() : box_->text();
    refused_ = false;
    if (before.size() >= kLongest) {
        QApplication::beep();
        return;
    }
    showText(before + c);
}

void CalendarTyping::drop() {
    refused_ = false;
    box_->clear();
    box_->hide();
}

// The box sits centred over the calendar's navigation bar, as wide as the longest
// date: over the days it would hide some of those the user may mean.
void CalendarTyping::showText(const QString& text) {
    box_->setText(text);
    box_->deselect();
    const QFontMetrics metrics(box_->font());
    const int width = metrics.horizontalAdvance(QString(kLongest + 1, u'0'));
    const int height = box_->sizeHint().height();
    const auto* bar = calendar_->findChild<QWidget*>("qt_calendar_navigationbar");
    const int middle = bar ? bar->geometry().center().y() : height / 2;
    box_->setGeometry((calendar_->width() - width) / 2, std::max(0, middle - height / 2), width, height);
    box_->show();
    box_->raise();
}

}  // namespace qv::ui
