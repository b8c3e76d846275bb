/*
 * Runs a modal picker over a hosted number-grid control. The constructor builds the grid, four
 * icon buttons and a status label, then widens the dialog to fit its title. runNumberSelector sets
 * up the grid, runs exec() and reads the tag. OK and Cancel only store "1" or "-1" in the tag and
 * hide the dialog, which ends exec(); reject() and closeEvent() both go the Cancel way. A "-1" or
 * empty tag yields no value, otherwise the grid's selection is returned. Select-all refills a
 * cleared grid in random order.
 */
#include "ui/windows/frmNbrSelector.h"

#include "core/errors.h"
#include "numbergrid/GridIds.h"
#include "ui/kit/DialogKeys.h"
#include "ui/kit/TitleWidth.h"
#include "ui/kit/gridSelection.h"
#include "ui/shell/ToolbarImages.h"
#include "picture/PictureSurface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <random>

namespace qv::ui {

namespace dispid = dresmulet::dispid;
using host::Variant;
using picture::twipsRect;

namespace {
constexpr int kErrSelectAll = 801;
}  // namespace

frmNbrSelector::frmNbrSelector(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmNbrSelector");
    setWindowTitle("Selecteur");
    setModal(true);
    // This is the designed size only; keepTitleWhole() may widen it at the end of the constructor.
    setFixedSize(twipsRect(0, 0, 1755, 5445).size());

    // Creation may throw host::HostError, which runNumberSelector catches before anything else
    // touches the dialog.
    grd_ = host::ControlHandle::create(dresmulet::kGridProgId, this);
    grd_->widget()->setObjectName("grd");
    grd_->setGeometry(twipsRect(60, 60, 1635, 4635));
    // Each grid click asks the grid for ListCount again and writes it to the status label.
    grd_->onEvent(dispid::Click, [this](auto) { grd_Click(); });

    auto* cmdSelectAll = addButton("cmdSelectAll", "Tout sélectionner", 60, QStyle::SP_FileDialogListView);
    auto* cmdClear = addButton("cmdClear", "Tout Effacer", 480, QStyle::SP_DialogResetButton);
    auto* cmdCancel = addButton("cmdCancel", "Annuler", 900, QStyle::SP_DialogCancelButton);
    auto* cmdOK = addButton("cmdOK", "Valider la sélection", 1320, QStyle::SP_DialogOkButton);
    connect(cmdSelectAll, &QToolButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(cmdClear, &QToolButton::clicked, this, [this] { grd_->call(dispid::Clear); });
    connect(cmdCancel, &QToolButton::clicked, this, [this] { finish("-1"); });
    connect(cmdOK, &QToolButton::clicked, this, [this] { finish("1"); });
    // Keyboard focus runs OK, Select all, Clear, Cancel, whatever the order the buttons were
    // created in.
    setTabOrder(cmdOK, cmdSelectAll);
    setTabOrder(cmdSelectAll, cmdClear);
    setTabOrder(cmdClear, cmdCancel);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setGeometry(twipsRect(60, 5100, 1635, 315));
    // Must come after every child is placed, because it moves all direct children by the same
    // offset.
    keepTitleWhole();
}

// The grid is narrower than the dialog's title in its title bar at most font sizes: the
// dialog takes the title's width, its controls centred in it.
void frmNbrSelector::keepTitleWhole() {
    const int designed = width();
    const int needed = std::max(designed, kit::titleBarWidth(this));
    setFixedSize(needed, height());
    // With an odd difference the integer halving leaves the spare pixel on the right. For example,
    // designed 117 px and needed 182 px shift each child by 32 px.
    const QPoint shift((needed - designed) / 2, 0);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + shift);
}

frmNbrSelector::~frmNbrSelector() = default;

QToolButton* frmNbrSelector::addButton(const char* name, const QString& tip, int left, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setText(tip);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(style()->standardIcon(icon));
    button->setIconSize(ToolbarImages::iconSize(16));
    button->setFocusPolicy(Qt::StrongFocus);
    // All four buttons share the top and size and are 420 twips apart, from the left coordinate
    // passed in.
    button->setGeometry(twipsRect(left, 4740, 375, 315));
    return button;
}

// OK and Cancel leave their outcome in the tag and hide the dialog, which ends the
// modal showing; the grid keeps its selection for the caller.
void frmNbrSelector::finish(const char* tag) {
    tag_ = tag;
    hide();
}

// Escape reaches here through QDialog and is handled as Cancel.
void frmNbrSelector::reject() { finish("-1"); }

void frmNbrSelector::keyPressEvent(QKeyEvent* event) {
    // Keys that kit::swallowEnterAndEscape reports as taken never reach QDialog's default
    // handling.
    if (!kit::swallowEnterAndEscape(event)) QDialog::keyPressEvent(event);
}

void frmNbrSelector::closeEvent(QCloseEvent* event) {
    // The close is accepted after the tag is set, so closing the window reads as Cancel.
    finish("-1");
    event->accept();
}

std::vector<std::int16_t> frmNbrSelector::chosenNumbers() { return gridSelection(*grd_); }

void frmNbrSelector::grd_Click() {
    std::int16_t count = 0;
    grd_->call(dispid::ListCount).toInteger(count);
    lblStatus_->setText(QString::number(count) + " numéros");
}

// Selects the 49 numbers in a random order (on a cleared grid, so every number ends
// selected): each draw takes one of the numbers not yet taken, in ascending order.
void frmNbrSelector::cmdSelectAll_Click() {
    std::int16_t most = 0;
    grd_->get(dispid::MaxSelected).toInteger(most);
    // Select-all only works when the grid allows exactly 49 picks. Any other limit gets an
    // information box naming that limit and leaves the grid unchanged.
    if (most != 49) {
        showErrorBox(kErrSelectAll,
                     "Impossible de sélectionner tous les numéros, vous ne pouvez en sélectionner que " +
                         std::to_string(most),
                     MsgIcon::Information);
        return;
    }
    // Clearing first means each of the 49 SelectNumber calls below adds one new number.
    grd_->call(dispid::Clear);
    std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::vector<std::int16_t> left(49);
    for (int i = 0; i < 49; ++i) left[i] = static_cast<std::int16_t>(i + 1);
    while (!left.empty()) {
        const int m = static_cast<int>(left.size());
        // The clamp keeps r below 1, so p never exceeds m-1. For m = 49 and r = 0.5, 0.5 × 48 =
        // 24, so p = 24 and the number 25 is picked. A product of 2.5 rounds to even, giving 2.
        const float r = std::min(std::generate_canonical<float, 24>(generator), 0.99999994f);
        const auto p = static_cast<std::size_t>(host::roundHalfEven(static_cast<double>(r) * (m - 1)));
        const std::int16_t n = left[p];
        // Erasing keeps the remaining numbers in ascending order and shrinks m by one, so the loop
        // runs exactly 49 times.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(p));
        grd_->call(dispid::SelectNumber, {Variant::integer(n)});
    }
}

std::optional<std::vector<std::int16_t>> runNumberSelector(const NumberRequest& request) {
    std::unique_ptr<frmNbrSelector> dialog;
    try {
        dialog = std::make_unique<frmNbrSelector>(QApplication::activeWindow());
    } catch (const host::HostError& e) {
        showSystemError(kErrCannotCreateControl, e.what());
        return std::nullopt;
    }
    auto& grd = dialog->grd();
    // A maxCount outside the 16-bit range is clamped rather than wrapped, for example 40000
    // becomes 32767.
    const auto most = static_cast<std::int16_t>(std::clamp(request.maxCount, -32768, 32767));
    grd.put(dispid::Enabled, Variant::boolean(true));
    grd.call(dispid::Clear);
    grd.put(dispid::MaxSelected, Variant::integer(most));
    const int presetCount = static_cast<int>(request.preset.size());
    // A limit of 0 passes every preset number. Otherwise only the first min(limit, preset count)
    // are selected, so a limit of 6 with 10 presets selects the first 6.
    const int k = most == 0 ? presetCount : std::min<int>(most, presetCount);
    for (int i = 0; i < k; ++i) grd.call(dispid::SelectNumber, {Variant::integer(request.preset[i])});
    // The tag is emptied so that an exec() that ends without OK or Cancel reads as cancelled.
    dialog->setTag("");
    dialog->exec();
    // "-1" is negative and "" is empty, so both give no value. Only a non-negative, non-empty tag
    // such as "1" returns the grid's numbers.
    if (dialog->tag().toDouble() < 0 || dialog->tag().isEmpty()) return std::nullopt;
    return dialog->chosenNumbers();
}

}  // namespace qv::ui
