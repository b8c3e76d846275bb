#include "ui/tabs/DBTab.h"

#include "core/debugLog.h"
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "numbergrid/GridIds.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/numberText.h"
#include "ui/shell/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

namespace qv::ui {
namespace {

namespace dispid = dresmulet::dispid;
using host::Variant;

constexpr ToolbarButton kButtons[] = {
    {"Importer", "Importer des tirages depuis un fichier texte de la française des jeux", "import"},
    {"Ajouter", "Ajouter une combinaison à la base de données des tirages", "add"},
    {"Modifier", "Modifier une combinaison de la base de données des tirages", "edit"},
    {"Supprimer", "Supprimer une combinaison de la base de données des tirages", "elimin"},
    {"Imprimer", "Imprimer la base de données des tirages", "print"},
    {"Exporter", "Exporter la base de données des tirages", "export"},
};

constexpr int kGridWidthTwips = 1815;
constexpr int kDescHeightTwips = 315;

void log(const std::string& message) { logLine("frmMain", "frmUpdateDBList", message); }

}  // namespace

DBTab::DBTab(QWidget* frame, int stripWidth) : QWidget(frame) {
    setObjectName("DBTab");
    setGeometry(frame->rect());

    tbarDB_ = makeTabToolbar(this, "tbarDB", kButtons, [this](int position) { buttonClick(position); });

    lvwDBcomb_ = new QTreeWidget(this);
    lvwDBcomb_->setObjectName("lvwDBcomb");
    frmInitDBList();
    connect(lvwDBcomb_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showDraw(lvwDBcomb_->indexOfTopLevelItem(item) + 1); });
    // Moving through the list with the keyboard shows the draw as a click does.
    connect(lvwDBcomb_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) showDraw(lvwDBcomb_->indexOfTopLevelItem(item) + 1);
    });

    lblDBCombDesc_ = new QLabel(this);
    lblDBCombDesc_->setObjectName("lblDBCombDesc");
    lblDBCombDesc_->setAlignment(Qt::AlignCenter);
    lblDBCombDesc_->setFrameShape(QFrame::Box);
    lblDBCombDesc_->setStyleSheet("background: rgb(255, 255, 192);");

    grdDB_ = host::ControlHandle::create(dresmulet::kGridProgId, this);
    grdDB_->widget()->setObjectName("grdDB");

    // Layout: the list under the toolbar, the description level with it, the grid
    // below the description, its bottom level with the list's.
    const int listTop = tbarDB_->y() + tbarDB_->height() + tw(10);
    const int listLeft = tw(10);
    lvwDBcomb_->setGeometry(listLeft, listTop, lvwDBcomb_->width(), frame->height() - listTop);
    const int free = stripWidth - lvwDBcomb_->width() - tw(kGridWidthTwips);
    const int descLeft = listLeft + lvwDBcomb_->width() + tw(30);
    lblDBCombDesc_->setGeometry(descLeft, listTop, frame->width() - descLeft, tw(kDescHeightTwips));
    const int gridTop = listTop + lblDBCombDesc_->height() + tw(60);
    grdDB_->setGeometry(QRect(listLeft + lvwDBcomb_->width() + free / 2, gridTop, tw(kGridWidthTwips),
                              lvwDBcomb_->height() - lblDBCombDesc_->height() - tw(60)));
}

DBTab::~DBTab() = default;

void DBTab::frmInitDBList() {
    const QFontMetrics metrics(lvwDBcomb_->font());
    const int a = metrics.horizontalAdvance(" 000 ") + 8;  // a little room for the cell margins
    const int b = metrics.horizontalAdvance(" 00/00/0000 ") + 8;
    lvwDBcomb_->setRootIsDecorated(false);
    lvwDBcomb_->setUniformRowHeights(true);
    lvwDBcomb_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwDBcomb_->setAllColumnsShowFocus(true);
    lvwDBcomb_->setHeaderLabels({"Date", "T", "1", "2", "3", "4", "5", "6", "C"});
    lvwDBcomb_->header()->setStretchLastSection(false);
    lvwDBcomb_->header()->setSectionsMovable(false);
    lvwDBcomb_->setColumnWidth(0, b);
    for (int c = 1; c < 9; ++c) {
        lvwDBcomb_->setColumnWidth(c, a);
        lvwDBcomb_->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    lvwDBcomb_->resize(9 * a + b, lvwDBcomb_->height());
}

void DBTab::frmUpdateDBList() {
    lvwDBcomb_->clear();
    log("Remplissage de la liste des combinaisons");
    const dbCombs& db = drawDB();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(db.Count());
    for (const dbComb& draw : db) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, QString::fromStdString(oledate::shortDate(draw.day)));
        row->setText(1, plainNumber(draw.id));
        for (int j = 1; j <= 6; ++j) row->setText(1 + j, plainNumber(draw.comb().num(j)));
        row->setText(8, plainNumber(draw.comb().compl_));
        for (int c = 1; c < 9; ++c) row->setTextAlignment(c, Qt::AlignCenter);
        rows.append(row);
    }
    lvwDBcomb_->addTopLevelItems(rows);
    log("-> Remplissage OK");
    log("-> " + std::to_string(db.Count()) + " combinaisons");
    const int n = db.Count();
    if (onDrawRange) onDrawRange(n);
    log("-> Sélection du premier item");
    if (n > 0) showDraw(n);
}

int DBTab::frmGetSelectedDBComb() const {
    for (int i = 0; i < lvwDBcomb_->topLevelItemCount(); ++i)
        if (lvwDBcomb_->topLevelItem(i)->isSelected()) return i + 1;
    return 0;
}

void DBTab::showDraw(int k) {
    const dbCombs& db = drawDB();
    if (k < 1 || k > db.Count()) return;
    const dbComb& draw = db.Item(k);
    grdDB_->put(dispid::Enabled, Variant::boolean(true));
    grdDB_->put(dispid::MaxSelected, Variant::integer(7));
    grdDB_->call(dispid::Clear);
    for (int j = 1; j <= 6; ++j) grdDB_->call(dispid::SelectNumber, {Variant::integer(draw.comb().num(j))});
    grdDB_->call(dispid::SelComp, {Variant::integer(draw.comb().compl_)});
    grdDB_->put(dispid::Enabled, Variant::boolean(false));
    lblDBCombDesc_->setText("Tirage n° " + plainNumber(draw.id) + " du " + QString::fromStdString(oledate::shortDate(draw.day)));
}

void DBTab::buttonClick(int position) {
    dbCombs& db = drawDB();
    switch (position) {
    case 1:
        if (!db.ImportFdjFile()) return;
        frmUpdateDBList();
        break;
    case 2:
        db.AddNewDBComb();
        frmUpdateDBList();
        break;
    case 3:
    case 4: {
        const int k = frmGetSelectedDBComb();
        if (k < 1) return;
        if (position == 3) db.modify(k);
        else db.Remove(k);
        frmUpdateDBList();
        break;
    }
    case 5: db.PrintDB(); break;
    case 6: db.ExportDB(); break;
    default: return;
    }
    if (onStatusChanged) onStatusChanged();
}

}  // namespace qv::ui
