#include "ui/windows/frmGraph.h"

#include "core/platform/numtext.h"
#include "graph/graphIds.h"
#include "statistics/graphParam.h"
#include "ui/host/ControlHost.h"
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

int px(double twips) { return picture::twipsToPixels(twips); }
float twips(int pixels) { return static_cast<float>(pixels * picture::kTwipsPerPixel); }

QString limitText(float value) { return QString::fromStdString(numtext::invariantShort(value, 7)); }

float readLimit(const Variant& v) {
    float f = 0;
    v.toSingle(f);
    return f;
}

}  // namespace

GraphWindowRect& graphWindowRect() {
    static GraphWindowRect rect;
    return rect;
}

frmGraph::frmGraph() : QWidget(nullptr, Qt::Window) {
    setObjectName("frmGraph");
    setWindowTitle("Graphe des statistiques");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(kDesignWidth), px(kDesignHeight));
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
    optManualRange_ = place(new QRadioButton("Domaine manuel", frameRange), "optManualRange", 120, 540, 2835, 315);
    frameManualRange_ = place(new QFrame(frameRange), "frameManualRange", 300, 780, 2595, 1695);
    frameManualRange_->setFrameShape(QFrame::StyledPanel);
    struct LimitRow {
        const char* label;
        const char* labelName;
        const char* boxName;
        QLineEdit** box;
    };
    const LimitRow rows[] = {{"X Min", "lblXMin", "txtXMin", &txtXMin_},
                             {"X Max", "lblXMax", "txtXMax", &txtXMax_},
                             {"Y Min", "lblYMin", "txtYMin", &txtYMin_},
                             {"Y Max", "lblYMax", "txtYMax", &txtYMax_}};
    for (int i = 0; i < 4; ++i) {
        place(new QLabel(rows[i].label, frameManualRange_), rows[i].labelName, 120, 180 + 360 * i, 975, 315);
        *rows[i].box = place(new QLineEdit(frameManualRange_), rows[i].boxName, 1080, 180 + 360 * i, 1395, 315);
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
    for (QLineEdit* box : {txtXMin_, txtXMax_, txtYMin_, txtYMax_})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { limitLostFocus(box); });
}

frmGraph::~frmGraph() = default;

void frmGraph::placeOnScreen() {
    const GraphWindowRect& r = graphWindowRect();
    if (r.Left != 0) {
        move(px(r.Left), px(r.Top));
        resize(px(r.Width), px(r.Height));
        return;
    }
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

GraphWindowRect frmGraph::rectTwips() const {
    const QPoint corner = isVisible() ? frameGeometry().topLeft() : pos();
    return {twips(corner.x()), twips(corner.y()), twips(width()), twips(height())};
}

void frmGraph::resizeEvent(QResizeEvent*) {
    // The frame keeps its size at the right; the graph takes the rest.
    const int margin = px(kMargin);
    const int frameLeft = width() - frameGraph_->width() - margin;
    frameGraph_->move(frameLeft, margin);
    graph_->setGeometry(QRect(margin, margin, std::max(0, frameLeft - 2 * margin), std::max(0, height() - 2 * margin)));
}

void frmGraph::closeEvent(QCloseEvent* event) {
    emit closedByUser();
    event->accept();
}

void frmGraph::cmbGraphType_Change() {
    const int index = cmbGraphType_->currentIndex();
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
    p.graphXMin = readLimit(graph_->get(dispid::RangeMinX));
    p.graphXMax = readLimit(graph_->get(dispid::RangeMaxX));
    p.graphYMin = readLimit(graph_->get(dispid::RangeMinY));
    p.graphYMax = readLimit(graph_->get(dispid::RangeMaxY));
    p.graphAutoRange = true;
    showLimits();
}

void frmGraph::optManualRange_Click() {
    frameManualRange_->setEnabled(true);
    graph_->put(dispid::AutoRange, Variant::boolean(false));
    applyManualLimits();
    modStats::graphParam().graphAutoRange = false;
    showLimits();
}

void frmGraph::applyManualLimits() {
    const modStats::GraphParam& p = modStats::graphParam();
    graph_->put(dispid::RangeMinX, Variant::single(p.graphXMin));
    graph_->put(dispid::RangeMaxX, Variant::single(p.graphXMax));
    graph_->put(dispid::RangeMinY, Variant::single(p.graphYMin));
    graph_->put(dispid::RangeMaxY, Variant::single(p.graphYMax));
}

void frmGraph::showLimits() {
    const modStats::GraphParam& p = modStats::graphParam();
    txtXMin_->setText(limitText(p.graphXMin));
    txtXMax_->setText(limitText(p.graphXMax));
    txtYMin_->setText(limitText(p.graphYMin));
    txtYMax_->setText(limitText(p.graphYMax));
}

// A typed limit: the number its text begins with; an empty box keeps the limit, and
// so does a number beyond the Single range ("1e39"), whose box shows the limit again.
void frmGraph::limitLostFocus(QLineEdit* box) {
    modStats::GraphParam& p = modStats::graphParam();
    struct Target {
        QLineEdit* box;
        host::DispId property;
        float* limit;
    };
    const Target targets[] = {{txtXMin_, dispid::RangeMinX, &p.graphXMin},
                              {txtXMax_, dispid::RangeMaxX, &p.graphXMax},
                              {txtYMin_, dispid::RangeMinY, &p.graphYMin},
                              {txtYMax_, dispid::RangeMaxY, &p.graphYMax}};
    for (const Target& t : targets) {
        if (t.box != box) continue;
        if (box->text().trimmed().isEmpty()) return;
        const float value = static_cast<float>(numtext::leadingNumber(box->text().toStdString()));
        if (!std::isfinite(value)) {
            box->setText(limitText(*t.limit));
            return;
        }
        graph_->put(t.property, Variant::single(value));
        *t.limit = value;
        return;
    }
}

}  // namespace qv::ui
