#include "ui/windows/frmPrintGridPreview.h"

#include "core/printing/modPrinter.h"
#include "games/game.h"
#include "ui/kit/TextRoom.h"
#include "ui/printing/PreviewCanvas.h"
#include "ui/shell/displayScale.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/windows/twips.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace qv::ui {
namespace {

// The slip of eight grids is 153 mm wide and 52 mm high; one more millimetre around it.
constexpr double kSlipWidthMm = 155;

}  // namespace

frmPrintGridPreview::frmPrintGridPreview(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrintGridPreview");
    setWindowTitle("Prévisualisation de l'impression");
    setModal(true);
    setFixedSize(picture::twipsToPixels(8865), picture::twipsToPixels(5280));
    // The design sizes are those of an 8-point dialog face; the desktop's face is wider
    // and matches those widths at 7.5 points, so the slip's boxes keep their design
    // places.
    setFont(designFace(font(), 7.5));

    tbarPrint_ = place(new QToolBar(this), "tbarPrint", 60, 60, 1800, 390);
    tbarPrint_->setIconSize(ToolbarImages::iconSize(16));
    tbarPrint_->setStyleSheet("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }");
    const std::array<std::pair<const char*, QStyle::StandardPixmap>, 5> tools = {{
        {"Affiche la page précédente", QStyle::SP_ArrowBack},
        {"Affiche la page suivante", QStyle::SP_ArrowForward},
        {"Imprimer les combinaisons", QStyle::SP_DialogApplyButton},
        {"Annuler l'impression et quitter", QStyle::SP_DialogCancelButton},
        {"Configurer l'impression", QStyle::SP_FileDialogDetailedView},
    }};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        QAction* action = tbarPrint_->addAction(style()->standardIcon(tools[i].second), QString());
        action->setToolTip(QString::fromUtf8(tools[i].first));
        action->setObjectName(QString("tbarPrintButton%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] { buttonClick(static_cast<int>(i + 1)); });
    }

    auto* lblBegTitle = place(new QLabel("Première grille", this), "lblBegTitle", 4740, 120, 1215, 255);
    lblBeg_ = place(new QLabel(this), "lblBeg", 6000, 60, 495, 315);
    updnBeg_ = place(new QSpinBox(this), "updnBeg", 6000 + 495 + 30, 60, 240, 315);
    auto* lblEndTitle = place(new QLabel("Dernière grille", this), "lblEndTitle", 6780, 120, 1335, 255);
    lblEnd_ = place(new QLabel(this), "lblEnd", 8100, 60, 495, 315);
    updnEnd_ = place(new QSpinBox(this), "updnEnd", 8100 + 495 + 30, 60, 240, 315);
    placeRangeRow(lblBegTitle, lblEndTitle);
    for (QSpinBox* updn : {updnBeg_, updnEnd_}) {
        // An up-down: only its arrows show, its buddy label shows the value.
        updn->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        updn->setStyleSheet("QSpinBox { color: transparent; selection-color: transparent; padding: 0px; }");
        updn->setAlignment(Qt::AlignRight);
        updn->setKeyboardTracking(false);
    }

    picGrid_ = place(new PreviewCanvas(this), "picGrid", 60, 480, 8731, 3005);
    picGrid_->setScale(8731.0 / picture::twipsPerPixel() / kSlipWidthMm);
    connect(picGrid_, &PreviewCanvas::ratioChanged, this, &frmPrintGridPreview::redraw);

    auto* framDetails = place(new QGroupBox(this), "framDetails", 60, 3480, 8775, 1455);
    auto* frameTirage = place(new QGroupBox(framDetails), "frameTirage", 180, 180, 2655, 1095);
    optWedOrSat_ = place(new QRadioButton("Tirage Mercredi ou Samedi", frameTirage), "optWedOrSat", 60, 240, 2535, 315);
    optWedAndSat_ = place(new QRadioButton("Tirage Mercredi et Samedi", frameTirage), "optWedAndSat", 60, 600, 2535, 315);
    auto* frameJoker = place(new QGroupBox(framDetails), "frameJoker", 3060, 180, 2655, 1095);
    optPlayJokerYes_ =
        place(new QRadioButton("Participation au Joker", frameJoker), "optPlayJokerYes", 180, 300, 2400, 315);
    optPlayJokerNo_ =
        place(new QRadioButton("Pas de participation au Joker", frameJoker), "optPlayJokerNo", 180, 600, 2400, 315);
    // The longer caption takes the frame's width up to a design pixel from its right edge.
    optPlayJokerNo_->resize(frameJoker->width() - optPlayJokerNo_->x() - picture::twipsToPixels(15),
                            optPlayJokerNo_->height());
    chkAbon_ = place(new QCheckBox("Abonnement", framDetails), "chkAbon", 5940, 180, 2475, 255);
    frameAbon_ = place(new QGroupBox(framDetails), "frameAbon", 5940, 420, 2655, 855);
    auto* weeks = new QButtonGroup(this);
    const std::array<std::pair<int, int>, 4> weekPlaces = {{{60, 180}, {60, 480}, {1380, 180}, {1380, 480}}};
    for (std::size_t i = 0; i < optWeek_.size(); ++i) {
        const std::string name = "optWeek" + std::to_string(i);
        optWeek_[i] = place(new QRadioButton(QString("%1 Semaines").arg(i + 2), frameAbon_), name.c_str(),
                            weekPlaces[i].first, weekPlaces[i].second, 1215, 255);
        weeks->addButton(optWeek_[i]);
    }
    // No length stays selected while the box is unticked, so the group may be empty.
    weeks->setExclusive(false);
    for (QRadioButton* week : optWeek_) {
        connect(week, &QRadioButton::toggled, this, [this, week](bool on) {
            if (!on) return;
            for (QRadioButton* other : optWeek_)
                if (other != week) other->setChecked(false);
        });
    }
    connect(chkAbon_, &QCheckBox::clicked, this, &frmPrintGridPreview::abonClicked);

    auto* statusBar = place(new QStatusBar(this), "StatusBar", 0, 4965, 8865, 315);
    panelCount_ = new QLabel(statusBar);
    panelPage_ = new QLabel(statusBar);
    statusBar->addWidget(panelCount_, 1);
    statusBar->addWidget(panelPage_, 1);
    statusBar->setSizeGripEnabled(false);

    // Loading.
    const std::int32_t count = currentGame().Count();
    nPrintComb_ = count;
    nPrintPage_ = game::slipsFor(count);
    curPrintPage_ = 1;
    updnBeg_->setRange(1, std::max(count, 1));
    updnEnd_->setRange(1, std::max(count, 1));
    updnEnd_->setValue(std::max(count, 1));
    updnBeg_->setValue(1);
    lblBeg_->setText(QString::number(updnBeg_->value()));
    lblEnd_->setText(QString::number(updnEnd_->value()));
    connect(updnBeg_, &QSpinBox::valueChanged, this, &frmPrintGridPreview::begChanged);
    connect(updnEnd_, &QSpinBox::valueChanged, this, &frmPrintGridPreview::endChanged);
    writeStatus();
    redraw();
    chkAbon_->setChecked(false);
    frameAbon_->setEnabled(false);
    optWedOrSat_->setChecked(true);
    optPlayJokerNo_->setChecked(true);
    lastAbonWeek_ = 1;
}

// The row of titles, grid numbers and up-downs is designed to end at the dialog's
// right edge, where the last up-down has no room; it keeps off that edge by the
// margin the toolbar keeps from the left one. The two grid numbers show up to eight
// digits (a game of all 13,983,816 grids): where that is wider than a label (their
// widths may differ by a pixel once enlarged), the label grows by the difference and
// what stands left of it moves left by as much more, its gaps as designed.
void frmPrintGridPreview::placeRangeRow(QLabel* begTitle, QLabel* endTitle) {
    const int begGrowth = widenForText(lblBeg_, "99999999");
    const int endGrowth = widenForText(lblEnd_, "99999999");
    const int margin = tbarPrint_->x();
    auto shift = [margin](QWidget* w, int dx) { w->move(w->x() - dx - margin, w->y()); };
    shift(begTitle, begGrowth + endGrowth);
    shift(lblBeg_, begGrowth + endGrowth);
    shift(updnBeg_, endGrowth);
    shift(endTitle, endGrowth);
    shift(lblEnd_, endGrowth);
    shift(updnEnd_, 0);
}

SlipChoice frmPrintGridPreview::choice() const {
    SlipChoice c;
    c.first = lblBeg_->text().toInt();
    c.last = lblEnd_->text().toInt();
    c.wedAndSat = optWedAndSat_->isChecked();
    c.joker = optPlayJokerYes_->isChecked();
    c.abon = 0;
    if (chkAbon_->isChecked()) {
        for (std::size_t i = 0; i < optWeek_.size(); ++i) {
            if (optWeek_[i]->isChecked()) {
                c.abon = static_cast<std::int16_t>(i + 1);
                break;
            }
        }
    }
    return c;
}

void frmPrintGridPreview::buttonClick(int position) {
    switch (position) {
    case 1:
        curPrintPage_ = std::max(curPrintPage_ - 1, 1);
        redraw();
        writeStatus();
        break;
    case 2:
        curPrintPage_ = std::max(std::min(curPrintPage_ + 1, nPrintPage_), 1);
        redraw();
        writeStatus();
        break;
    case 3:
        tag_ = "1";
        QDialog::accept();
        break;
    case 4: reject(); break;
    case 5: modPrinter::selectPrinter(); break;
    default: break;
    }
}

void frmPrintGridPreview::begChanged() {
    lblBeg_->setText(QString::number(updnBeg_->value()));
    updnEnd_->setMinimum(updnBeg_->value());
    recount();
}

void frmPrintGridPreview::endChanged() {
    lblEnd_->setText(QString::number(updnEnd_->value()));
    updnBeg_->setMaximum(updnEnd_->value());
    recount();
}

void frmPrintGridPreview::recount() {
    nPrintComb_ = updnEnd_->value() - updnBeg_->value() + 1;
    nPrintPage_ = game::slipsFor(nPrintComb_);
    curPrintPage_ = std::max(std::min(curPrintPage_, nPrintPage_), 1);
    writeStatus();
    redraw();
}

void frmPrintGridPreview::abonClicked() {
    if (chkAbon_->isChecked()) {
        frameAbon_->setEnabled(true);
        optWeek_[static_cast<std::size_t>(lastAbonWeek_)]->setChecked(true);
        return;
    }
    for (std::size_t i = 0; i < optWeek_.size(); ++i) {
        if (optWeek_[i]->isChecked()) {
            lastAbonWeek_ = static_cast<std::int32_t>(i);
            optWeek_[i]->setChecked(false);
        }
    }
    frameAbon_->setEnabled(false);
}

void frmPrintGridPreview::writeStatus() {
    panelCount_->setText(QString("%1 combinaisons à imprimer").arg(nPrintComb_));
    panelPage_->setText(QString("Grille %1 de %2").arg(curPrintPage_).arg(nPrintPage_));
}

void frmPrintGridPreview::redraw() {
    currentGame().DisplayGrid(updnBeg_->value(), updnEnd_->value(), curPrintPage_, *picGrid_);
    picGrid_->endDocument();
}

void frmPrintGridPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    picGrid_->resize(picGrid_->size());
    QApplication::sendPostedEvents(picGrid_, QEvent::Resize);
    redraw();
}

// Button 4, Escape and closing the window all cancel.
void frmPrintGridPreview::reject() {
    tag_ = "0";
    QDialog::reject();
}

}  // namespace qv::ui
