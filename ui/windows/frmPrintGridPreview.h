#pragma once
// The slip print preview: the current game's slips eight grids a page, the first and
// last grid to print, the slip's boxes (draw days, Joker, subscription), then print
// (tag "1") or cancel (tag "0", also Escape or closing the window).
#include "core/services/prompts.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolBar;

namespace qv::ui {

class PreviewCanvas;

class frmPrintGridPreview final : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintGridPreview(QWidget* parent = nullptr);

    const QString& tag() const { return tag_; }
    // What the opener reads: the captions of lblBeg and lblEnd and the options.
    SlipChoice choice() const;

    std::int32_t curPrintPage() const { return curPrintPage_; }
    std::int32_t nPrintPage() const { return nPrintPage_; }
    std::int32_t nPrintComb() const { return nPrintComb_; }
    PreviewCanvas& picGrid() { return *picGrid_; }

    void reject() override;

protected:
    // The picture gets its size when the window first shows: the page is drawn again then.
    void showEvent(QShowEvent* event) override;

private:
    void placeRangeRow(QLabel* begTitle, QLabel* endTitle);
    void buttonClick(int position);
    void begChanged();
    void endChanged();
    void recount();
    void abonClicked();
    void writeStatus();
    void redraw();

    QToolBar* tbarPrint_;
    QLabel* lblBeg_;
    QLabel* lblEnd_;
    QSpinBox* updnBeg_;
    QSpinBox* updnEnd_;
    PreviewCanvas* picGrid_;
    QRadioButton* optWedOrSat_;
    QRadioButton* optWedAndSat_;
    QRadioButton* optPlayJokerYes_;
    QRadioButton* optPlayJokerNo_;
    QCheckBox* chkAbon_;
    QGroupBox* frameAbon_;
    std::array<QRadioButton*, 4> optWeek_{};
    QLabel* panelCount_;
    QLabel* panelPage_;
    QString tag_ = "0";
    std::int32_t nPrintComb_ = 0, nPrintPage_ = 0, curPrintPage_ = 1, lastAbonWeek_ = 1;
};

}  // namespace qv::ui
