#include "ui/kit/CalendarTyping.h"

#include "core/outOfCalendar.h"
#include "core/platform/typedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qv::ui {
namespace {

// "30/06/1976" takes ten characters; twice as many leave room for runs of separators.
// A longer text would quote, in its refusal, a word too long for the dialog's width.
constexpr int kLongest = 20;

// The forms a date is typed in, as the line beneath the calendar names them; an unseen
// word joiner keeps each form whole on its line.
const QString kForms =
    "jour/\u2060mois/\u2060année (l'année sur deux ou quatre chiffres), jour/\u2060mois ou le jour seul";

// The calendar's bounds as the year box and the typing both refuse a year beyond them.
// The import of a results file says it in the same words.
QString outOfCalendar(int year, const QDate& first, const QDate& last) {
    return QString::fromStdString(yearOutOfCalendar(year, first.year(), last.year()));
}

// The year box holds a digit more than the calendar's years, so that a year typed past
// them is named as typed when it is refused ("10000", not the "1000" of its first four
// digits).
constexpr int kYearBoxLargest = 99999;

// A character of a typed date: an ASCII digit or a separator. Every space a layout
// types (a no-break space with AltGr) is a space; Return and Tab, though white, are keys.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSpace(QChar c) { return c.category() == QChar::Separator_Space; }
bool isSeparator(QChar c) { return isSpace(c) || (c.unicode() < 128 && typedDate::isSeparator(char(c.unicode()))); }
bool isDateCharacter(QChar c) { return isDigit(c) || isSeparator(c); }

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

// A key with which the calendar moves its selection.
bool movesTheCalendar(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

// Watches the application's mouse presses: true from `onPress` takes one.
class ClickWatch final : public QObject {
public:
    using OnPress = std::function<bool(QObject* watched, const QMouseEvent& press)>;
    ClickWatch(QObject* parent, OnPress onPress) : QObject(parent), onPress_(std::move(onPress)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress && onPress_(watched, *static_cast<QMouseEvent*>(event));
    }

private:
    OnPress onPress_;
};

QLabel* noteLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

CalendarTyping::CalendarTyping(QCalendarWidget* calendar)
    : QObject(calendar),
      calendar_(calendar),
      days_(calendar->findChild<QTableView*>()),
      yearBox_(calendar->findChild<QSpinBox*>("qt_calendar_yearedit")) {
    calendar_->setDateEditEnabled(false);
    box_ = new QLineEdit;  // the owner's layout takes it
    box_->setObjectName("txtTypedDate");
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the calendar, which hands them here
    box_->setAlignment(Qt::AlignCenter);
    // As wide as the longest date, and its place kept while hidden; a longer text
    // (separators in a row) scrolls within it.
    const QMargins margins = box_->textMargins() + box_->contentsMargins();
    box_->setFixedWidth(QFontMetrics(box_->font()).horizontalAdvance(QString(12, u'0')) + margins.left() +
                        margins.right());
    QSizePolicy kept = box_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    box_->setSizePolicy(kept);
    box_->hide();

    notes_ = new QWidget;  // the owner's layout takes it
    notes_->setObjectName("fraTypedDate");
    notes_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    reading_ = noteLabel("lblTypedDateReading");
    refusal_ = noteLabel("lblTypedDateRefusal");
    // Their lines wrap at the width the dialog gives them; the dialog's layout, which
    // does not take the height a width needs, is given it as each label's least height.
    reading_->installEventFilter(this);
    refusal_->installEventFilter(this);
    auto* layout = new QVBoxLayout(notes_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);  // one of the two is empty, and flat
    layout->addWidget(reading_);
    layout->addWidget(refusal_);

    // The keys reach the calendar's day table, its focus proxy.
    if (days_) days_->installEventFilter(this);
    if (yearBox_) {
        yearBox_->installEventFilter(this);
        yearBox_->setMaximum(kYearBoxLargest);  // the calendar set it to its last year
    }
    clicks_ = new ClickWatch(this, [this](QObject* watched, const QMouseEvent& click) {
        return clickOffTheYearBox(watched, click);
    });
    // A day clicked (even the one selected) or a page turned by the mouse is the user's
    // new choice: what was typed is dropped, in view.
    const auto dropUnlessSelecting = [this] {
        if (!selecting_) drop();
    };
    connect(calendar_, &QCalendarWidget::selectionChanged, this, dropUnlessSelecting);
    connect(calendar_, &QCalendarWidget::clicked, this, dropUnlessSelecting);
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, dropUnlessSelecting);
    say({});
}

QWidget* CalendarTyping::box() const { return box_; }

bool CalendarTyping::commit() {
    if (box_->isHidden()) return true;
    const Reading reading = read(box_->text());
    if (!reading.date.isValid()) {
        refuse(reading.refusal);
        return false;
    }
    selecting_ = true;
    calendar_->setSelectedDate(reading.date);
    selecting_ = false;
    drop();
    return true;
}

oledate::CivilDate CalendarTyping::pageShown() const { return {calendar_->yearShown(), calendar_->monthShown(), 1}; }

// A day or day and month alone belong to the page on show, which may have been turned
// away from the selected day. Of what is wrong, the first the user would see: the
// form, the month, the year, then the day. A colon and the quotes keep their space
// (unbreakable) on their line.
CalendarTyping::Reading CalendarTyping::read(const QString& text) const {
    const auto typed = typedDate::readAsTyped(text.toStdString(), pageShown());
    if (!typed) return {{}, QString("«\u00A0%1\u00A0» n'est pas une date\u00A0: tapez %2.").arg(text, kForms)};
    if (typed->month < 1 || typed->month > 12) return {{}, QString("Le mois %1 n'existe pas.").arg(typed->month)};
    const QDate first = calendar_->minimumDate(), last = calendar_->maximumDate();
    if (typed->year < first.year() || typed->year > last.year()) return {{}, outOfCalendar(typed->year, first, last)};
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
    if (watched == reading_ || watched == refusal_) {
        if (event->type() == QEvent::Resize) fit(static_cast<QLabel*>(watched));
        return QObject::eventFilter(watched, event);
    }
    if (watched == yearBox_) return yearBoxEvent(*event);
    if (event->type() == QEvent::ShortcutOverride) {
        // A paste on the calendar is the typing's, as is Ctrl+A on a text typed, not a
        // shortcut's.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || (!box_->isHidden() && key->matches(QKeySequence::SelectAll))) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    return typingKey(*static_cast<QKeyEvent*>(event));
}

// True when the key is the typing's; false leaves it to the calendar.
bool CalendarTyping::typingKey(const QKeyEvent& key) {
    const bool typing = !box_->isHidden();
    if (key.matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key.text();
    if (plain && text.size() == 1 && isDateCharacter(text[0]) && (typing || isDigit(text[0]))) {
        type(text);
        return true;
    }
    if (!typing || onlyChangesTheNextKeys(key)) return false;  // the calendar's own keys, as ever
    if (key.matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: commit(); return true;
    case Qt::Key_Escape: drop(); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: eraseLast(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The date typed is taken before the focus leaves; refused, it keeps the focus.
        return !commit();
    default:
        // The calendar moves from the date typed, once taken.
        if (movesTheCalendar(key)) return !commit();
        QApplication::beep();
        return true;
    }
}

// The year box of the calendar's bar reads its year as Return does whichever way the
// user leaves it: Return or Enter, Tab or Shift+Tab, a click off it, another window. A
// year refused keeps the box and its focus, where the key or click was, so that the
// next year typed goes there; only another window closes it, giving the year up.
bool CalendarTyping::yearBoxEvent(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        const bool ends = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        const bool tabs = (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
                          !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if ((ends || tabs) && !takeYear(Refused::Said)) return true;
        if (key.key() == Qt::Key_Escape) say({});  // the year refused is given up with it
        return false;
    }
    case QEvent::FocusIn:
        // The calendar watches the application's clicks while its year box is open, and
        // ends the box on a click off it; installed after it, this watch reads first.
        qApp->installEventFilter(clicks_);
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        if (yearBox_->isVisible() && reason == Qt::MouseFocusReason && QApplication::focusWidget() &&
            QApplication::focusWidget()->window() == yearBox_->window()) {
            // A press on a control that takes the focus (OK) gives it the focus before the
            // press itself is delivered, which would end the box before the click is
            // judged: the box keeps the focus, and the press that follows is read as any
            // click off the box.
            yearBox_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        qApp->removeEventFilter(clicks_);
        // Another window taken (the user's leaving, not the program's): the box ends.
        if (yearBox_->isVisible() && reason == Qt::ActiveWindowFocusReason) takeYear(Refused::GivenUp);
        return false;
    }
    case QEvent::Hide:
        // However the box ended, the focus it had goes to the days of the page it turned,
        // not to the next control, whose keys the user did not ask for (Up there would
        // step the draw of the day); in a window left, when the user comes back.
        if (yearBox_->isHidden() && yearBox_->window()->focusWidget() == yearBox_)
            calendar_->setFocus(Qt::OtherFocusReason);
        return false;
    default: return false;
    }
}

// A click off the open year box, in its window, reads the year and does nothing more:
// a year refused takes the click, and the box keeps the focus; a year taken ends the
// box, its page turned, and the focus goes to the days. A day clicked is then that day
// of the year taken: the 10th of December clicked on a page of 2003 with "2005" in the
// box is the 10th of December 2005, as the user, reading the day under the mouse,
// meant it.
bool CalendarTyping::clickOffTheYearBox(QObject* watched, const QMouseEvent& click) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !yearBox_->hasFocus() || widget->window() != yearBox_->window()) return false;
    const QPoint at = click.globalPosition().toPoint();
    if (yearBox_->rect().contains(yearBox_->mapFromGlobal(at))) return false;
    const QDate dayClicked = click.button() == Qt::LeftButton ? dayAt(at) : QDate();
    const int yearLeft = calendar_->yearShown();
    if (!takeYear(Refused::Said)) return true;
    calendar_->setFocus(Qt::OtherFocusReason);  // the box ends, on the year taken
    if (dayClicked.isValid()) calendar_->setSelectedDate(dayClicked.addYears(calendar_->yearShown() - yearLeft));
    return true;
}

// The day of the page on show under a point of the screen, if the calendar offers it.
// The weeks are the last six rows of the days' table, the days of the week its last
// seven columns (the days' names and the weeks' numbers come before them), and the days
// run on from the first of the month, the first cell that shows 1.
QDate CalendarTyping::dayAt(const QPoint& global) const {
    if (!days_) return {};
    const QModelIndex cell = days_->indexAt(days_->viewport()->mapFromGlobal(global));
    const QAbstractItemModel* table = days_->model();
    const int firstWeek = table->rowCount() - 6, firstDay = table->columnCount() - 7;
    if (!cell.isValid() || cell.row() < firstWeek || cell.column() < firstDay) return {};
    for (int row = firstWeek; row < table->rowCount(); ++row)
        for (int column = firstDay; column < table->columnCount(); ++column) {
            if (table->index(row, column).data().toInt() != 1) continue;
            const QDate date = QDate(calendar_->yearShown(), calendar_->monthShown(), 1)
                                   .addDays((cell.row() - row) * 7 + cell.column() - column);
            return date >= calendar_->minimumDate() && date <= calendar_->maximumDate() ? date : QDate();
        }
    return {};
}

// The year box's text read as a typed date's year: two digits are a year of 1930 ..
// 2029, to which the page turns. True when the box may end: the year set, or no number,
// which the box puts back itself. A year out of the calendar turns no page: Said, it is
// said why, in the words of a date typed, the text selected for the next year, and the
// box stays (false); GivenUp, the box is put back to the page's year. Whatever was said
// of a year before goes.
bool CalendarTyping::takeYear(Refused refused) {
    const QString text = yearBox_->text().trimmed();
    bool number = false;
    int typed = text.toInt(&number);
    if (text.size() == 2) typed = typedDate::yearOfTwoDigits(typed);
    const QDate first = calendar_->minimumDate(), last = calendar_->maximumDate();
    const bool inCalendar = typed >= first.year() && typed <= last.year();
    if (number && !inCalendar && refused == Refused::Said) {
        say(outOfCalendar(typed, first, last));
        QApplication::beep();
        yearBox_->selectAll();
        return false;
    }
    if (number) yearBox_->setValue(inCalendar ? typed : calendar_->yearShown());  // the box then ends on it
    say({});
    return true;
}

// Adds to the text being typed, or starts it anew after a refusal: true. A text grown
// past the longest is refused, what was typed with it, and the text kept: false.
bool CalendarTyping::type(const QString& typed) {
    QString text = (refused_ || selected_ ? QString() : box_->text()) + typed;
    if (text.size() > kLongest) {
        QApplication::beep();
        say(QString("Une date tapée tient en %1 caractères au plus.").arg(kLongest));
        return false;
    }
    for (QChar& c : text)
        if (isSpace(c)) c = u' ';
    refused_ = selected_ = false;
    showText(text);
    return true;
}

// What is pasted is typed: its white space, line ends with it, read as separators. A
// text that is no date is refused at once, in the box, with the reason.
void CalendarTyping::paste() {
    const QString pasted = QApplication::clipboard()->text().simplified();
    if (pasted.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (type(pasted) && !std::all_of(pasted.begin(), pasted.end(), isDateCharacter)) refuse(read(box_->text()).refusal);
}

void CalendarTyping::eraseLast() {
    QString kept = box_->text();
    if (selected_) kept.clear();  // the selection erased whole, as in any box
    kept.chop(1);
    refused_ = selected_ = false;
    if (kept.isEmpty()) drop();
    else showText(kept);
}

void CalendarTyping::selectAll() {
    selected_ = true;
    box_->selectAll();
}

void CalendarTyping::refuse(const QString& refusal) {
    refused_ = true;
    box_->selectAll();
    say(refusal);
    QApplication::beep();
}

void CalendarTyping::drop() {
    refused_ = selected_ = false;
    box_->clear();
    box_->hide();
    say({});
}

// With no refusal to say, the line says what the text reads as: the day it names, in
// words so that its month cannot be mistaken; why it names none once nothing typed
// after it can make it a day; else the forms it may take. With nothing typed, that a
// date may be typed.
void CalendarTyping::say(const QString& refusal) {
    refusal_->setText(refusal);
    if (!refusal.isEmpty()) reading_->clear();
    else if (box_->isHidden()) reading_->setText("Tapez une date ou cliquez sur un jour.");
    else if (const Reading reading = read(box_->text()); reading.date.isValid())
        reading_->setText("Date lue\u00A0: " +
                          QString::fromStdString(oledate::longDate(oledate::fromCivil(
                              {reading.date.year(), reading.date.month(), reading.date.day()}))) +
                          ".");
    else if (!typedDate::aDayItMayBecome(box_->text().toStdString(), pageShown(), calendar_->minimumDate().year(),
                                         calendar_->maximumDate().year()))
        reading_->setText(reading.refusal);
    else reading_->setText("Pas encore une date\u00A0: jour/\u2060mois/\u2060année.");
    for (QLabel* label : {reading_, refusal_}) {
        // An empty label would still take a line's height in the layout: it takes none.
        label->setMaximumHeight(label->text().isEmpty() ? 0 : QWIDGETSIZE_MAX);
        fit(label);
    }
}

// The height a line needs is taken at the narrowest the window may be made, not at its
// width now: narrowing the window then never asks it for more height. A window manager
// that keeps a window's height while the user drags its side narrower does not grow it
// for a minimum raised meanwhile, and the calendar's weeks would be squeezed under the
// refusal's new lines, and stay so. The window grows, if it must, only when the text
// changes, which no drag is holding.
void CalendarTyping::fit(QLabel* label) {
    if (!label->isVisible()) return;  // its width is not yet the dialog's: fitted when shown
    int needed = 0;
    if (!label->text().isEmpty()) {
        const QWidget* window = label->window();
        const int spare = std::max(0, window->width() - window->minimumSizeHint().width());
        needed = label->heightForWidth(std::max(1, label->width() - spare));
    }
    if (label->minimumHeight() != needed) label->setMinimumHeight(needed);
}

void CalendarTyping::showText(const QString& text) {
    box_->setText(text);
    box_->deselect();
    box_->show();
    say({});  // the refused text is being corrected
}

}  // namespace qv::ui
