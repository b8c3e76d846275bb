#include "ui/kit/TextRoom.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

// A text's width in whole pixels: laid out at fractional positions it takes the next
// pixel too (an item view elides a text wider than its room by a fraction).
int textWidth(const QFontMetricsF& metrics, const QString& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
}
int textWidth(const QFont& font, const QString& text) { return textWidth(QFontMetricsF(font), text); }

// What an item view keeps on each side of a cell's text: the focus frame's margin and
// one pixel.
int cellMargin(const QAbstractItemView* view) {
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

int labelWidthForText(const QLabel* label, const QString& text) {
    const QFontMetrics metrics(label->font());
    int width = textWidth(label->font(), text) + 2 * label->frameWidth() + 2 * label->margin();
    // A framed label without an indent of its own keeps half an "x" from the side it
    // is aligned to.
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0) indent = metrics.horizontalAdvance('x') / 2 - label->margin();
    if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight))) width += indent;
    return width;
}

int lineEditWidthForText(const QLineEdit* box, const QString& text) {
    constexpr int kTextMargin = 2;  // the box's own space on each side of its text
    const QMargins margins = box->textMargins();
    const QSize contents(textWidth(box->font(), text) + 2 * kTextMargin + margins.left() +
                             margins.right(),
                         box->height());
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.state |= QStyle::State_Sunken;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

QString ownText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

}  // namespace

int widthForText(const QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return labelWidthForText(label, text);
    if (auto* box = qobject_cast<const QLineEdit*>(widget)) return lineEditWidthForText(box, text);
    // A check box or option button: its indicator, the gap and its own caption.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->sizeHint().width() + textWidth(button->font(), text) - textWidth(button->font(), button->text());
    }
    return textWidth(widget->font(), text);
}

int widenForText(QWidget* widget, const QString& text) {
    const int growth = std::max(0, widthForText(widget, text) - widget->width());
    if (growth > 0) widget->resize(widget->width() + growth, widget->height());
    return growth;
}

void widenColumnOfTitles(std::initializer_list<QWidget*> titles) {
    int width = 0;
    for (QWidget* title : titles) width = std::max({width, title->width(), widthForText(title, ownText(title))});
    for (QWidget* title : titles) title->resize(width, title->height());
}

int columnWidthForText(const QAbstractItemView* view, const QString& text) {
    return textWidth(view->font(), text) + 2 * cellMargin(view);
}

int sectionWidthForText(const QHeaderView* header, const QString& text) {
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return textWidth(header->font(), text) + 2 * margin;
}

int columnWidthForTexts(const QTreeWidget* list, int column) {
    // The widest cell text decides: one font and one margin serve every row.
    const QFontMetricsF metrics(list->font());
    int widest = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        widest = std::max(widest, textWidth(metrics, list->topLevelItem(row)->text(column)));
    const int cells = list->topLevelItemCount() > 0 ? widest + 2 * cellMargin(list) : 0;
    return std::max(sectionWidthForText(list->header(), list->headerItem()->text(column)), cells);
}

int listChrome(const QFrame* list) {
    return 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int columnsWidth(const QTreeView* list) {
    int width = 0;
    for (int c = 0; c < list->header()->count(); ++c) width += list->columnWidth(c);
    return width;
}

}  // namespace qv::ui
