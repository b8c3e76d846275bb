#include "ui/kit/UpDown.h"

#include "core/platform/numtext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include <cmath>

namespace qv::ui {
namespace {

// The room around the arrows for the focus frame of an up-down that takes the focus.
constexpr int kFocusMargin = 2;

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto makeArrow = [this](Qt::ArrowType arrow) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    up_ = makeArrow(Qt::UpArrow);
    up_->setObjectName("up");
    down_ = makeArrow(Qt::DownArrow);
    down_->setObjectName("down");
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::resizeEvent(QResizeEvent*) { placeArrows(); }

// The arrows fill the up-down, within the margin its focus frame is drawn in.
void UpDown::placeArrows() {
    const QRect inside = contentsRect();
    const int half = inside.height() / 2;
    up_->setGeometry(inside.x(), inside.y(), inside.width(), half);
    down_->setGeometry(inside.x(), inside.y() + half, inside.width(), inside.height() - half);
}

void UpDown::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (!stepKey(*event)) QWidget::keyPressEvent(event);
}

bool UpDown::stepKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Up) stepUp();
    else if (key.key() == Qt::Key_Down) stepDown();
    else return false;
    return true;
}

// Without a text box, the up-down is the value's Tab stop, with room around its arrows
// for the frame that shows it has the focus.
void UpDown::takeTheFocus(bool take) {
    setFocusPolicy(take ? Qt::TabFocus : Qt::NoFocus);
    const int margin = take ? kFocusMargin : 0;
    setContentsMargins(margin, margin, margin, margin);
    placeArrows();
}

void UpDown::setValue(std::int32_t value) {
    if (value == value_) return;
    value_ = value;
    showInBuddy();
    emit Change();
}

void UpDown::setBuddy(QLineEdit* box) {
    if (box_) box_->removeEventFilter(this);
    box_ = box;
    label_ = nullptr;
    takeTheFocus(false);
    if (!box_) return;
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::returnPressed, this, &UpDown::commitBuddyText);
    showInBuddy();
}

void UpDown::setBuddy(QLabel* label) {
    if (box_) box_->removeEventFilter(this);
    box_ = nullptr;
    label_ = label;
    takeTheFocus(label_ != nullptr);
    showInBuddy();
}

void UpDown::showInBuddy() {
    const QString text = QString::number(value_);
    if (box_) box_->setText(text);
    if (label_) label_->setText(text);
}

UpDown::Clamped UpDown::clampText(const QString& text) const {
    // Compared as a double first, so "1e39" or "-99999" clamp instead of overflowing.
    const double read = numtext::roundHalfEven(numtext::leadingNumber(text.toStdString()));
    const double v = std::isnan(read) ? 0.0 : read;
    if (v > max_) return {max_, true};
    if (v < min_) return {min_, true};
    return {static_cast<std::int32_t>(v), false};
}

void UpDown::commitBuddyText() {
    if (!box_) return;
    // An empty range (a database without draws) has no value to take: the value the
    // program set stays, as the arrows leave it.
    const bool nothingToTake = min_ > max_ ||
                               (keepOnNonNumber_ && !numtext::leadingNumberIfAny(box_->text().toStdString()));
    if (!nothingToTake) {
        const std::int32_t taken = clampText(box_->text()).value;
        if (taken != value_) {
            setValue(taken);
            return;
        }
    }
    showInBuddy();  // the box shows the value taken, not what was typed ("2.5" reads 2)
}

void UpDown::stepUp() { step(reversed_ ? -static_cast<std::int64_t>(increment_) : increment_); }
void UpDown::stepDown() { step(reversed_ ? increment_ : -static_cast<std::int64_t>(increment_)); }

void UpDown::step(std::int64_t delta) {
    if (min_ > max_) return;
    // A typed value the box has not committed yet is where the arrows start from.
    if (box_ && box_->isModified()) {
        commitBuddyText();
        box_->setModified(false);
    }
    std::int64_t next = static_cast<std::int64_t>(value_) + delta;
    if (next > max_) next = wrap_ && value_ >= max_ ? min_ : max_;
    if (next < min_) next = wrap_ && value_ <= min_ ? max_ : min_;
    setValue(static_cast<std::int32_t>(next));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        if (event->type() == QEvent::FocusOut) {
            commitBuddyText();
            box_->setModified(false);
        } else if (event->type() == QEvent::KeyPress && stepKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv::ui
