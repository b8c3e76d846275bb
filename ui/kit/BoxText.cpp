#include "ui/kit/BoxText.h"

#include "core/screenText.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QMouseEvent>

#include <algorithm>

namespace qv::ui::kit {
namespace {

// The property of a label that holds the text it stands for, when it shows it shortened.
constexpr char kWholeText[] = "qvWholeText";

// What a copy of a label's selection puts on the clipboard: its lines apart, its no-break
// spaces as spaces.
QString asCopied(QString selected) {
    return selected.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n').replace(QChar::Nbsp, ' ');
}

// `shown` (a label's text or a part of it) as written: without the joiners of its layout.
QString written(const QString& shown) { return QString::fromStdString(writtenText(asCopied(shown).toStdString())); }

// What leaves `label` of its selection: the text it stands for when all of it is
// selected, else the selected part as written.
QString selectionAsWritten(const QLabel* label) {
    const QString whole = label->property(kWholeText).toString();
    if (!whole.isEmpty() && label->selectedText() == label->text()) return whole;
    return written(label->selectedText());
}

// Puts the text as written where a laid-out label puts its selection: on the clipboard
// (Ctrl+C), on the X primary selection (the mouse's selection, Ctrl+A) and in the data
// of a drag. A label's text control puts the text as shown on the clipboard while it
// handles a key or a click: each such event is handled under watch, and the change
// made meanwhile is replaced. A drag of the selection is the label's own, carrying the
// text as written. A change the program did not make is never read: another program's
// selection is fetched only when the user pastes it.
class LabelOutput : public QObject {
public:
    explicit LabelOutput(QObject* parent) : QObject(parent) {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &LabelOutput::replaceCopy);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);  // none while it is destroyed
        if (!label || handling_) return false;
        if (event->type() == QEvent::MouseMove) return dragged(label, static_cast<QMouseEvent*>(event));
        if (!mayPutSelection(event->type())) return false;
        const QString selected = label->selectedText();
        const int selectionStart = label->selectionStart();
        // The event handled here, as the label alone would; the label's parents get it
        // after, as ever, when the label leaves it.
        handling_ = label;
        static_cast<QObject*>(label)->event(event);
        handling_ = nullptr;
        // A press on the selection keeps it, for a drag; any other press moves the
        // cursor there.
        pressedOnSelection_ = {};
        if (event->type() == QEvent::MouseButtonPress && !selected.isEmpty() && label->selectedText() == selected &&
            label->selectionStart() == selectionStart && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressedOnSelection_ = {label, static_cast<QMouseEvent*>(event)->position().toPoint()};
        return true;
    }

private:
    static bool mayPutSelection(QEvent::Type type) {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        default: return false;
        }
    }

    // The label's own copy, made while it handles an event: replaced by the text as
    // written. Where the system tells who holds the selection, only our own is touched.
    void replaceCopy(QClipboard::Mode mode) {
        if (!handling_ || replacing_ || !handling_->hasSelectedText()) return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        const bool ours = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
        if (clipboard->supportsSelection() && !ours) return;
        const QString text = selectionAsWritten(handling_);
        if (text == asCopied(handling_->selectedText())) return;
        replacing_ = true;
        clipboard->setText(text, mode);
        replacing_ = false;
    }

    // A move of the mouse pressed on the selection, past the distance that starts a
    // drag: the selection dragged as written, a copy (a label's text is not moved).
    bool dragged(QLabel* label, const QMouseEvent* move) {
        if (pressedOnSelection_.label != label || !(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - pressedOnSelection_.at).manhattanLength() <=
                QApplication::startDragDistance())
            return false;
        pressedOnSelection_ = {};
        auto* data = new QMimeData;
        data->setText(selectionAsWritten(label));
        auto* drag = new QDrag(label);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return true;
    }

    struct Press {
        QPointer<QLabel> label;
        QPoint at;
    };

    QPointer<QLabel> handling_;
    bool replacing_ = false;
    Press pressedOnSelection_;
};

}  // namespace

TextWidth widthIn(const QFontMetrics& metrics) {
    return [metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

QString boxText(const std::string& text, const QFont& font, int lineWidth) {
    const TextWidth width = widthIn(QFontMetrics(font));
    return QString::fromStdString(screenText(text, [&](std::string_view word) { return width(word) <= lineWidth; }));
}

int boxLineWidth(const QWidget* box) {
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    // A message box grows up to the screen's width on a small screen, else up to 480
    // pixels less than it and no more than 1000; past that it would break its text
    // anywhere, inside a name.
    const int boxWidth = available <= 1024 ? available : std::min(available - 480, 1000);
    const QStyle* style = box->style();
    const int icon = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box) +
                        style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, box) +
                        2 * style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, box);
    return boxWidth - icon - margins - 4 * QFontMetrics(box->font()).averageCharWidth();
}

void copiesAsWritten(QLabel* label, const QString& whole) {
    label->setProperty(kWholeText, whole);
    // Read by assistive technology as written.
    label->setAccessibleName(whole.isEmpty() ? written(label->text()) : whole);
    // One watcher for the program, made with the first such label.
    static QPointer<LabelOutput> output;
    if (!output) output = new LabelOutput(qApp);
    label->installEventFilter(output);
}

}  // namespace qv::ui::kit
