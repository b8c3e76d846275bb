#pragma once
// An up-down: two stacked arrow buttons that step a 32-bit value between a minimum
// and a maximum, with an optional buddy (a text box or a label) whose text follows
// the value.
//
// It behaves as the program's windows expect of an up-down rather than as a Qt spin
// box does:
// - the minimum may stand above the maximum (an empty draw database gives 1 to 0),
//   and the value set by the program is held as it is, even outside the range; the
//   arrows then do nothing until the range is a real one again;
// - setting a different value emits Change() before setValue returns, whoever set it;
// - a buddy text box may hold any text while the user types; commitBuddyText() reads
//   it as a whole number (leading number, halves to even), clamps it to the range,
//   makes it the value and rewrites the box with it, so the box always shows the value
//   in use ("2.5" becomes "2", "abc" the value read from it). With an empty range the
//   commit keeps the value and shows it again. It runs when the box loses the focus,
//   on Enter, and wherever a command must see a typed value although the click that
//   started it took no focus (a toolbar button);
// - the keyboard reaches it in one Tab stop, whose Up and Down keys work the arrows:
//   the buddy text box when it has one, else the up-down itself. The arrows are never
//   Tab stops of their own, so that Space, which presses the button that has the
//   focus, never steps the value of a user tabbing past it to the next control.
#include <QWidget>

#include <cstdint>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv::ui {

class UpDown final : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    std::int32_t Value() const { return value_; }
    // The bounds never move the value; the arrows keep to them.
    void setMin(std::int32_t min) { min_ = min; }
    void setMax(std::int32_t max) { max_ = max; }
    void setRange(std::int32_t min, std::int32_t max) { min_ = min; max_ = max; }
    // Emits Change() when the value differs; the buddy shows the new value.
    void setValue(std::int32_t value);

    // Past a bound the arrows go round to the other bound instead of stopping.
    void setWrap(bool wrap) { wrap_ = wrap; }
    bool wrap() const { return wrap_; }
    // The up arrow (and the buddy's Up key) lowers the value and the down arrow
    // raises it: a spin button over a list shown oldest first, whose up arrow goes
    // back to the earlier entry.
    void setReversed(bool reversed) { reversed_ = reversed; }
    bool reversed() const { return reversed_; }
    void setIncrement(std::int32_t step) { increment_ = step > 0 ? step : 1; }
    // A buddy text that does not begin with a number (an emptied box, letters) is
    // then not read as 0: the box shows the value again and the value stays.
    void setKeepValueOnNonNumber(bool keep) { keepOnNonNumber_ = keep; }

    // A text box buddy: it shows the value, its typed text is committed on focus
    // loss and Enter, and its Up and Down keys work the arrows.
    void setBuddy(QLineEdit* box);
    // A label buddy: it only shows the value, and the up-down takes the focus for it.
    void setBuddy(QLabel* label);
    QLineEdit* buddyBox() const { return box_; }

    // Reads the buddy text box as described above; nothing without a text box.
    // Change() comes after the box shows the new value.
    void commitBuddyText();
    // The clamp rule on its own: the whole number a text reads as, held to
    // [Min, Max] (Max first when the range is empty), and whether it was outside.
    struct Clamped {
        std::int32_t value;
        bool clamped;
    };
    Clamped clampText(const QString& text) const;

    // The arrows, as a click on them does (for keys and tests).
    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(std::int64_t delta);
    // Up steps up, Down steps down: true. Any other key: false.
    bool stepKey(const QKeyEvent& key);
    void takeTheFocus(bool take);
    void placeArrows();
    void showInBuddy();

    std::int32_t min_ = 0;
    std::int32_t max_ = 10;
    std::int32_t value_ = 0;
    std::int32_t increment_ = 1;
    bool wrap_ = false;
    bool reversed_ = false;
    bool keepOnNonNumber_ = false;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QLineEdit* box_ = nullptr;
    QLabel* label_ = nullptr;
};

}  // namespace qv::ui
