#pragma once
// Drives a window that a modal call is about to show: once a visible top-level
// widget of the given object name exists, the action runs on it (inside the
// dialog's own event loop).
#include <QApplication>
#include <QClipboard>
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
// its markup renders, line breaks as "\n", a no-break space as a space. A label the
// user can select in reads as what the user copies from it: selected whole (Ctrl+A)
// and copied (Ctrl+C).
inline QString shownText(const QLabel* label) {
    QString shown;
    if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
        auto* selectable = const_cast<QLabel*>(label);
        QWidget* focused = QApplication::focusWidget();
        selectable->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(selectable, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(selectable, Qt::Key_C, Qt::ControlModifier);
        shown = QGuiApplication::clipboard()->text();
        if (focused) focused->setFocus(Qt::OtherFocusReason);
    } else if (label->textFormat() == Qt::RichText ||
               (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument document;
        document.setHtml(label->text());
        shown = document.toPlainText();
    } else {
        shown = label->text();
    }
    return shown.replace("\r\n", "\n").replace(QChar(0x00A0), ' ');
}

// Clicks toolbar button `position` (1-based) as the user does.
inline void clickTool(QToolBar* toolbar, int position) {
    QTest::mouseClick(toolbar->widgetForAction(toolbar->actions().at(position - 1)), Qt::LeftButton);
}

}  // namespace qv::test
