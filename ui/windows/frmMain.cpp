/*
 * Builds the fixed-size main window: menus, a tab strip with one hidden frame per tab, and two
 * status panels. It then runs a loading sequence that puts each tab's page into its frame. The tab
 * pages talk to each other only through callbacks wired here, such as draw count to status panel,
 * draw list to spinners, and game commands to the other tabs. Those callbacks read the tab
 * pointers each time they run and treat a null tab as absent. Each loading step and each game
 * command runs inside guarded, which turns an exception into the system-error box.
 */
#include "ui/windows/frmMain.h"

#include "core/appInfo.h"
#include "core/debugLog.h"
#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/help.h"
#include "core/printing/modPrinter.h"
#include "core/services/services.h"
#include "controlhost/ControlHost.h"
#include "ui/shell/twips.h"
#include "ui/tabs/DBTab.h"
#include "ui/kit/gridSelection.h"
#include "ui/tabs/PronoTab.h"
#include "ui/windows/frmTestProno.h"
#include "ui/tabs/StatTab.h"
#include "ui/windows/frmGraphParam.h"
#include "ui/tabs/EliminTab.h"
#include "ui/tabs/TirStatTab.h"
#include "ui/windows/frmAbout.h"
#include "ui/windows/frmGridParam.h"
#include "ui/tabs/GameCommands.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/SystemCreator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>

#include <new>

namespace qv::ui {
namespace {

// Caption and tooltip of one tab, in the order the tabs are added to the strip.
struct TabInfo {
    const char* caption;
    const char* tooltip;
};

// The position in this table is the tab index that switchTab and frameTab use. It must match the
// frame numbers given to the tab initialisers: 0 database, 1 statistics, 2 per-draw analysis, 3
// eliminators, 4 games, 5 forecasts.
constexpr std::array<TabInfo, frmMain::kTabCount> kTabs = {{
    {"Base de données", "Gestion de la base de données des tirages"},
    {"Statistiques", "Etude statistique des tirages de la base de données"},
    {"Analyse par tirage", "Analyse des numéros sortis pour un tirage"},
    {"Eliminateurs", "Permet de définir les fonctions d'élimination de combinaison"},
    {"Jeux", "Edition de jeux et gestion de ces derniers"},
    {"Pronostiques", "Permet de configurer et de tester des méthodes de pronostiques"},
}};

// Tab strip: 60 twips from the client area's left and top, 8415 x 6435 twips.
constexpr int kStripLeft = 60, kStripTop = 60, kStripWidth = 8415, kStripHeight = 6435;

// Writes one debug-log line tagged with this window and the given procedure name.
void log(const char* procedure, const std::string& message) {
    logLine("frmMain", procedure, message);
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromStdString(curAppInfo().fullName));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildMenus();
    buildTabs();
    buildStatusBar();
    setFixedSize(tw(kMainWindowWidth), tw(kMainWindowHeight));

    // A failure here skips the rest of the block. frmInitTab has its own guarded, though, so an
    // error inside it is reported there and loading still goes on to the payouts and the draw
    // count.
    guarded([this] {
        log("Load", "Chargement de la fenêtre");
        log("Load", "Initialisation des onglets");
        frmInitTab();
        log("Load", "Mise à jour des rapports de gain");
        frmShowRapport();
        showDrawCount();
        log("Load", "Fin de chargement de la fenêtre");
    });
}

// bad_alloc is caught before std::exception, which it derives from; otherwise its own branch could
// never run. Each branch closes the debug log before it shows the box. Exceptions outside these
// four kinds are not caught here.
void frmMain::guarded(const std::function<void()>& procedure) {
    try {
        procedure();
    } catch (const SystemError& e) {
        debugLog().close();
        showSystemError(e.number(), e.what());
    } catch (const host::HostError& e) {
        debugLog().close();
        showSystemError(kErrCannotCreateControl, e.what());
    } catch (const std::bad_alloc&) {
        debugLog().close();
        showSystemError(kErrOutOfMemory, systemErrorDescription(kErrOutOfMemory));
    } catch (const std::exception& e) {
        debugLog().close();
        showSystemError(kErrInternal, e.what());
    }
}

// Each menu's name is put on both the QMenu and its menu-bar action, so a lookup by name finds
// either object.
void frmMain::buildMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto addEntry = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    menuBar()->setObjectName("menuBar");
    QMenu* file = addMenu("mnuFile", "Fichier");
    connect(addEntry(file, "mnuPrintCanvas", "Imprimer le canevas"), &QAction::triggered, this,
            [] { modPrinter::printCanvas(); });
    connect(addEntry(file, "mnuExit", "Quitter"), &QAction::triggered, this, &QWidget::close);

    QMenu* config = addMenu("mnuConfig", "Configuration");
    connect(addEntry(config, "mnuPrinter", "Paramètres d'impression"), &QAction::triggered, this,
            [] { modPrinter::selectPrinter(); });
    // Each dialog is created on the stack and run modally with exec. It is destroyed when the
    // lambda returns. The dialog stores its own values on OK, so its result is not read here.
    connect(addEntry(config, "mnuGrid", "Paramètres des grilles"), &QAction::triggered, this, [this] {
        frmGridParam dialog(this);
        dialog.exec();
    });
    connect(addEntry(config, "mnuGraphParam", "Paramètres des graphiques"), &QAction::triggered, this, [this] {
        frmGraphParam dialog(this);
        dialog.exec();
    });

    QMenu* help = addMenu("mnuHlp", "?");
    QAction* helpEntry = addEntry(help, "mnuHelp", "Aide");
    // The application-wide context lets F1 open help from any top-level window, not only while the
    // main window has focus.
    helpEntry->setShortcut(Qt::Key_F1);
    helpEntry->setShortcutContext(Qt::ApplicationShortcut);
    connect(helpEntry, &QAction::triggered, this, [] { showProgramHelp(); });
    connect(addEntry(help, "mnuAbout", "A propos"), &QAction::triggered, this, [this] {
        frmAbout about(this);
        about.exec();
    });
}

void frmMain::buildTabs() {
    auto* client = new QWidget(this);
    client->setObjectName("clientArea");
    setCentralWidget(client);

    TabStrip_ = new QTabBar(client);
    TabStrip_->setObjectName("TabStrip");
    QFont bold = designFace(TabStrip_->font(), 8.25);
    bold.setBold(true);
    TabStrip_->setFont(bold);
    for (const auto& tab : kTabs) {
        const int index = TabStrip_->addTab(QString::fromUtf8(tab.caption));
        TabStrip_->setTabToolTip(index, QString::fromUtf8(tab.tooltip));
    }
    // Position and width come from twips. The height is the tab bar's own size hint, so the tab
    // row is as tall as its font needs.
    TabStrip_->setGeometry(tw(kStripLeft), tw(kStripTop), tw(kStripWidth), TabStrip_->sizeHint().height());

    // A panel under the strip draws the tab strip's body, behind the frames.
    auto* body = new QFrame(client);
    body->setObjectName("TabStripBody");
    body->setFrameShape(QFrame::StyledPanel);
    // The panel starts one pixel above the tab row's bottom edge, so the tabs overlap its border.
    // For example, a 22-pixel tab row puts the panel's top at the strip top plus 21. The panel is
    // one pixel taller to make up for it.
    body->setGeometry(tw(kStripLeft), tw(kStripTop) + TabStrip_->sizeHint().height() - 1, tw(kStripWidth),
                      tw(kStripHeight) - TabStrip_->sizeHint().height() + 1);

    for (int i = 0; i < kTabCount; ++i) {
        auto* frame = new QFrame(client);
        frame->setObjectName(QString("frameTab%1").arg(i));
        frame->hide();
        frames_[static_cast<std::size_t>(i)] = frame;
    }
    // The signal is connected only after the tabs and all six frames exist. Because of this,
    // adding the first tab cannot call switchTab on empty frames_.
    connect(TabStrip_, &QTabBar::currentChanged, this, &frmMain::switchTab);
}

void frmMain::buildStatusBar() {
    statusBar()->setObjectName("StatusBar");
    statusPanel1_ = new QLabel;
    statusPanel1_->setObjectName("StatusBarPanel1");
    statusPanel1_->setToolTip("Nombre de tirages de la base de données");
    statusPanel2_ = new QLabel;
    statusPanel2_->setObjectName("StatusBarPanel2");
    statusPanel2_->setToolTip("Nombre de numéros sélectionnés à partir de l'analyse statistique");
    statusBar()->addWidget(statusPanel1_);
    // Stretch 1 gives the selection-count panel all the width the draw-count panel does not use.
    statusBar()->addWidget(statusPanel2_, 1);
    statusBar()->setSizeGripEnabled(false);
}

// The initialisers depend on their order. The per-draw analysis tab takes the statistics tab's
// number grid, so statistics must come first. The draw list is refilled last because that refill
// reports the new draw count to the spinners of tabs that must already exist.
void frmMain::frmInitTab() {
    guarded([this] {
        log("frmInitTab", "Mise en place des frames des onglets");
        // The frame box: inside the strip, below its tabs.
        const int left = tw(kStripLeft + 50), top = tw(kStripTop + 400);
        const int width = tw(kStripWidth - 100), height = tw(kStripHeight - 500);
        log("frmInitTab", "Dimensionnement des frames");
        for (QFrame* frame : frames_) {
            frame->hide();
            frame->setGeometry(left, top, width, height);
            frame->hide();
        }
        log("frmInitTab", "Onglet courant par défaut");
        // After the six addTab calls the current index is 0, the database tab. Only that frame is
        // shown.
        curTab_ = TabStrip_->currentIndex();
        frames_[static_cast<std::size_t>(curTab_)]->show();

        log("frmInitTab", "Initialisation de l'onglet de gestion de base de données");
        frmInitDBTab();
        log("frmInitTab", "Initialisation de l'onglet de statistiques");
        frmInitStatTab();
        log("frmInitTab", "Initialisation de l'onglet des éliminateurs");
        frmInitEliminTab();
        log("frmInitTab", "Initialisation de l'onglet des jeux");
        frmInitGameTab();
        log("frmInitTab", "Initialisation de l'onglet des statistiques par tirage");
        frmInitTirStatTab();
        log("frmInitTab", "Initialisation de l'onglet de pronostiques");
        frmInitPronoTab();
        log("frmInitTab", "Mise à jour de la base de données des tirages");
        frmUpdateDBList();
    });
}

void frmMain::switchTab(int index) {
    // A negative index means the strip has no current tab; reselecting the shown tab does nothing.
    // The new frame is shown before the old one is hidden. curTab_ is updated last so that the
    // hide still uses the old index.
    if (index < 0 || index == curTab_) return;
    frames_[static_cast<std::size_t>(index)]->show();
    frames_[static_cast<std::size_t>(curTab_)]->hide();
    curTab_ = index;
}

void frmMain::showDrawCount() {
    // For example, an empty database shows "0 combinaisons dans la base de données".
    statusPanel1_->setText(QString::number(drawDB().Count()) + " combinaisons dans la base de données");
}

void frmMain::frmInitDBTab() {
    // The database tab passes its status changes and new draw counts back through these two
    // callbacks. Those keep panel 1 and the other tabs' draw spinners current.
    dbTab_ = new DBTab(frameTab(0), TabStrip_->width());
    dbTab_->onStatusChanged = [this] { showDrawCount(); };
    dbTab_->onDrawRange = [this](int count) { setDrawRanges(count); };
}

void frmMain::setDrawRanges(int count) {
    // Every draw spinner also follows an emptied database (1 to 0), so that no
    // command reads a draw that is gone.
    if (statTab_) statTab_->setDrawRange(count);
    if (gameTab_) gameTab_->setDrawRange(count);
    if (tirStatTab_) tirStatTab_->setDrawRange(count);
    // The forecast tab's tester may not exist, so both pointers are checked before its spinner is
    // set.
    if (pronoTab_ && pronoTab_->tester()) pronoTab_->tester()->setDrawRange(count);
}

void frmMain::frmUpdateDBList() {
    guarded([this] {
        if (dbTab_) dbTab_->frmUpdateDBList();
    });
}

void frmMain::frmInitStatTab() {
    // The statistics tab and the game commands get the same mainSelector_, so both work on one
    // shared selection.
    statTab_ = new StatTab(frameTab(1), mainSelector_);
    statTab_->onSelectionChanged = [this] { frmShowSelectedCount(); };
}

void frmMain::frmShowSelectedCount() {
    if (statTab_) statusPanel2_->setText(statTab_->selectedCountText());
}

void frmMain::frmInitGameTab() {
    gameTab_ = new GameTab(frameTab(4));
    wireGameCommands();
}

void frmMain::wireGameCommands() {
    GameTab* tab = gameTab_;
    GameCommands::Controls controls;
    controls.lvwGame = tab->lvwGame();
    controls.chkUpdateList = tab->chkUpdateList();
    controls.lvwGameDef = tab->lvwGameDef();
    controls.cmbGameType = tab->cmbGameType();
    controls.txtNrandomGrid = tab->txtNrandomGrid();
    for (int i = 0; i < 3; ++i) controls.chkSelect[static_cast<std::size_t>(i)] = tab->chkSelect(i);
    GameCommands::Sources sources;
    sources.curGameDesignTab = [tab] { return tab->curGameDesignTab(); };
    // The source lambdas look up statTab_ and pronoTab_ when they are called, not when they are
    // built. That way the forecast tab, which is created later, is still found. A missing tab
    // gives an empty number list.
    sources.statSelection = [this] {
        return statTab_ ? gridSelection(*statTab_->grdStatNbrSelector()) : std::vector<std::int16_t>{};
    };
    sources.pronoSelection = [this] {
        return pronoTab_ ? pronoTab_->tickedNumbers() : std::vector<std::int16_t>{};
    };
    sources.getEliminators = [this] { frmGetEliminators(); };
    sources.gameChanged = [tab] { tab->currentGameChanged(); };
    sources.afterGameListFilled = [tab] { tab->updVerifComb_Change(); };
    gameCommands_ = new GameCommands(controls, std::move(sources), mainSelector_, tab);

    SystemCreator::Controls counters;
    counters.updnNFixed = tab->updnNFixed();
    counters.updnNWin = tab->updnNWin();
    counters.updnNChoosen = tab->updnNChoosen();
    counters.lvwGameDef = tab->lvwGameDef();
    counters.lblnGameDefComb = tab->lblnGameDefComb();
    counters.lblCost = tab->lblCost();
    // A system added, deleted or renamed shows in the system lists of "Réduits" and
    // "Pos. fixes" without a notice (onSystemsChanged): they refill their combo box
    // each time they are shown.
    systemCreator_ = new SystemCreator(counters, tab);

    // The buttons and the print menu run inside guarded. The update-list and design-tab callbacks
    // do not, so an exception from them is not turned into the error box here.
    tab->onGameButton = [this](int i) { guarded([&] { gameCommands_->gameButtonClick(i); }); };
    tab->onGamePrintMenu = [this](int e) { guarded([&] { gameCommands_->gameMenuClick(e); }); };
    tab->onUpdateListClick = [this] { gameCommands_->updateListClicked(); };
    tab->onGameDefButton = [this](int i) { guarded([&] { gameCommands_->gameDefButtonClick(i); }); };
    tab->onDesignTabShown = [this](int t) { gameCommands_->designTabShown(t); };
    tab->onCreateGameButton = [this](int i) {
        guarded([&] {
            // The create-game toolbar numbers its buttons 1 add, 2 list, 3 compute. Any other
            // number does nothing.
            switch (i) {
            case 1: systemCreator_->add(); break;
            case 2: systemCreator_->openList(this); break;
            case 3: systemCreator_->compute(); break;
            default: break;
            }
        });
    };
}

void frmMain::frmShowRapport() {
    if (gameTab_) gameTab_->frmShowRapport();
}

void frmMain::frmInitPronoTab() { pronoTab_ = new PronoTab(frameTab(5)); }

void frmMain::frmInitEliminTab() { eliminTab_ = new EliminTab(frameTab(3)); }

void frmMain::frmGetEliminators() {
    if (eliminTab_) eliminTab_->frmGetEliminators();
}

void frmMain::frmInitTirStatTab() {
    // If the statistics tab is missing, the per-draw analysis tab gets no number grid (nullptr).
    tirStatTab_ = new TirStatTab(frameTab(2), statTab_ ? statTab_->grdStatNbrSelector() : nullptr);
}

bool frmMain::confirmExit() {
    // Only a Yes answer returns true. No, or closing the box, keeps the program running.
    return messages().messageBox("Etes-vous sûr de vouloir quitter " + curAppInfo().name + "?", curAppInfo().name,
                                 MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

// Quitter also goes through close, so the menu and the title bar both lead to this question.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    // The other top-level windows, such as the ownerless graph window, are closed first. Then the
    // debug log is closed and the close is accepted, so no window is left open once the main
    // window goes.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->close();
    debugLog().close();
    event->accept();
}

}  // namespace qv::ui
