#pragma once
// Drives a window that a modal call is about to show: once a visible top-level
// widget of the given object name exists, the action runs on it (inside the
// dialog's own event loop).
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <functional>

namespace qv::test {

inline QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// `ready` may hold the action back until the window reached a given state.
inline void whenShown(const QString& name, std::function<void(QWidget*)> action,
                      std::function<bool(QWidget*)> ready = nullptr, int triesLeft = 2000) {
    QTimer::singleShot(1, [=] {
        QWidget* w = visibleWindow(name);
        if (w && (!ready || ready(w))) action(w);
        else if (triesLeft > 0) whenShown(name, action, ready, triesLeft - 1);
    });
}

// What a label shows, as it reads: its text as written when it is plain text, or what
// its markup renders, line breaks as "\n", a no-break space as a space, the unseen word
// joiner (which only keeps a path or a name whole) left out.
inline QString shownText(const QLabel* label) {
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QString shown = label->text();
    if (markup) {
        QTextDocument document;
        document.setHtml(label->text());
        shown = document.toPlainText();
    }
    return shown.replace("\r\n", "\n").replace(QChar(0x00A0), ' ').remove(QChar(0x2060));
}

// Clicks toolbar button `position` (1-based) as the user does.
inline void clickTool(QToolBar* toolbar, int position) {
    QTest::mouseClick(toolbar->widgetForAction(toolbar->actions().at(position - 1)), Qt::LeftButton);
}

}  // namespace qv::test
