// Prints for real: through the printing service on a PDF printer queue of the
// system's print system, then reads the PDF files the queue wrote.
#include "core/appInfo.h"
#include "core/appState.h"
#include "core/printing/modPrinter.h"
#include "pdfTools.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/services/QtServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

namespace qv::ui {
namespace {

const QString kQueue = "quorvante-pdf";

bool schedulerRunning() { return test::runTool("lpstat", {"-r"}).contains("is running"); }

bool queueInstalled() { return QPrinterInfo::availablePrinterNames().contains(kQueue); }

// The queue's files land in the PDF folder of the user's home.
QDir pdfFolder() {
    const passwd* user = ::getpwuid(::geteuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : "/root") + "/PDF");
}

QSet<QString> pdfFiles() {
    const QStringList names = pdfFolder().entryList({"*.pdf"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The texts of the PDF files that appeared since `before`, once `count` of them
// can be read.
QStringList newPdfTexts(const QSet<QString>& before, int count) {
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        QStringList texts;
        QStringList names = QStringList(pdfFiles().subtract(before).values());
        names.sort();
        for (const QString& name : names) {
            const QString text = test::pdfText(pdfFolder().filePath(name));
            if (!text.trimmed().isEmpty()) texts << text;
        }
        if (texts.size() >= count) return texts;
        QThread::msleep(300);
    }
    return {};
}

TEST(PrintEndToEndTest, PrintsOnTheChosenPrinter) {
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
    curAppInfo().init(identity::kDisclaimer, identity::kAuthor, identity::kCompany, identity::kYear);

    modPrinter::initPrinter();
    // Without a default printer of the system, the first one stands in for it.
    EXPECT_FALSE(modPrinter::settings().currentPrinter.empty());
    EXPECT_EQ(modPrinter::settings().currentPrinter, printers.defaultPrinter());
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* cmbPrinter = dialog->findChild<QComboBox*>("cmbPrinter");
        cmbPrinter->setCurrentIndex(cmbPrinter->findText(kQueue));
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(modPrinter::selectPrinter());
    ASSERT_EQ(modPrinter::settings().currentPrinter, kQueue.toStdString());

    const QSet<QString> before = pdfFiles();
    modPrinter::printCanvas();
    modPrinter::printHeader();
    Canvas& printer = modPrinter::Printer();
    printer.printLine("Base de données imprimée le 14/12/2026");
    printer.printLine("");
    printer.setFont(CanvasFont{"Arial", 8});
    printer.printLine("0001) 06/01/1977 - (1) 03 14 21 30 39 45 (27)");
    printer.endDocument();
    modPrinter::releasePrinter();
    EXPECT_TRUE(fakes.messages.shown.empty());

    const QStringList texts = newPdfTexts(before, 2);
    ASSERT_EQ(texts.size(), 2) << "the queue wrote no readable PDF files in " << pdfFolder().path().toStdString();
    const QString calibration = texts.filter("Haut de la grille ici").value(0);
    const QString list = texts.filter("Base de donn").value(0);
    EXPECT_EQ(calibration.count("Haut de la grille ici"), 2) << calibration.toStdString();
    EXPECT_TRUE(list.contains(QString(40, '*'))) << list.toStdString();
    EXPECT_TRUE(list.contains(QString::fromStdString(curAppInfo().fullName))) << list.toStdString();
    EXPECT_TRUE(list.contains("Base de données imprimée le 14/12/2026")) << list.toStdString();
    EXPECT_TRUE(list.contains("0001) 06/01/1977 - (1) 03 14 21 30 39 45 (27)")) << list.toStdString();
}

}  // namespace
}  // namespace qv::ui
