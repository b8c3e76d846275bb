#include "ui/tabs/TirStatTab.h"

#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "numbergrid/GridIds.h"
#include "statistics/drawAnalysis.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/FocusRow.h"
#include "ui/kit/TextRoom.h"
#include "ui/kit/UpDown.h"
#include "ui/kit/gridSelection.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace qv::ui {
namespace {

namespace dispid = dresmulet::dispid;
using host::Variant;

// Ball 0 is the complementary number, balls 1..6 the six numbers.
constexpr int kBalls = 7;
const QColor kComplUnselected(0, 128, 0), kComplSelected(128, 255, 128);
const QColor kNumberUnselected(192, 192, 0), kNumberSelected(255, 255, 192);
const QColor kInfoBackground(255, 255, 192);

constexpr int kTitleWidth = 855, kRowHeight = 315;
constexpr int kUpDownWidth = 240, kBoxWidth = 615, kInfoWidth = 2595;
constexpr int kBallWidth = 375;
constexpr int kListWidth = 4800;

bool contains(const std::vector<std::int16_t>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

void setBackground(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

QLabel* sunkenLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    return label;
}

// The names of the eight analyses, kind k at index k - 1.
const std::vector<std::string>& tirStatNames() {
    static const std::vector<std::string> names = {
        "Somme des numéros sans compl.",
        "Somme des numéros avec compl.",
        "Numéros pairs et impairs.",
        "Dernière apparition des numéros",
        "Dernière apparition des couples",
        "Dernière apparition des triplés",
        "Nbr max de num. de la même septaine",
        "Nbr max de num. de la même dizaine",
    };
    return names;
}

}  // namespace

TirStatTab::TirStatTab(QWidget* frame, host::ControlHandle* statSelection)
    : QWidget(frame), statSelection_(statSelection) {
    setObjectName("TirStatTab");
    setGeometry(frame->rect());
    const int W = width(), H = height();

    lblTirTitle_ = new QLabel("Tirage", this);
    lblTirTitle_->setObjectName("lblTirTitle");
    QFont bold = lblTirTitle_->font();
    bold.setBold(true);
    lblTirTitle_->setFont(bold);
    lblTirTitle_->setGeometry(tw(30), 0, tw(kTitleWidth), tw(kRowHeight));

    // An empty draw database gives the up-down no range: its arrows do nothing until
    // the draw list sets one.
    updnTirNbr_ = new UpDown(this);
    updnTirNbr_->setObjectName("updnTirNbr");
    updnTirNbr_->setRange(1, 0);
    updnTirNbr_->setGeometry(lblTirTitle_->x() + lblTirTitle_->width(), 0, tw(kUpDownWidth), tw(kRowHeight));
    txtTirNbr_ = new QLineEdit(this);
    txtTirNbr_->setObjectName("txtTirNbr");
    txtTirNbr_->setAlignment(Qt::AlignCenter);
    txtTirNbr_->setGeometry(updnTirNbr_->x() + updnTirNbr_->width(), 0, tw(kBoxWidth), tw(kRowHeight));
    updnTirNbr_->setBuddy(txtTirNbr_);
    connect(updnTirNbr_, &UpDown::Change, this, &TirStatTab::refresh);

    lblTirInfo_ = sunkenLabel(this, "lblTirInfo");
    lblTirInfo_->setFont(bold);
    setBackground(lblTirInfo_, kInfoBackground);
    lblTirInfo_->setGeometry(txtTirNbr_->x() + txtTirNbr_->width() + tw(60), 0, tw(kInfoWidth), tw(kRowHeight));

    // Ball 0 at the right edge; balls 1..6 left to right before it, 30 twips apart.
    for (int i = 0; i < kBalls; ++i) {
        QLabel* ball = sunkenLabel(this, QString("lblNumTir%1").arg(i));
        ball->setCursor(Qt::PointingHandCursor);
        ball->installEventFilter(this);
        lblNumTir_[static_cast<std::size_t>(i)] = ball;
    }
    setBackground(lblNumTir_[0], kComplSelected);
    setBackground(lblNumTir_[1], kNumberUnselected);
    for (int i = 2; i < kBalls; ++i) setBackground(lblNumTir_[static_cast<std::size_t>(i)], kNumberSelected);
    const int w = tw(kBallWidth);
    const int left0 = W - tw(60) - w;
    lblNumTir_[0]->setGeometry(left0, 0, w, tw(kRowHeight));
    for (int i = 6; i >= 1; --i)
        lblNumTir_[static_cast<std::size_t>(i)]->setGeometry(left0 - tw(240) - w - (7 - i) * (w + tw(30)), 0, w,
                                                             tw(kRowHeight));

    // The two lists side by side below the first row, their bottoms inside the frame.
    const int listTop = lblTirTitle_->y() + lblTirTitle_->height() + tw(120);
    const int listHeight = H - listTop - tw(60);
    // The two lists hold the longest texts of the window. The desktop's face is wider
    // than the 8-point face the window's twips were designed for (it matches those
    // widths only at 7.5 points), and the window's fixed size leaves no room to widen
    // the lists enough for the window's own face: they take the 8-point face, so that
    // both show their labels whole side by side.
    const QFont listFont = designFace(font(), 8);
    lvwTirStat_ = new QTreeWidget(this);
    lvwTirStat_->setObjectName("lvwTirStat");
    lvwTirStat_->setFont(listFont);
    lvwTirStat_->setGeometry(tw(30), listTop, tw(kListWidth), listHeight);
    lvwTirStat_->setRootIsDecorated(false);
    lvwTirStat_->setUniformRowHeights(true);
    outlineFocusRow(lvwTirStat_);
    lvwTirStat_->setHeaderLabels({"Type de recherche", "Résultat"});
    lvwTirStat_->header()->setSectionsMovable(false);
    // "Résultat" as narrow as its heading; the labels take the rest of the width.
    lvwTirStat_->header()->setStretchLastSection(false);
    const int resultWidth = lvwTirStat_->header()->sectionSizeHint(1);
    lvwTirStat_->setColumnWidth(1, resultWidth);
    // Room is kept for the vertical scroll bar that long results bring. The list is
    // widened where the longest label would not fit its design width.
    const int chrome = resultWidth + listChrome(lvwTirStat_);
    int labelWidth = 0;
    for (const char* label : {modStats::kSumWithoutComplLabel, modStats::kSumWithComplLabel})
        labelWidth = std::max(labelWidth, columnWidthForText(lvwTirStat_, QString::fromUtf8(label)));
    lvwTirStat_->resize(std::max(lvwTirStat_->width(), labelWidth + chrome), listHeight);
    lvwTirStat_->setColumnWidth(0, lvwTirStat_->width() - chrome);
    lvwTirStat_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    lstStatTirType_ = new QListWidget(this);
    lstStatTirType_->setFont(listFont);
    lstStatTirType_->setObjectName("lstStatTirType");
    const int typesLeft = lvwTirStat_->x() + lvwTirStat_->width() + tw(60);
    lstStatTirType_->setGeometry(typesLeft, listTop, W - typesLeft - tw(60), listHeight);
    for (const std::string& name : tirStatNames()) {
        auto* item = new QListWidgetItem(qtext(name), lstStatTirType_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    outlineFocusRow(lstStatTirType_);
    connect(lstStatTirType_, &QListWidget::itemChanged, this, &TirStatTab::refresh);
}

void TirStatTab::setDrawRange(int count) {
    updnTirNbr_->setMax(count);
    updnTirNbr_->setMin(1);
    // The latest draw is shown even when the value stays (a refill after a change of it).
    if (updnTirNbr_->Value() == count) refresh();
    else updnTirNbr_->setValue(count);
}

void TirStatTab::refresh() {
    const int n = updnTirNbr_->Value();
    // Only existing draws reach the database; the range may be stale once the
    // database has been emptied.
    if (n < 1 || n > drawDB().Count()) return;
    const dbComb& draw = drawDB().Item(n);
    lblTirInfo_->setText("Tirage N° " + plainNumber(draw.id) + " du " + qtext(oledate::shortDate(draw.day)));

    for (int i = 1; i <= 6; ++i) lblNumTir_[static_cast<std::size_t>(i)]->setText(twoDigits(draw.comb().num(i)));
    lblNumTir_[0]->setText(twoDigits(draw.comb().compl_));
    const std::vector<std::int16_t> selected = selectedNumbers();
    for (int i = 0; i < kBalls; ++i)
        paintBall(i, contains(selected, lblNumTir_[static_cast<std::size_t>(i)]->text().toInt()));

    std::vector<std::int32_t> kinds{0};  // 1-based
    for (int k = 0; k < lstStatTirType_->count(); ++k)
        if (lstStatTirType_->item(k)->checkState() == Qt::Checked) kinds.push_back(k + 1);
    std::vector<std::int32_t> values;
    std::vector<std::string> labels;
    std::int32_t rows = 0;
    modStats::analyseTir(n, values, labels, rows, kinds, static_cast<std::int32_t>(kinds.size()) - 1);

    lvwTirStat_->clear();
    QList<QTreeWidgetItem*> items;
    for (std::int32_t r = 1; r <= rows; ++r) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, qtext(labels[static_cast<std::size_t>(r)]));
        item->setText(1, twoDigits(values[static_cast<std::size_t>(r)]));
        items.append(item);
    }
    lvwTirStat_->addTopLevelItems(items);
}

std::vector<std::int16_t> TirStatTab::selectedNumbers() const {
    return statSelection_ ? gridSelection(*statSelection_) : std::vector<std::int16_t>{};
}

void TirStatTab::paintBall(int index, bool selected) {
    const QColor& colour = index == 0 ? (selected ? kComplSelected : kComplUnselected)
                                      : (selected ? kNumberSelected : kNumberUnselected);
    setBackground(lblNumTir_[static_cast<std::size_t>(index)], colour);
}

// Toggles the ball's number in the statistics selection; the grid's own Click then
// updates the statistics tab. A ball with no number (no draw shown yet) does nothing,
// and the ball's colour follows what the grid holds afterwards (a full grid refuses).
void TirStatTab::ballClick(int index) {
    const int x = lblNumTir_[static_cast<std::size_t>(index)]->text().toInt();
    if (!statSelection_ || x < 1 || x > 49) return;
    statSelection_->call(dispid::SelectNumber, {Variant::integer(static_cast<std::int16_t>(x))});
    paintBall(index, contains(selectedNumbers(), x));
}

bool TirStatTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kBalls; ++i)
            if (watched == lblNumTir_[static_cast<std::size_t>(i)]) {
                ballClick(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv::ui
