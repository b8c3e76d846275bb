/*
 * Builds the start-up splash: a frameless, always-on-top yellow frame of six centred, word-wrapped
 * labels, held to a scaled width and centred on the primary screen. SplashSetAside hides each
 * splash that is visible when it is made and shows those same windows again when it is destroyed.
 * Its QPointer list lets a splash deleted in between be skipped rather than shown.
 */
#include "ui/windows/frmSplash.h"

#include "picture/PictureSurface.h"
#include "ui/shell/displayScale.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace qv::ui {
namespace {

// A pointSize of 0 keeps the label's own font size; a positive one asks designFace for that size.
// Bold is set in both cases.
QLabel* addLabel(QVBoxLayout* layout, const char* name, const std::string& text, int pointSize, bool bold) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = pointSize > 0 ? designFace(label->font(), pointSize) : label->font();
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

}  // namespace

frmSplash::frmSplash(const SplashTexts& texts, QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setStyleSheet("qv--ui--frmSplash { background: #ffffc0; }");
    auto* layout = new QVBoxLayout(this);
    const int margin = picture::scaledPixels(24);
    layout->setContentsMargins(margin, margin, margin, margin);
    addLabel(layout, "lblProductName", texts.productName, 24, true);
    addLabel(layout, "lblVersion", texts.version, 0, true);
    addLabel(layout, "lblPlatform", texts.platform, 0, false);
    addLabel(layout, "lblCompany", texts.company, 0, false);
    addLabel(layout, "lblCopyright", texts.copyright, 0, false);
    addLabel(layout, "lblWarning", texts.warning, 8, false);
    // The width is fixed before adjustSize so the wrapping labels take their height at that width.
    setFixedWidth(picture::scaledPixels(480));
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Only splashes visible now are recorded, so the destructor never shows one that was already
// hidden.
SplashSetAside::SplashSetAside() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmSplash*>(w) && w->isVisible()) {
            w->hide();
            hidden_.emplace_back(w);
        }
}

// A QPointer turns null when its widget is deleted, so a splash destroyed meanwhile is skipped.
SplashSetAside::~SplashSetAside() {
    for (const auto& w : hidden_)
        if (w) w->show();
}

}  // namespace qv::ui
