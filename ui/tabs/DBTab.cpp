#include "ui/tabs/DBTab.h"

#include "core/debugLog.h"
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "numbergrid/GridIds.h"
#include "controlhost/ControlHost.h"
#include "ui/kit/GridListView.h"
#include "ui/kit/Toolbar.h"
#include "ui/kit/numberText.h"
#include "ui/models/DrawListModel.h"
#include "ui/shell/twips.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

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

// The positions of the commands that act on the draw selected.
constexpr int kModify = 3;
constexpr int kRemove = 4;

constexpr int kGridWidthTwips = 1815;
constexpr int kDescHeightTwips = 315;

void log(const std::string& message) { logLine("frmMain", "frmUpdateDBList", message); }

}  // namespace

DBTab::DBTab(QWidget* frame, int stripWidth) : QWidget(frame) {
    setObjectName("DBTab");
    setGeometry(frame->rect());

    tbarDB_ = makeTabToolbar(this, "tbarDB", kButtons, [this](int position) { buttonClick(position); });

    draws_ = new DrawListModel(this);
    lvwDBcomb_ = new GridListView(this);
    lvwDBcomb_->setObjectName("lvwDBcomb");
    frmInitDBList();
    // "Modifier" and "Supprimer" act on the first selected row: a click, a key or Ctrl+A
    // that changes the selection shows that draw and enables them; a selection taken
    // away disables them and leaves the draw shown as it is (the grid shows the last
    // draw shown until the next refill or row click). A move that selects nothing (Ctrl
    // with a moving key) changes nothing.
    connect(lvwDBcomb_, &GridListView::selectionChanged, this, [this] { followSelection(); });

    lblDBCombDesc_ = new QLabel(this);
    lblDBCombDesc_->setObjectName("lblDBCombDesc");
    lblDBCombDesc_->setAlignment(Qt::AlignCenter);
    lblDBCombDesc_->setFrameShape(QFrame::Box);
    lblDBCombDesc_->setStyleSheet("background: rgb(255, 255, 192);");

    grdDB_ = host::ControlHandle::create(dresmulet::kGridProgId, this);
    grdDB_->widget()->setObjectName("grdDB");
    followSelection();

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
    lvwDBcomb_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwDBcomb_->setColumnWidths(b, a);  // the date, then the draw of the day and the seven numbers
    lvwDBcomb_->setModel(draws_);
    lvwDBcomb_->resize(9 * a + b, lvwDBcomb_->height());
}

void DBTab::frmUpdateDBList() {
    log("Remplissage de la liste des combinaisons");
    const dbCombs& db = drawDB();
    // The rows read the draws where the database keeps them: the list holds no copy.
    draws_->show(db);
    log("-> Remplissage OK");
    log("-> " + std::to_string(db.Count()) + " combinaisons");
    const int n = db.Count();
    if (onDrawRange) onDrawRange(n);
    log("-> Sélection du premier item");
    // The refill selects no row: the latest draw is shown, and the commands on one draw
    // wait for the user's choice.
    followSelection();
    if (n > 0) showDraw(n);
}

int DBTab::frmGetSelectedDBComb() const { return lvwDBcomb_->selectedRow(); }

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

void DBTab::followSelection() {
    const int k = frmGetSelectedDBComb();
    // Disabled, they show that they have no draw to act on: the draw shown after a refill
    // is the latest one, not one the user chose.
    for (QAction* command : oneDrawCommands()) command->setEnabled(k > 0);
    if (k > 0) showDraw(k);
}

std::array<QAction*, 2> DBTab::oneDrawCommands() const {
    const QList<QAction*> commands = tbarDB_->actions();
    return {commands.at(kModify - 1), commands.at(kRemove - 1)};
}

void DBTab::buttonClick(int position) {
    dbCombs& db = drawDB();
    switch (position) {
    case 1:
        if (!db.ImportFdjFile()) return;
        frmUpdateDBList();
        break;
    case 2:
        // An addition given up (in a dialog, or at its save's wait) leaves the list as it
        // was: its rows, their selection, its place and the draw shown.
        if (!db.AddNewDBComb()) return;
        frmUpdateDBList();
        break;
    case kModify:
    case kRemove: {
        const int k = frmGetSelectedDBComb();
        if (k < 1) return;  // the commands are disabled then
        // The row acted on is brought into view first, so that it is seen behind the
        // number selector, and its place stays in view after the refill, which
        // would show the list's top.
        lvwDBcomb_->scrollTo(k - 1);
        const int top = lvwDBcomb_->topRow();
        // The change is made in memory, then saved, which may wait for another copy's
        // save of the file: the list shows the draws the file holds until then (the
        // model reads them from the database), and keeps its rows selected when the
        // save is given up.
        if (!(position == kModify ? db.modify(k) : db.Remove(k))) break;
        frmUpdateDBList();
        lvwDBcomb_->setTopRow(top);
        break;
    }
    case 5: db.PrintDB(); break;
    case 6: db.ExportDB(); break;
    default: return;
    }
    if (onStatusChanged) onStatusChanged();
}

}  // namespace qv::ui
