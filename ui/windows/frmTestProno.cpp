/*
 * Tool window that tests pronostics against the draw database. The user picks a base draw, either
 * with the up-down or by typing its position, and fills in the counts before and after it and how
 * many best numbers to use. "Calculer" then runs runTest, which checks the fields, asks
 * curPronostics() to test and lists a found count per draw. curTir_ is the position shown;
 * validTir_ is the last accepted one, which the typed box falls back to. One process-wide BusyFlag
 * refuses a second test and keeps the window open while a test runs.
 */
#include "ui/windows/frmTestProno.h"


#include "core/appInfo.h"
#include "core/draws/dbCombs.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"
#include "statistics/pronostics.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/NumberBox.h"
#include "ui/shell/displayScale.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/ListSort.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/numberText.h"
#include "ui/shell/ToolbarImages.h"
#include "ui/windows/twips.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

QString drawDay(const dbComb& draw) { return qtext(oledate::shortDate(draw.day)); }

}  // namespace

// A function-local static: one flag shared by every caller, made on first use.
BusyFlag& pronosticsBusy() {
    static BusyFlag flag;
    return flag;
}

frmTestProno::frmTestProno(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmTestProno");
    setWindowTitle("Test de Pronostiques");
    // The window is deleted once a close is accepted; closeEvent can refuse it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture::twipsRect(0, 0, 5580, 6285).size());
    // The design sizes are those of an 8-point font.
    setFont(designFace(font(), 8));

    toolBar_ = place(new QToolBar(this), "toolBar", 0, 0, 5580, 420);
    toolBar_->setIconSize(ToolbarImages::iconSize(16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    static constexpr KeyedButton kButtons[] = {{"compute", "Calculer", "Lancer le calcul", "compute"},
                                               {"exit", "Quitter", "Quitter le testeur de pronostiques", "exit"}};
    addKeyedButtons(toolBar_, kButtons, [this](const QString& key) { buttonClick(key); });

    place(new QLabel("Etablir le pronostique sur la base du tirage", this), "lbl", 60, 540, 4335, 315);
    txtNumTir_ = place(new QLineEdit(this), "txtNumTir", 4440, 480, 795, 375);
    txtNumTir_->installEventFilter(this);
    spnTir_ = place(new UpDown(this), "spnTir", 5280, 480, 255, 375);
    lblDescTir_ = place(new QLabel(this), "lblDescTir", 0, 900, 5475, 375);
    lblDescTir_->setAlignment(Qt::AlignCenter);
    place(new QLabel("Considérer les ", this), "Label3", 60, 1440, 1395, 255);
    txtNbrCount_ = place(new QLineEdit(this), "txtNbrCount", 1440, 1380, 495, 315);
    place(new QLabel("meilleurs numéros issus du pronostique", this), "Label5", 1980, 1440, 3375, 255);
    place(new QLabel("Tester le pronostique pour", this), "Label1", 60, 1980, 2415, 375);
    txtTirBefore_ = place(new QLineEdit(this), "txtTirBefore", 2460, 1740, 795, 315);
    place(new QLabel("tirages avant ce tirage", this), "Label2", 3300, 1800, 2115, 255);
    txtTirAfter_ = place(new QLineEdit(this), "txtTirAfter", 2460, 2160, 795, 315);
    place(new QLabel("tirages après ce tirage", this), "Label4", 3300, 2220, 2115, 315);

    lvWResult_ = place(new QTreeWidget(this), "lvWResult", 60, 2640, 5415, 3555);
    lvWResult_->setRootIsDecorated(false);
    lvWResult_->setUniformRowHeights(true);
    outlineFocusRow(lvWResult_);
    lvWResult_->setHeaderLabels({"Tirage", "Nombre de numéros"});
    lvWResult_->header()->setStretchLastSection(false);
    lvWResult_->setColumnWidth(0, picture::twipsToPixels(2880));
    lvWResult_->setColumnWidth(1, picture::twipsToPixels(2000));
    sortOnHeaderClick(lvWResult_);

    // The spin button steps the base draw; up goes back to the earlier draw, and
    // both ends wrap round. An empty database gives the range 1..0: no step.
    curTir_ = validTir_ = drawDB().Count();
    spnTir_->setWrap(true);
    spnTir_->setReversed(true);
    spnTir_->setRange(1, curTir_);
    // Starts on the latest draw. The description label stays empty until showBase first runs.
    spnTir_->setValue(curTir_);
    txtNumTir_->setText(plainNumber(curTir_));
    connect(spnTir_, &UpDown::Change, this, &frmTestProno::spinChanged);
}

// The new count caps the current position: curTir_ 120 with a count of 100 becomes 100, and 0 for
// an empty database. The spin is set with signals blocked, so spinChanged and showBase do not run.
// validTir_ is left unchanged.
void frmTestProno::setDrawRange(int count) {
    spnTir_->setRange(1, count);
    if (curTir_ > count) {
        curTir_ = std::max(count, 0);
        const QSignalBlocker quiet(spnTir_);
        spnTir_->setValue(curTir_);
    }
}

// Precondition: k lies in 1..Count(), since Item(k) reads the database. Both curTir_ and validTir_
// take k.
void frmTestProno::showBase(std::int32_t k) {
    const dbComb& draw = drawDB().Item(k);
    curTir_ = k;
    txtNumTir_->setText(plainNumber(k));
    lblDescTir_->setText("Tirage N° " + plainNumber(draw.id) + " du " + drawDay(draw));
    validTir_ = k;
}

void frmTestProno::spinChanged() {
    const std::int32_t k = spnTir_->Value();
    // The range is refreshed after each refill of the draw list; the live count
    // still decides, so no stale position reaches the database.
    if (k < 1 || k > drawDB().Count()) {
        // Blocked so that putting the old value back does not call spinChanged again.
        const QSignalBlocker quiet(spnTir_);
        spnTir_->setValue(curTir_);
        return;
    }
    showBase(k);
}

// A text that reads as no draw in 1..Count() is replaced by the last accepted position. On success
// the spin follows with signals blocked, so showBase runs only once.
void frmTestProno::validateNumTir() {
    const std::int32_t v = numtext::readInt16(txtNumTir_->text().toStdString());
    if (v >= 1 && v <= drawDB().Count()) {
        showBase(v);
        const QSignalBlocker quiet(spnTir_);
        spnTir_->setValue(v);
    } else {
        txtNumTir_->setText(plainNumber(validTir_));
    }
}

bool frmTestProno::eventFilter(QObject* watched, QEvent* event) {
    // The box is checked when the focus moves to another control of the window,
    // not when another window (a message box) takes it.
    if (watched == txtNumTir_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) validateNumTir();
    }
    return QWidget::eventFilter(watched, event);
}

void frmTestProno::buttonClick(const QString& key) {
    if (key == "compute") runTest();
    else if (key == "exit") close();
}

void frmTestProno::refuseFields() {
    messages().messageBox("Veuillez remplir tous les champs correctement", curAppInfo().name, MsgButtons::Ok,
                          MsgIcon::Information);
}

void frmTestProno::runTest() {
    // If another test holds the flag, the click is dropped without a message.
    const BusyFlag::Scope busy(pronosticsBusy());
    if (!busy.held()) return;

    const std::int32_t count = drawDB().Count();
    const auto base = takeInt32(txtNumTir_);
    const auto before = takeInt32(txtTirBefore_);
    const auto after = takeInt32(txtTirAfter_);
    const auto best = takeInt32(txtNbrCount_);
    // Negative counts are refused too: with both counts at 0 or more the range
    // always holds the base draw itself.
    if (!base || *base < 1 || *base > count || !before || *before < 0 || !after || *after < 0 || !best ||
        *best < 1 || *best > 49) {
        refuseFields();
        return;
    }
    // 64-bit so the sums cannot overflow. With base 10, before 15, after 5 and a count of 12,
    // first is max(1, -5) = 1 and last is min(12, 15) = 12.
    const std::int64_t first = std::max<std::int64_t>(1, std::int64_t{*base} - *before);
    const std::int64_t last = std::min<std::int64_t>(count, std::int64_t{*base} + *after);
    if (first > last) {
        refuseFields();
        return;
    }

    pronostics& rules = curPronostics();
    // The results are marked as not computed before the test runs. If test returns false, the
    // earlier list stays on screen.
    rules.setComputed(false);
    if (!rules.test(*base, *before, *after, *best)) return;

    lvWResult_->clear();
    QList<QTreeWidgetItem*> rows;
    // Row i is the draw at position first - 1 + i, with nFound(i) as its count. The loop stops at
    // the last draw even if maxSearched reaches beyond it.
    for (std::int32_t i = 1; i <= rules.maxSearched(); ++i) {
        const std::int64_t k = first - 1 + i;
        if (k > count) break;
        const dbComb& draw = drawDB().Item(static_cast<std::int32_t>(k));
        auto* row = new QTreeWidgetItem;
        row->setText(0, "Tirage N° " + paddedNumber(k, 4) + " du " + drawDay(draw) + " - " + plainNumber(draw.id));
        row->setText(1, plainNumber(rules.nFound(i)));
        rows.append(row);
    }
    lvWResult_->addTopLevelItems(rows);
}

void frmTestProno::closeEvent(QCloseEvent* event) {
    // A test in progress still needs the window it lists into.
    if (pronosticsBusy().busy()) {
        event->ignore();
        return;
    }
    // Accepting lets WA_DeleteOnClose delete the window.
    event->accept();
}

}  // namespace qv::ui
