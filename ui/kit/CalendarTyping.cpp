#include "ui/kit/CalendarTyping.h"

#include "core/outOfCalendar.h"
#include "core/platform/typedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace qv::ui {
namespace {

// "30/06/1976" is the longest date: one character more is already no date, so the
// keys after it need not be kept (the text stays refused).
constexpr int kLongest = 11;

bool isDateCharacter(QChar c) { return c.isDigit() || c == u'/' || c == u'.' || c == u'-'; }

// A key that gives no character of its own but changes those of the next keys: a
// modifier or a lock pressed or let go alone (on a French keyboard the digits and "/"
// are typed with Shift, or with Caps Lock on), a dead key waiting for its letter, an
// unknown key. It leaves what is being typed as it is.
bool onlyChangesTheNextKeys(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
    case Qt::Key_Kana_Lock:
    case Qt::Key_Kana_Shift:
    case Qt::Key_Eisu_Shift:
    case Qt::Key_Eisu_toggle: return true;
    case 0:
    case Qt::Key_unknown: return key.text().isEmpty();
    default: return key.key() >= Qt::Key_Dead_Grave && key.key() <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

}  // namespace

CalendarTyping::CalendarTyping(QCalendarWidget* calendar) : QObject(calendar), calendar_(calendar) {
    calendar_->setDateEditEnabled(false);
    row_ = new QWidget;  // the owner's layout takes it
    row_->setObjectName("fraTypedDate");
    box_ = new QLineEdit;
    box_->setObjectName("txtTypedDate");
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the calendar, which hands them here
    box_->setAlignment(Qt::AlignCenter);
    // As wide as the longest date, and its place kept while hidden.
    const QMargins margins = box_->textMargins() + box_->contentsMargins();
    box_->setFixedWidth(QFontMetrics(box_->font()).horizontalAdvance(QString(kLongest + 1, u'0')) + margins.left() +
                        margins.right());
    QSizePolicy kept = box_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    box_->setSizePolicy(kept);
    box_->hide();
    refusal_ = new QLabel;
    refusal_->setObjectName("lblTypedDateRefusal");
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setWordWrap(true);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // beside the box, whatever room it has below
    // Its lines wrap at the width the dialog gives it; the dialog's layout, which does not
    // take the height a width needs, is given it as the label's least height.
    refusal_->installEventFilter(this);
    auto* layout = new QHBoxLayout(row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_, 0, Qt::AlignTop);
    layout->addWidget(refusal_, 1);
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
    const Reading reading = read(box_->text());
    if (!reading.date.isValid()) {
        refused_ = true;
        box_->selectAll();
        say(reading.refusal);
        QApplication::beep();
        return false;
    }
    selecting_ = true;
    calendar_->setSelectedDate(reading.date);
    selecting_ = false;
    drop();
    return true;
}

// A day or day and month alone belong to the page on show, which may have been turned
// away from the selected day. Of what is wrong, the first the user would see: the
// form, the month, the year, then the day. A colon and the quotes keep their space
// (unbreakable) on their line.
CalendarTyping::Reading CalendarTyping::read(const QString& text) const {
    const auto typed = typedDate::readAsTyped(text.toStdString(), {calendar_->yearShown(), calendar_->monthShown(), 1});
    if (!typed)
        return {{}, QString("«\u00A0%1\u00A0» n'est pas une date\u00A0: tapez jour/mois/année, jour/mois ou le jour "
                            "seul.")
                        .arg(text)};
    if (typed->month < 1 || typed->month > 12) return {{}, QString("Le mois %1 n'existe pas.").arg(typed->month)};
    const QDate first = calendar_->minimumDate(), last = calendar_->maximumDate();
    if (typed->year < first.year() || typed->year > last.year())
        return {{}, QString::fromStdString(yearOutOfCalendar(typed->year, first.year(), last.year()))};
    const auto digits = [](int value, int width) { return QString("%1").arg(value, width, 10, QChar(u'0')); };
    const QString asTyped = digits(typed->day, 2) + "/" + digits(typed->month, 2) + "/" + digits(typed->year, 4);
    const int days = QDate(typed->year, typed->month, 1).daysInMonth();
    if (typed->day < 1 || typed->day > days)
        return {{}, QString("Le %1 n'existe pas\u00A0: %2 %3 a %4 jours.")
                        .arg(asTyped, calendar_->locale().monthName(typed->month))
                        .arg(typed->year)
                        .arg(days)};
    const QDate date(typed->year, typed->month, typed->day);
    if (date < first || date > last)
        return {{}, QString("Le %1 est hors du calendrier, qui va du %2 au %3.")
                        .arg(asTyped, first.toString("dd/MM/yyyy"), last.toString("dd/MM/yyyy"))};
    return {date, {}};
}

bool CalendarTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == refusal_) {
        if (event->type() == QEvent::Resize) fitRefusal();
        return QObject::eventFilter(watched, event);
    }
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
    if (onlyChangesTheNextKeys(*key)) return false;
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
    say({});
}

void CalendarTyping::say(const QString& refusal) {
    refusal_->setText(refusal);
    fitRefusal();
}

// The height the refusal needs is taken at the narrowest the window may be made, not
// at its width now: narrowing the window then never asks it for more height. A window
// manager that keeps a window's height while the user drags its side narrower does not
// grow it for a minimum raised meanwhile, and the calendar's weeks would be squeezed
// under the refusal's new lines, and stay so. The window grows, if it must, only when
// the text changes, which no drag is holding.
void CalendarTyping::fitRefusal() {
    int needed = 0;
    if (!refusal_->text().isEmpty()) {
        const QWidget* window = refusal_->window();
        const int spare = std::max(0, window->width() - window->minimumSizeHint().width());
        needed = refusal_->heightForWidth(std::max(1, refusal_->width() - spare));
    }
    if (refusal_->minimumHeight() != needed) refusal_->setMinimumHeight(needed);
}

void CalendarTyping::showText(const QString& text) {
    box_->setText(text);
    box_->deselect();
    box_->show();
    say({});  // the refused text is being corrected
}

}  // namespace qv::ui
