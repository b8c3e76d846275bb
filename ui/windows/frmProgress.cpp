#include "ui/windows/frmProgress.h"

#include "picture/PictureSurface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qv::ui {
namespace {

// Bars work on whole steps of a range scaled to at most 10,000 steps, so any
// 4-byte float range (equal limits, values outside) is shown without error.
constexpr int kSteps = 10000;

}  // namespace

QWidget* findMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmMain") return w;
    return nullptr;
}

// The dialog is a window of its own, not a child of the main window: disabling the
// main window would otherwise disable the dialog and its Cancel button with it.
frmProgress::frmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName("frmProgress");
    setWindowTitle("Calcul en cours...");
    setModal(false);
    setFixedSize(picture::twipsToPixels(4770), picture::twipsToPixels(2640));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    ProgressBar2_ = new QProgressBar;
    ProgressBar2_->setObjectName("ProgressBar2");
    ProgressBar_ = new QProgressBar;
    ProgressBar_->setObjectName("ProgressBar");
    for (auto* bar : {ProgressBar2_, ProgressBar_}) {
        bar->setRange(0, kSteps);
        bar->setTextVisible(false);
        layout->addWidget(bar);
    }
    lblInfo_ = new QLabel;
    lblInfo_->setObjectName("lblInfo");
    // The longest lines (an eliminator's description) take two lines of the dialog.
    lblInfo_->setWordWrap(true);
    layout->addWidget(lblInfo_);
    cmdCancel_ = new QPushButton("Annuler");
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setProperty("tag", QString("0"));
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { setCancelMark("1"); });
    layout->addWidget(cmdCancel_, 0, Qt::AlignHCenter);

    if (QWidget* main = findMainWindow()) {
        main->setEnabled(false);
        disabledMainWindow_ = main;
        move(main->geometry().center() - rect().center());
        // Kept above the main window by the window system all the same.
        winId();
        if (windowHandle() && main->windowHandle()) windowHandle()->setTransientParent(main->windowHandle());
    }
    show();
    QApplication::processEvents();
}

frmProgress::~frmProgress() {
    if (disabledMainWindow_) disabledMainWindow_->setEnabled(true);
}

void frmProgress::setCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }
void frmProgress::setInfo(const std::string& text) { lblInfo_->setText(QString::fromStdString(text)); }

QProgressBar* frmProgress::barFor(ProgressBarId bar) const {
    return bar == ProgressBarId::Main ? ProgressBar_ : ProgressBar2_;
}

void frmProgress::setBarVisible(ProgressBarId bar, bool visible) { barFor(bar)->setVisible(visible); }

void frmProgress::setBarRange(ProgressBarId bar, double minimum, double maximum) {
    auto* b = barFor(bar);
    b->setProperty("qvMin", minimum);
    b->setProperty("qvMax", maximum);
    b->setValue(0);
}

void frmProgress::setBarValue(ProgressBarId bar, double value) {
    auto* b = barFor(bar);
    const double lo = b->property("qvMin").toDouble(), hi = b->property("qvMax").toDouble();
    double fraction = hi > lo ? (value - lo) / (hi - lo) : 1.0;
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    b->setValue(static_cast<int>(fraction * kSteps));
}

void frmProgress::setCancelVisible(bool visible) { cmdCancel_->setVisible(visible); }

std::string frmProgress::cancelMark() const { return cmdCancel_->property("tag").toString().toStdString(); }

void frmProgress::setCancelMark(const std::string& mark) {
    cmdCancel_->setProperty("tag", QString::fromStdString(mark));
}

// Closing the window or pressing Escape asks for a cancel like the button; the
// operation itself decides when the dialog goes.
void frmProgress::closeEvent(QCloseEvent* event) {
    setCancelMark("1");
    event->ignore();
}

void frmProgress::reject() { setCancelMark("1"); }

}  // namespace qv::ui
