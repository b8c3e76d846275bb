// The progress dialog behind the import: its controls, the main window it
// disables, and its Cancel button pressed while the import runs.
#include "../core/drawFixtures.h"
#include "support/FakeServices.h"
#include "ui/services/QtServices.h"
#include "ui/windows/frmProgress.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

// The import has set its texts and its Cancel mark and reads its lines.
bool importRunning(QWidget* w) { return !w->findChild<QLabel*>("lblInfo")->text().isEmpty(); }

// Fixture: a database pointed at a temporary folder and loaded, a shown main window named
// "frmMain", the Qt progress and event services put in place of the installed ones, and a 400-draw
// results file queued as the fake file dialog's answer.
class ImportWithProgress : public ::testing::Test {
protected:
    void SetUp() override {
        initIdentity();
        pointAt(db, folder);
        db.load();
        mainWindow.setObjectName("frmMain");
        mainWindow.show();
        Services s = installedServices();
        s.progress = &qtProgress;
        s.events = &qtEvents;
        scope.emplace(s);
        std::vector<Draw> draws;
        // Year 2000 + i / 200, month 1 + (i / 20) % 12 and day 1 + i % 20 give 400 distinct real
        // dates; e.g. i = 245 gives 2001, month 1, day 6. Days stay within 1..20, so every month
        // holds them.
        for (int i = 0; i < 400; ++i) draws.push_back({2000 + i / 200, 1 + (i / 20) % 12, 1 + i % 20, 1, {1, 2, 3, 4, 5, 6, 7}});
        fakes.fileDialogs.answers.push_back(folder.write("resultats.csv", resultsFile(draws)));
    }
    TempFolder folder;
    FakeServices fakes;
    ui::QtProgress qtProgress;
    ui::QtEvents qtEvents;
    // Optional, so the scope is built in SetUp once the services are chosen; declared after
    // qtProgress and qtEvents, it is destroyed before the services it points at.
    std::optional<ScopedServices> scope;
    QWidget mainWindow;
    dbCombs db;
};

TEST_F(ImportWithProgress, CancelStopsTheImportAndChangesNothing) {
    const std::string before = folder.read("tirages.dbl");
    bool mainWindowWasDisabled = false;
    // The handler waits for importRunning, so Cancel is clicked only once the import has set its
    // texts and reads its lines, not while the window is merely shown.
    whenShown("frmProgress", [&](QWidget* w) {
        // Read inside the handler: once the import returns, the main window is enabled again.
        mainWindowWasDisabled = !mainWindow.isEnabled();
        EXPECT_EQ(w->windowTitle(), "Importation de combinaisons");
        EXPECT_EQ(w->findChild<QLabel*>("lblInfo")->text(), "Importation en cours...");
        EXPECT_FALSE(w->findChild<QProgressBar*>("ProgressBar2")->isVisible());
        EXPECT_TRUE(w->findChild<QProgressBar*>("ProgressBar")->isVisible());
        auto* cancel = w->findChild<QPushButton*>("cmdCancel");
        EXPECT_EQ(cancel->text(), "Annuler");
        QTest::mouseClick(cancel, Qt::LeftButton);
    }, importRunning);
    EXPECT_FALSE(db.ImportFdjFile());
    EXPECT_TRUE(mainWindowWasDisabled);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(db.Count(), 0);
    // The cancelled import must leave the database file byte for byte as it was.
    EXPECT_TRUE(folder.read("tirages.dbl") == before);
    EXPECT_EQ(qv::test::visibleWindow("frmProgress"), nullptr);
}

TEST_F(ImportWithProgress, EscapeCountsAsCancel) {
    // Escape goes to the dialog itself, not to its Cancel button.
    whenShown("frmProgress", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, importRunning);
    EXPECT_FALSE(db.ImportFdjFile());
    EXPECT_EQ(db.Count(), 0);
}

TEST_F(ImportWithProgress, WithoutCancelTheImportFinishesAndTheMainWindowIsEnabled) {
    EXPECT_TRUE(db.ImportFdjFile());
    EXPECT_EQ(db.Count(), 400);
    EXPECT_TRUE(mainWindow.isEnabled());
}

}  // namespace
}  // namespace qv::test
