#include "ui/kit/BoxText.h"

#include "core/screenText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace qv::ui::kit {
namespace {

// The labels showing a laid-out text, while they live.
std::vector<QPointer<QLabel>>& laidOutLabels() {
    static std::vector<QPointer<QLabel>> labels;
    return labels;
}

// What a copy of a label's selection puts on the clipboard: its lines apart, its no-break
// spaces as spaces.
QString asCopied(QString selected) {
    return selected.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n').replace(QChar::Nbsp, ' ');
}

// Puts the text as written in place of the selection of a laid-out label copied to the
// clipboard or to the X primary selection (by Ctrl+C, by the mouse or by the menu).
void copyAsWritten(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString copied = clipboard->text(mode);
    auto& labels = laidOutLabels();
    labels.erase(std::remove(labels.begin(), labels.end(), nullptr), labels.end());
    const bool fromALabel = std::any_of(labels.begin(), labels.end(), [&](const QPointer<QLabel>& label) {
        return label->hasSelectedText() && asCopied(label->selectedText()) == copied;
    });
    if (!fromALabel) return;
    const QString written = QString::fromStdString(writtenText(copied.toStdString()));
    // Set again only when it changes: setting it tells of a change once more.
    if (written != copied) clipboard->setText(written, mode);
}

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

void copiesAsWritten(QLabel* label) {
    laidOutLabels().emplace_back(label);
    // One watcher for the program, made with the first such label.
    static QPointer<QObject> watcher;
    if (watcher) return;
    watcher = new QObject(qApp);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, watcher, &copyAsWritten);
}

}  // namespace qv::ui::kit
