// Prints for real: through the printing service on a PDF printer queue of the
// system's print system, then reads the PDF files the queue wrote.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/platform/oledate.h"
#include "core/printing/modPrinter.h"
#include "pdfTools.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/services/QtServices.h"
#include "support/Identity.h"
#include "uiDriver.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>


namespace qv::ui {
namespace {

const QString kQueue = "quorvante-pdf";

bool schedulerRunning() { return test::runTool("lpstat", {"-r"}).contains("is running"); }

bool queueInstalled() { return QPrinterInfo::availablePrinterNames().contains(kQueue); }

TEST(PrintEndToEndTest, PrintsOnTheChosenPrinter) {
    const test::PdfQueueLock queue;
    if (!queueInstalled()) test::runTool("bash", {QV_SOURCE_DIR "/scripts/cups-pdf.sh", kQueue}, 60000);
    if (!schedulerRunning()) GTEST_SKIP() << "the print system's scheduler cannot run here";
    ASSERT_TRUE(queueInstalled()) << "no printer queue " << kQueue.toStdString();

    test::FakeServices fakes;
    QtPrinters printers;
    Services services = installedServices();
    services.printers = &printers;
    ScopedServices scope(services);
    test::TempFolder folder;
    setProgramFolder(folder.path());
    test::initIdentity();

    modPrinter::initPrinter();
    // Without a default printer of the system, the first one stands in for it.
    EXPECT_FALSE(modPrinter::settings().currentPrinter.empty());
    EXPECT_EQ(modPrinter::settings().currentPrinter, printers.defaultPrinter());
    // The dialog shows once the print server answered: the window's events turn meanwhile.
    test::whenShown("frmPrint", [](QWidget* dialog) {
        auto* cmbPrinter = dialog->findChild<QComboBox*>("cmbPrinter");
        cmbPrinter->setCurrentIndex(cmbPrinter->findText(kQueue));
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(modPrinter::selectPrinter());
    ASSERT_EQ(modPrinter::settings().currentPrinter, kQueue.toStdString());

    const QStringList before = test::pdfFileNames();
    modPrinter::printCanvas();
    // The whole history of a real database: 5,000 draws, two a week from 1976 on.
    constexpr int kDraws = 5000;
    dbCombs history;
    for (int i = 0; i < kDraws; ++i) {
        lotoComb comb;
        for (int k = 1; k <= 6; ++k) comb.setNum(k, static_cast<std::int16_t>((i + 7 * k) % 49 + 1));
        comb.compl_ = static_cast<std::int16_t>(i % 49 + 1);
        comb.updateSums();
        history.Add(oledate::fromCivil({1976, 5, 19}) + 3.5 * i, 1, comb, false);
    }
    history.PrintDB();
    modPrinter::releasePrinter();
    EXPECT_TRUE(fakes.messages.shown.empty());

    QStringList texts;
    for (const QString& path : test::newPdfs(before, 2)) texts << test::pdfText(path);
    ASSERT_EQ(texts.size(), 2) << "the queue wrote no readable PDF files in "
                               << test::pdfFolder().path().toStdString();
    const QString calibration = texts.filter("Haut de la grille ici").value(0);
    const QString list = texts.filter("Base de donn").value(0);
    EXPECT_EQ(calibration.count("Haut de la grille ici"), 2) << calibration.toStdString();
    EXPECT_TRUE(list.contains(QString(40, '*'))) << list.toStdString();
    EXPECT_TRUE(list.contains(QString::fromStdString(curAppInfo().fullName))) << list.toStdString();
    EXPECT_TRUE(list.contains("Base de données imprimée le " +
                              QString::fromStdString(oledate::formatDdMmYyyy(oledate::today()))));
    EXPECT_TRUE(list.contains("0001) 19/05/1976 - (1) 08 15 22 29 36 43 (01)")) << list.left(2000).toStdString();
    int missing = 0;
    for (int position = 1; position <= kDraws; ++position)
        if (!list.contains(QString::asprintf("%04d) ", position))) ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_GT(list.count('\f'), 20);  // pdftotext ends every page with a form feed
}

}  // namespace
}  // namespace qv::ui
