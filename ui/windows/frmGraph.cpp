/*
 * Shows the statistics graph in its own top-level window, which deletes itself on close, with a
 * settings frame on the right. The constructor applies the stored GraphParam by calling each
 * control's handler once, before any signal is connected. After that, each handler both sets the
 * graph's property and writes the new value back into GraphParam. The window's position lives in a
 * static GraphWindowRect that outlives each window: placeOnScreen reads it and rectTwips reports
 * the current one in twips. resizeEvent keeps the frame's size fixed at the right and gives the
 * graph the rest.
 */
#include "ui/windows/frmGraph.h"

#include "core/platform/numtext.h"
#include "graph/graphIds.h"
#include "statistics/graphParam.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/NumberBox.h"
#include "ui/windows/graphStyleControls.h"
#include "ui/windows/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include <cmath>

namespace qv::ui {
namespace {

namespace dispid = plavorin::dispid;
using host::Variant;

constexpr std::uint32_t kLightYellow = 0x00C0FFFF;
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kGridGrey = 0x00BEBEBE;
constexpr std::uint32_t kRed = 0x000000FF;

// The design: client area 8985 x 4140 twips, the settings frame 3255 x 4095.
constexpr int kDesignWidth = 8985, kDesignHeight = 4140;
constexpr int kFrameWidth = 3255, kFrameHeight = 4095;
constexpr int kMargin = 60;
// The graph keeps at least this width beside the frame when the window shrinks.
constexpr int kLeastGraphWidth = 4760;

// px converts twips to pixels; twips converts pixels back to twips as a float.
int px(double twips) { return picture::twipsToPixels(twips); }
float twips(int pixels) { return static_cast<float>(pixels * picture::twipsPerPixel()); }

float readLimit(const Variant& v) {
    float f = 0;
    v.toSingle(f);
    return f;
}

// The four limits of the manual range: their label and box, the graph's property
// and the stored setting.
struct Limit {
    const char* label;
    const char* labelName;
    const char* boxName;
    host::DispId property;
    // A pointer to a member, so a single loop over kLimits can read or write any of the four
    // stored limits.
    float modStats::GraphParam::*setting;
};
// These entries are in the same order as txtLimit_, so index i names the same limit in both.
constexpr Limit kLimits[] = {
    {"X Min", "lblXMin", "txtXMin", dispid::RangeMinX, &modStats::GraphParam::graphXMin},
    {"X Max", "lblXMax", "txtXMax", dispid::RangeMaxX, &modStats::GraphParam::graphXMax},
    {"Y Min", "lblYMin", "txtYMin", dispid::RangeMinY, &modStats::GraphParam::graphYMin},
    {"Y Max", "lblYMax", "txtYMax", dispid::RangeMaxY, &modStats::GraphParam::graphYMax},
};

}  // namespace

// A function-local static: one rectangle shared by every frmGraph, created on first use.
GraphWindowRect& graphWindowRect() {
    static GraphWindowRect rect;
    return rect;
}

frmGraph::frmGraph() : QWidget(nullptr, Qt::Window) {
    setObjectName("frmGraph");
    setWindowTitle("Graphe des statistiques");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(kDesignWidth), px(kDesignHeight));
    // The minimum width allows the frame, the smallest graph and three margins: left of the graph,
    // between the two, and right of the frame.
    setMinimumSize(px(kFrameWidth + kLeastGraphWidth + 3 * kMargin), px(kFrameHeight + 2 * kMargin));

    graph_ = host::ControlHandle::create(plavorin::kGraphProgId, this);
    graph_->widget()->setObjectName("graph");
    graph_->put(dispid::GraphBGColor, Variant::color(kLightYellow));

    frameGraph_ = place(new QGroupBox("Paramètres", this), "frameGraph", 5700, 0, kFrameWidth, kFrameHeight);
    const GraphStyleControls style = placeGraphStyleControls(frameGraph_);
    cmbGraphType_ = style.cmbGraphType;
    chkShowGrid_ = style.chkShowGrid;
    chkShowAxes_ = style.chkShowAxes;

    auto* frameRange = place(new QGroupBox("Domaine de visualisation", frameGraph_), "frameRange", 120, 1380, 3015, 2595);
    // The options take the frame's width: the desktop's face is wider than the design's.
    optAutoRange_ = place(new QRadioButton("Domaine automatique", frameRange), "optAutoRange", 120, 240, 2835, 315);
    // The manual option ends where its frame starts, so that its caption, centred in it,
    // stays above the frame in a face of tall lines.
    optManualRange_ = place(new QRadioButton("Domaine manuel", frameRange), "optManualRange", 120, 540, 2835, 240);
    frameManualRange_ = place(new QFrame(frameRange), "frameManualRange", 300, 780, 2595, 1695);
    frameManualRange_->setFrameShape(QFrame::StyledPanel);
    for (std::size_t i = 0; i < txtLimit_.size(); ++i) {
        const int top = 180 + 360 * static_cast<int>(i);
        place(new QLabel(kLimits[i].label, frameManualRange_), kLimits[i].labelName, 120, top, 975, 315);
        txtLimit_[i] = place(new QLineEdit(frameManualRange_), kLimits[i].boxName, 1080, top, 1395, 315);
    }

    // Loading: every setting goes through its control's handler, as a user change would.
    const modStats::GraphParam& p = modStats::graphParam();
    graph_->put(dispid::AxisColor, Variant::color(kBlue));
    graph_->put(dispid::GridColor, Variant::color(kGridGrey));
    graph_->put(dispid::GraphColor, Variant::color(kRed));
    {
        const QSignalBlocker quiet(cmbGraphType_);
        cmbGraphType_->setCurrentIndex(p.graphType);
    }
    cmbGraphType_Change();
    // The boxes show the stored limits before a range handler runs. The automatic handler then
    // replaces them with the graph's computed values, and the manual one sends them to the graph.
    showLimits();
    if (p.graphAutoRange) {
        optAutoRange_->setChecked(true);
        optAutoRange_Click();
    } else {
        optManualRange_->setChecked(true);
        optManualRange_Click();
    }
    chkShowAxes_->setChecked(p.graphShowAxes);
    chkShowGrid_->setChecked(p.graphShowGrid);
    chkShowAxes_Click();
    chkShowGrid_Click();
    placeOnScreen();

    connect(cmbGraphType_, &QComboBox::currentIndexChanged, this, &frmGraph::cmbGraphType_Change);
    connect(chkShowGrid_, &QCheckBox::toggled, this, &frmGraph::chkShowGrid_Click);
    connect(chkShowAxes_, &QCheckBox::toggled, this, &frmGraph::chkShowAxes_Click);
    connect(optAutoRange_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optAutoRange_Click();
    });
    connect(optManualRange_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optManualRange_Click();
    });
    for (std::size_t i = 0; i < txtLimit_.size(); ++i)
        connect(txtLimit_[i], &QLineEdit::editingFinished, this, [this, i] { limitLostFocus(i); });
}

frmGraph::~frmGraph() = default;

void frmGraph::placeOnScreen() {
    const GraphWindowRect& r = graphWindowRect();
    // A Left of 0 means no rectangle has been stored. In that case the window is centred on the
    // screen's available area, or on a 1024 x 768 area when it has no screen.
    if (r.Left != 0) {
        move(px(r.Left), px(r.Top));
        resize(px(r.Width), px(r.Height));
        return;
    }
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

GraphWindowRect frmGraph::rectTwips() const {
    // When visible, the corner includes the window frame; before it is shown, pos is used. The
    // width and height are always the client area's.
    const QPoint corner = isVisible() ? frameGeometry().topLeft() : pos();
    return {twips(corner.x()), twips(corner.y()), twips(width()), twips(height())};
}

void frmGraph::resizeEvent(QResizeEvent*) {
    // The frame keeps its size at the right; the graph takes the rest.
    const int margin = px(kMargin);
    const int frameLeft = width() - frameGraph_->width() - margin;
    frameGraph_->move(frameLeft, margin);
    // Both sizes are clamped at 0, so a very small window never gives the graph a negative size.
    graph_->setGeometry(QRect(margin, margin, std::max(0, frameLeft - 2 * margin), std::max(0, height() - 2 * margin)));
}

void frmGraph::closeEvent(QCloseEvent* event) {
    // The signal is emitted before the close is accepted, while the window still exists;
    // WA_DeleteOnClose then deletes it.
    emit closedByUser();
    event->accept();
}

void frmGraph::cmbGraphType_Change() {
    const int index = cmbGraphType_->currentIndex();
    // An index outside 0 to 3 (for example -1 when the box is empty) changes neither the graph nor
    // the stored type.
    if (index < 0 || index > 3) return;
    graph_->put(dispid::GraphStyle, Variant::integer(static_cast<std::int16_t>(index)));
    modStats::graphParam().graphType = static_cast<std::int16_t>(index);
}

void frmGraph::chkShowGrid_Click() {
    const bool on = chkShowGrid_->isChecked();
    graph_->put(dispid::GridVisible, Variant::boolean(on));
    modStats::graphParam().graphShowGrid = on;
}

void frmGraph::chkShowAxes_Click() {
    const bool on = chkShowAxes_->isChecked();
    graph_->put(dispid::AxisVisible, Variant::boolean(on));
    modStats::graphParam().graphShowAxes = on;
}

// Automatic range: the limits become what the graph computed from its data.
void frmGraph::optAutoRange_Click() {
    modStats::GraphParam& p = modStats::graphParam();
    frameManualRange_->setEnabled(false);
    graph_->put(dispid::AutoRange, Variant::boolean(true));
    // The limits are read back after AutoRange is switched on, so they hold the range the graph
    // has just chosen.
    for (const Limit& limit : kLimits) p.*limit.setting = readLimit(graph_->get(limit.property));
    p.graphAutoRange = true;
    showLimits();
}

void frmGraph::optManualRange_Click() {
    frameManualRange_->setEnabled(true);
    graph_->put(dispid::AutoRange, Variant::boolean(false));
    // The stored limits are sent to the graph after AutoRange is turned off, so the manual range
    // takes effect at once.
    applyManualLimits();
    modStats::graphParam().graphAutoRange = false;
    showLimits();
}

void frmGraph::applyManualLimits() {
    const modStats::GraphParam& p = modStats::graphParam();
    for (const Limit& limit : kLimits) graph_->put(limit.property, Variant::single(p.*limit.setting));
}

void frmGraph::showLimits() {
    const modStats::GraphParam& p = modStats::graphParam();
    for (std::size_t i = 0; i < txtLimit_.size(); ++i) txtLimit_[i]->setText(singleText(p.*kLimits[i].setting));
}

// A typed limit: the number its text begins with; an empty box keeps the limit, and
// so does a number beyond the Single range ("1e39"); either box shows the limit again.
void frmGraph::limitLostFocus(std::size_t index) {
    QLineEdit* box = txtLimit_[index];
    float& limit = modStats::graphParam().*kLimits[index].setting;
    // Example: "2.5x" gives 2.5, which is sent to the graph and stored. Blank text, or a value
    // that does not become a finite float, keeps the old limit.
    const float value = static_cast<float>(numtext::leadingNumber(box->text().toStdString()));
    if (!box->text().trimmed().isEmpty() && std::isfinite(value)) {
        graph_->put(kLimits[index].property, Variant::single(value));
        limit = value;
    }
    showTaken(box, limit);
}

}  // namespace qv::ui
