// Text leaves the labels of boxes and of the save wait as written (no unseen joiner of
// their layout): copied, dragged or read by assistive technology; and the program
// never fetches a selection another program made.
#include "core/services/services.h"
#include "uiDriver.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmSaveWait.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace qv::ui {
namespace {

const QChar kUnseen[] = {QChar(0x2060), QChar(0x200B), QChar(0x00AD), QChar(0xFEFF)};

// Whether `text` holds a character that draws nothing.
bool holdsUnseen(const QString& text) {
    return std::any_of(std::begin(kUnseen), std::end(kUnseen), [&](QChar c) { return text.contains(c); });
}

// Selects the whole text of `label` with the mouse, from its start to past its end.
void selectAllByMouse(QLabel* label) {
    const QPoint end(label->width() - 1, label->height() - 1);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, 1));
    QTest::mouseMove(label, end);
    QTest::mouseRelease(label, Qt::LeftButton, {}, end);
}

// The text a drag of the selection of `label` carries, as the place it is dropped on
// reads it, with a mark for each of its formats that holds an unseen character.
QString draggedText(QLabel* label) {
    // On the first line of the selected text (the label's text starts at its top).
    const QPoint inside(label->width() / 4, label->contentsRect().top() + label->fontMetrics().height() / 2);
    const QPoint away = inside + QPoint(4 * QGuiApplication::styleHints()->startDragDistance(), 0);
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QTest::mouseMove(label, away);
    // The drag is over (no drop place here), its object not yet deleted.
    QString carried = "(no drag)";
    if (auto* drag = label->findChild<QDrag*>(); drag && drag->mimeData()) {
        const QMimeData* data = drag->mimeData();
        carried = data->text();
        for (const QString& format : data->formats())
            if (holdsUnseen(QString::fromUtf8(data->data(format)))) carried += " | " + format + " unseen";
    }
    QTest::mouseRelease(label, Qt::LeftButton, {}, away);
    return carried;
}

// What assistive technology reads of `label`: its name, its value and its text.
QStringList readAloud(QLabel* label) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    if (!accessible) return {"(no accessible interface)"};
    QStringList read{accessible->text(QAccessible::Name), accessible->text(QAccessible::Value)};
    if (QAccessibleTextInterface* text = accessible->textInterface()) read << text->text(0, text->characterCount());
    return read;
}

// A box showing a path of hyphenated names: the name and value assistive technology
// reads of its label, and the data a drag of its selection carries, are the text as
// written, with no unseen character.
TEST(LabelOutput, ABoxIsReadAndDraggedAsWritten) {
    // A drag on an X display follows the server's pointer, which the test does not move.
    if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "a drag needs the offscreen platform";
    QtMessages messages;
    const std::string text =
        "Supprimez ce fichier /srv/club-de-jeux/mes-fichiers-du-club/tirages.dbl.lock puis recommencez.";
    QStringList read;
    QString dragged;
    test::whenShown("msgBox", [&](QWidget* box) {
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        read = readAloud(label);
        selectAllByMouse(label);
        dragged = draggedText(label);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    messages.messageBox(text, "Quorvante", MsgButtons::Ok, MsgIcon::Information);
    ASSERT_GE(read.size(), 2);
    EXPECT_EQ(read[0].toStdString(), text);
    for (const QString& said : read) EXPECT_FALSE(holdsUnseen(said)) << said.toStdString();
    EXPECT_EQ(dragged.toStdString(), text);
}

// The save wait's paths can be selected with the mouse and copied: a path shown
// shortened is copied whole when all of it is selected, and a line of text as written;
// assistive technology reads each as written, a shortened path whole.
TEST(LabelOutput, TheSaveWaitsPathsAreCopiedAsWritten) {
    std::string deep = "/srv/club-de-jeux";
    for (int level = 1; level <= 30; ++level) deep += "/dossier-partage-niveau-" + std::to_string(level);
    const std::string path = deep + "/tirages.dbl";
    const std::string wait = "Une autre copie du programme, sur l'ordinateur « serveur-du-salon », enregistre le fichier";
    const std::unique_ptr<SaveWaitDisplay> display = QtSaveWaits().begin();
    display->showWindow({{wait}, {path, true}});
    QWidget* window = test::visibleWindow("frmSaveWait");
    ASSERT_NE(window, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::pair<const char*, std::string> labels[] = {{"lblWait", wait}, {"lblPath", path}};
    for (const auto& [name, written] : labels) {
        auto* label = window->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        clipboard->clear();
        selectAllByMouse(label);
        if (clipboard->supportsSelection())  // the X primary selection
            EXPECT_EQ(clipboard->text(QClipboard::Selection).toStdString(), written) << name;
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text().toStdString(), written) << name;
        const QStringList read = readAloud(label);
        ASSERT_GE(read.size(), 1) << name;
        EXPECT_EQ(read[0].toStdString(), written) << name;
        for (const QString& said : read) EXPECT_FALSE(holdsUnseen(said)) << name << ": " << said.toStdString();
    }
    EXPECT_NE(window->findChild<QLabel*>("lblPath")->text().toStdString(), path);  // shown shortened
}

// Data another program puts on the clipboard or the selection, whose owner answers a
// request after 5 seconds: asked for, it would stall the window that long.
class SlowOwnersData : public QMimeData {
public:
    std::atomic<int>* asked;
    explicit SlowOwnersData(std::atomic<int>* askedCount) : asked(askedCount) { setText("texte d'un autre programme"); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        ++*asked;
        QThread::sleep(5);
        return QMimeData::retrieveData(format, type);
    }
};

// The longest time in milliseconds between two ticks of a timer of 50 ms while the
// window's loop runs for `milliseconds`, `during` done as it starts.
qint64 longestTickGap(int milliseconds, const std::function<void()>& during) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticks.start(50);
    QTimer::singleShot(200, during);
    QTest::qWait(milliseconds);
    return std::max(longest, clock.elapsed() - last);
}

// Shows a box and closes it: its label watches what the user copies from it.
void showABox() {
    QtMessages messages;
    test::whenShown("msgBox", [&](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    messages.messageBox("Supprimez ce fichier /srv/club-de-jeux/tirages.dbl.lock", "Quorvante", MsgButtons::Ok,
                        MsgIcon::Information);
}

// After a box was shown, another program changes the clipboard (and the selection):
// its data is not fetched, and the window's event loop goes on, a timer's ticks keep
// coming.
TEST(LabelOutput, AnotherProgramsSelectionIsNeverFetched) {
    showABox();
    std::atomic<int> asked = 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const qint64 gap = longestTickGap(1500, [&] {
        clipboard->setMimeData(new SlowOwnersData(&asked), QClipboard::Clipboard);
        if (clipboard->supportsSelection()) clipboard->setMimeData(new SlowOwnersData(&asked), QClipboard::Selection);
    });
    EXPECT_EQ(asked, 0);
    EXPECT_LT(gap, 2000);
    clipboard->clear();
}

// The same on an X display, the selection and the clipboard taken by another program
// that answers each request after 5 seconds: the window's loop never waits for it.
TEST(LabelOutput, ASlowSelectionOwnerNeverStallsTheWindow) {
#ifndef QV_SLOW_SELECTION_OWNER
    GTEST_SKIP() << "no X client to own the selection";
#else
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    showABox();
    QProcess owner;
    const qint64 gap = longestTickGap(2500, [&] {
        owner.start(QV_SLOW_SELECTION_OWNER, {"5"});
        ASSERT_TRUE(owner.waitForReadyRead(5000));
        ASSERT_EQ(owner.readLine().trimmed(), "ready");
    });
    owner.kill();
    owner.waitForFinished();
    EXPECT_LT(gap, 2000);
#endif
}

}  // namespace
}  // namespace qv::ui
