#include "support/TextFit.h"

#include "controlhost/DisplayScale.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace qv::test {
namespace {

// The style options a widget paints with are built by protected members; these
// give the check the same options the widget's own paint event uses.
struct PushButtonAccess : QPushButton {
    using QPushButton::initStyleOption;
};
struct CheckBoxAccess : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct LineEditAccess : QLineEdit {
    using QLineEdit::initStyleOption;
};
struct ComboBoxAccess : QComboBox {
    using QComboBox::initStyleOption;
};
struct GroupBoxAccess : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct ItemViewAccess : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
struct DelegateAccess : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// A caption as drawn: "&" marks the mnemonic and is not shown, "&&" shows one "&".
QString shownCaption(QString text) {
    text.replace("&&", QString(QChar(0xE000)));
    text.remove('&');
    text.replace(QChar(0xE000), '&');
    return text;
}

// The width of the widest line of a text, in whole pixels: laid out at fractional
// positions, a text takes the next pixel too (an item view elides at that width).
int widestLine(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return static_cast<int>(std::ceil(widest));
}

QString pathOf(const QWidget* widget, const QWidget* window) {
    QStringList names;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
    names.prepend(window->objectName());
    return names.join('/');
}

class Walk {
public:
    explicit Walk(QWidget* window) : window_(window) {}

    QStringList run() {
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window_) || w->width() <= 0 || w->height() <= 0) continue;
            checkOverlaps(w);
            if (!insideAncestors(w)) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) checkLabel(label);
            else if (auto* button = qobject_cast<QPushButton*>(w)) checkPushButton(button);
            else if (auto* box = qobject_cast<QCheckBox*>(w)) checkCheckBox(box);
            else if (auto* option = qobject_cast<QRadioButton*>(w)) checkRadioButton(option);
            else if (auto* tool = qobject_cast<QToolButton*>(w)) checkToolButton(tool);
            else if (auto* tabs = qobject_cast<QTabBar*>(w)) checkTabBar(tabs);
            else if (auto* header = qobject_cast<QHeaderView*>(w)) checkHeader(header);
            else if (auto* view = qobject_cast<QAbstractItemView*>(w)) checkItemView(view);
            else if (auto* edit = qobject_cast<QLineEdit*>(w)) checkLineEdit(edit);
            else if (auto* combo = qobject_cast<QComboBox*>(w)) checkComboBox(combo);
            else if (auto* group = qobject_cast<QGroupBox*>(w)) checkGroupBox(group);
        }
        return faults_;
    }

private:
    void fault(const QWidget* w, const QString& text, const QString& what) {
        faults_ << QString("%1: \"%2\" %3").arg(pathOf(w, window_), text, what);
    }
    void checkWidth(const QWidget* w, const QString& text, int needs, int has) {
        if (needs > has) fault(w, text, QString("needs %1 px, has %2 px").arg(needs).arg(has));
    }
    void heightFault(const QWidget* w, const QString& text, int needs, int has) {
        fault(w, text, QString("needs %1 px high, has %2 px").arg(needs).arg(has));
    }
    // The ink of a one-line text centred in `room` stays within `room` vertically.
    void checkHeight(const QWidget* w, const QFontMetrics& metrics, const QString& text, const QRect& room) {
        if (text.contains('\n') || text.isEmpty()) return;
        const int lineTop = room.top() + (room.height() - metrics.height()) / 2;
        const QRect ink = metrics.boundingRect(text).translated(0, lineTop + metrics.ascent());
        if (ink.top() < room.top() || ink.bottom() > room.bottom())
            heightFault(w, text, ink.height(), room.height());
    }

    // A widget the program names itself (Qt names its own parts "qt_...").
    static bool named(const QWidget* w) {
        return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
    }

    // What a widget draws, in its parent's coordinates: the ink of a bare label's
    // text, the mark and caption of an option or check box, else the whole widget.
    QRect drawnArea(QWidget* w) const {
        if (auto* label = qobject_cast<QLabel*>(w); label && bareLabel(label))
            return drawnText(label).translated(w->pos()).intersected(w->geometry());
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
            QStyleOptionButton option;
            option.initFrom(button);
            const bool check = qobject_cast<QCheckBox*>(w);
            QRect drawn = w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                                                     &option, w);
            const QString text = shownCaption(button->text());
            if (!text.isEmpty()) {
                // The caption's ink, centred in the contents as checkHeight places it.
                const QRect contents = w->style()->subElementRect(
                    check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
                const QFontMetrics metrics(w->font());
                const int lineTop = contents.top() + (contents.height() - metrics.height()) / 2;
                const QRect ink = metrics.boundingRect(text).translated(0, lineTop + metrics.ascent());
                drawn |= QRect(contents.left(), ink.top(), widestLine(w->font(), text) + iconRoom(button), ink.height());
            }
            return drawn.translated(w->pos()).intersected(w->geometry());
        }
        return w->geometry();
    }
    static bool bareLabel(const QLabel* label) {
        return label->frameShape() == QFrame::NoFrame && !label->autoFillBackground();
    }

    // Two named siblings may not draw partly over each other; one wholly within the
    // other is a background that holds it, and a shared edge of a design pixel (as
    // wide as the display scale makes it, rounded up to whole pixels) is a border
    // drawn once. Each pair is reported once.
    void checkOverlaps(QWidget* w) {
        QWidget* parent = w->parentWidget();
        if (!parent || !named(w)) return;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* other = qobject_cast<QWidget*>(siblings[i]);
            if (!other || other->isWindow() || !named(other) || !other->isVisibleTo(window_)) continue;
            if (w->geometry().contains(other->geometry()) || other->geometry().contains(w->geometry())) continue;
            const QRect common = drawnArea(w).intersected(drawnArea(other));
            const int edge = static_cast<int>(std::ceil(host::displayScale()));
            if (common.width() > edge && common.height() > edge)
                fault(w, textOf(w), QString("lies over %1 (%2 x %3 px)").arg(pathOf(other, window_)).arg(common.width()).arg(common.height()));
        }
    }

    // A widget that shows text must lie within each of its ancestors; the one reported
    // is the widget itself, its texts are not checked further.
    bool insideAncestors(QWidget* w) {
        if (!showsText(w)) return true;
        for (QWidget* child = w; child != window_; child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            if (!parent || qobject_cast<QAbstractScrollArea*>(parent->parentWidget())) break;
            const QRect inParent = QRect(w->mapTo(parent, QPoint(0, 0)), w->size());
            // A picture as wide as its parent and at least as tall rolls through it.
            if (child == w && w->width() == parent->width() && w->height() >= parent->height() && !showsOwnText(w))
                break;
            if (!parent->rect().contains(inParent)) {
                fault(w, textOf(w), QString("lies outside %1 (%2,%3 %4 x %5 px in %6 x %7 px)")
                                        .arg(pathOf(parent, window_))
                                        .arg(inParent.x()).arg(inParent.y()).arg(inParent.width()).arg(inParent.height())
                                        .arg(parent->width()).arg(parent->height()));
                return false;
            }
        }
        return true;
    }
    // Texts, the arrows of an up-down (a spin box or the windows' own up-down), tab
    // strips, and every widget the program names.
    static bool showsText(const QWidget* w) {
        return !textOf(w).isEmpty() || qobject_cast<const QAbstractSpinBox*>(w) || w->inherits("qv::ui::UpDown") ||
               qobject_cast<const QTabBar*>(w) || named(w);
    }
    static bool showsOwnText(const QWidget* w) { return !textOf(w).isEmpty(); }
    static QString textOf(const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) return shownCaption(button->text());
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->displayText();
        if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
        if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
        return {};
    }

    void checkLabel(QLabel* label) {
        const QString text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull()) return;
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
        const QFontMetrics metrics(label->font());
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0) indent = metrics.horizontalAdvance('x') / 2 - label->margin();
        if (indent > 0) {
            if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight) room.setRight(room.right() - indent);
            if (align & Qt::AlignTop) room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
        }
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            if (label->wordWrap()) document.setTextWidth(room.width());
            const QSize needs = document.size().toSize();
            checkWidth(label, document.toPlainText(), needs.width(), room.width());
            if (needs.height() > room.height())
                heightFault(label, document.toPlainText(), needs.height(), room.height());
            return;
        }
        if (label->wordWrap()) {
            const QRect needs = metrics.boundingRect(room, int(align) | Qt::TextWordWrap, text);
            checkWidth(label, text, needs.width(), room.width());
            if (needs.height() > room.height()) heightFault(label, text, needs.height(), room.height());
            checkUncovered(label, text, drawnText(label));
            return;
        }
        const QString shown = label->buddy() ? shownCaption(text) : text;
        checkWidth(label, shown, widestLine(label->font(), shown), room.width());
        checkHeight(label, metrics, shown, label->rect());
        checkUncovered(label, shown, drawnText(label));
    }

    // The ink of a label's text, in its own coordinates: its lines placed as the label
    // aligns them, less the bearings of their first and last glyphs.
    static QRect drawnText(const QLabel* label) {
        const QFontMetrics metrics(label->font());
        const QString& text = label->text();
        if (label->wordWrap())
            return metrics.boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, text);
        const QSize needs(widestLine(label->font(), text), metrics.height() * int(text.count('\n') + 1));
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        const QRect placed = QStyle::alignedRect(label->layoutDirection(), align, needs, label->contentsRect());
        if (text.contains('\n') || text.isEmpty()) return placed;
        const QRect ink = metrics.boundingRect(text);
        return QRect(placed.left() + ink.left(), placed.top(), ink.width(), placed.height());
    }

    // No sibling may lie over or under the text a widget draws, but for one that
    // holds the whole widget as a background.
    void checkUncovered(QWidget* w, const QString& text, const QRect& drawn) {
        QWidget* parent = w->parentWidget();
        if (!parent) return;
        const QRect inParent = drawn.translated(w->pos()).intersected(w->geometry());
        for (QObject* object : parent->children()) {
            auto* other = qobject_cast<QWidget*>(object);
            if (!other || other == w || other->isWindow() || !other->isVisibleTo(window_)) continue;
            auto* otherLabel = qobject_cast<QLabel*>(other);
            // A label with no frame and no background shows only its text.
            const bool bare = otherLabel && bareLabel(otherLabel);
            const QRect covering = bare ? drawnText(otherLabel).translated(other->pos()) : other->geometry();
            if (covering.intersects(inParent) && !other->geometry().contains(w->geometry()))
                fault(w, text, QString("meets %1").arg(pathOf(other, window_)));
        }
    }

    // A caption (and icon) in the contents rectangle a style gives a button.
    void checkButtonText(QAbstractButton* button, const QRect& contents, int iconRoom) {
        const QString text = shownCaption(button->text());
        if (text.isEmpty()) return;
        const QFontMetrics metrics(button->font());
        checkWidth(button, text, widestLine(button->font(), text) + iconRoom, contents.width());
        checkHeight(button, metrics, text, button->rect());
    }
    int iconRoom(const QAbstractButton* button) const {
        return button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    }
    void checkPushButton(QPushButton* button) {
        QStyleOptionButton option;
        (button->*&PushButtonAccess::initStyleOption)(&option);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int menuRoom = button->menu() ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator) : 0;
        checkButtonText(button, contents, iconRoom(button) + menuRoom);
    }
    void checkCheckBox(QCheckBox* box) {
        QStyleOptionButton option;
        (box->*&CheckBoxAccess::initStyleOption)(&option);
        checkButtonText(box, box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box), iconRoom(box));
    }
    void checkRadioButton(QRadioButton* button) {
        QStyleOptionButton option;
        (button->*&RadioButtonAccess::initStyleOption)(&option);
        checkButtonText(button, button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button),
                        iconRoom(button));
    }
    void checkToolButton(QToolButton* tool) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        if (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()) return;
        // Its size hint is the icon and the caption with their margins; a toolbar may
        // trim a pixel of the margin below, which cuts no text.
        const QString text = shownCaption(tool->text());
        checkWidth(tool, text, tool->sizeHint().width(), tool->width());
        const QFontMetrics metrics(tool->font());
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
            const int iconBottom = (tool->height() - tool->sizeHint().height()) / 2 + tool->iconSize().height() + 3;
            checkHeight(tool, metrics, text, QRect(0, iconBottom, tool->width(), tool->height() - iconBottom));
        } else {
            checkHeight(tool, metrics, text, tool->rect());
        }
    }

    void checkTabBar(QTabBar* bar) {
        // A strip whose tabs do not all fit shows scroll arrows: some tab is out of reach.
        for (auto* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (arrow->isVisibleTo(window_)) {
                fault(bar, shownCaption(bar->tabText(bar->count() - 1)), "tabs do not all fit their strip");
                break;
            }
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            const QString text = shownCaption(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            if (tab.left() < 0 || tab.right() > bar->width() - 1) {
                fault(bar, text, "tab lies outside its bar");
                continue;
            }
            const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
            checkWidth(bar, text, widestLine(bar->font(), text) + icon + space, tab.width());
        }
    }

    void checkHeader(QHeaderView* header) {
        if (header->orientation() != Qt::Horizontal || !header->model()) return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int viewportWidth = header->viewport()->width();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            const int left = header->sectionViewportPosition(section);
            if (left < 0 || left + header->sectionSize(section) > viewportWidth) {
                fault(header, text, QString("column %1 lies outside the list's view").arg(section));
                continue;
            }
            if (text.isEmpty()) continue;
            const QVariant fontData = header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : header->font();
            int room = header->sectionSize(section) - 2 * margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                room -= header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
            checkWidth(header, text, widestLine(font, text), room);
        }
    }

    void checkItemView(QAbstractItemView* view) {
        QAbstractItemModel* model = view->model();
        if (!model) return;
        const QModelIndex root = view->rootIndex();
        const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
        for (int column = 0; column < model->columnCount(root); ++column) {
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, column, root);
                const QRect cell = view->visualRect(index);
                if (cell.width() <= 0) break;  // a hidden column
                QStyleOptionViewItem option;
                (view->*&ItemViewAccess::initViewItemOption)(&option);
                option.rect = cell;
                if (delegate) (delegate->*&DelegateAccess::initStyleOption)(&option, index);
                else option.text = index.data().toString();
                if (option.text.isEmpty()) continue;
                const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
                const int needs = widestLine(option.font, option.text);
                int has = textRect.width() - 2 * textMargin;
                // A cell reaching past the view's right edge shows only what is inside.
                has = std::min(has, view->viewport()->width() - textRect.left() - textMargin);
                if (needs > has) {
                    fault(view, option.text,
                          QString("(row %1, column %2) needs %3 px, has %4 px").arg(row).arg(column).arg(needs).arg(has));
                    break;  // one report a column
                }
            }
        }
    }

    void checkLineEdit(QLineEdit* edit) {
        // A box whose text is drawn transparent (an up-down showing only its arrows,
        // its value in a label beside it) shows no text.
        if (edit->palette().color(QPalette::Text).alpha() == 0) return;
        QStyleOptionFrame option;
        (edit->*&LineEditAccess::initStyleOption)(&option);
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        const int room = contents.width() - 2 * 2;  // the line edit's own horizontal margin
        QStringList texts{edit->displayText()};
        // The box of an up-down shows any value of its range.
        if (auto* spin = qobject_cast<QSpinBox*>(edit->parentWidget()))
            for (int value : {spin->minimum(), spin->maximum()})
                texts << spin->prefix() + QString::number(value) + spin->suffix();
        for (const QString& text : texts) {
            if (text.isEmpty()) continue;
            QWidget* owner = qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ? edit->parentWidget() : edit;
            checkWidth(owner, text, widestLine(edit->font(), text), room);
        }
    }

    // The box shows the chosen entry, so each entry must fit it.
    void checkComboBox(QComboBox* combo) {
        if (combo->isEditable()) return;  // its line edit is checked on its own
        QStyleOptionComboBox option;
        (combo->*&ComboBoxAccess::initStyleOption)(&option);
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
            checkWidth(combo, text, widestLine(combo->font(), text) + icon, field.width());
        }
    }

    void checkGroupBox(QGroupBox* group) {
        if (group->title().isEmpty()) return;
        QStyleOptionGroupBox option;
        (group->*&GroupBoxAccess::initStyleOption)(&option);
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QString text = shownCaption(group->title());
        checkWidth(group, text, widestLine(group->font(), text), group->width() - label.left());
    }

    QWidget* window_;
    QStringList faults_;
};

}  // namespace

QStringList clippedTexts(QWidget* window) { return Walk(window).run(); }

namespace {

// The word a line ends with: the text after its last breaking space (a no-break one
// is part of the word).
QString lastWord(QString line) {
    while (line.endsWith(' ') || line.endsWith('\t')) line.chop(1);
    return line.mid(std::max(line.lastIndexOf(' '), line.lastIndexOf('\t')) + 1);
}

// Whether ending a line with `line` breaks what French setting keeps whole.
bool forbiddenEnd(const QString& line) {
    const QString word = lastWord(line);
    if (word.endsWith(QChar(0x00AB))) return true;  // «
    // A path broken after its leading "/" (after opening signs at most).
    static const QRegularExpression leadingSlash("^[(\"'\\x{00AB}\\x{00A0}]*/$");
    if (leadingSlash.match(word).hasMatch()) return true;
    // A path or a name within « » broken at a hyphen.
    static const QRegularExpression pathOrName("^[(\"'\\x{00A0}]*(/|\\x{00AB})");
    return word.endsWith('-') && pathOrName.match(word).hasMatch();
}

// Whether a line ending `line`, the text going on with `next`, breaks a path that a line
// could hold whole (it goes whole to the next line rather than be read as two paths).
bool pathBrokenThoughItFits(const QString& line, const QString& next, const QFontMetrics& metrics, int width) {
    if (line.endsWith(' ') || line.endsWith('\t')) return false;  // broken between words
    static const QRegularExpression path("^[(\"'\\x{00AB}\\x{00A0}]*/");
    const QString start = lastWord(line);
    if (!path.match(start).hasMatch()) return false;
    const QString whole = start + next.left(next.indexOf(' ') < 0 ? next.size() : next.indexOf(' '));
    return metrics.horizontalAdvance(whole) <= width;
}

}  // namespace

QStringList forbiddenLineBreaks(const QLabel* label) {
    QStringList found;
    const int character = QFontMetrics(label->font()).averageCharWidth();
    for (int width = character * 12; width <= character * 100 && found.size() < 8; width += 2) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(wrap);
        document.setPlainText(label->text());
        document.setTextWidth(width);
        document.size();  // lays the text out
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i), next = layout->lineAt(i + 1);
                const QString end = block.text().mid(line.textStart(), line.textLength());
                const QString start = block.text().mid(next.textStart(), next.textLength());
                static const QRegularExpression forbiddenStart("^[:;?!\\x{00BB}]");
                if (forbiddenEnd(end) || forbiddenStart.match(start).hasMatch() ||
                    pathBrokenThoughItFits(end, block.text().mid(next.textStart()), QFontMetrics(label->font()), width))
                    found << QString("%1 px: ...%2|%3...").arg(width).arg(end.right(30), start.left(30));
            }
        }
    }
    return found;
}

}  // namespace qv::test
