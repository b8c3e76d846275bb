/*
 * Drives a QPrinter as a canvas, either for a system print queue or for a PDF file, and reports
 * when a queue refuses a document. Before the first drawing, beginDocument asks the queue whether
 * it would refuse. A refusal is reported once and sets refused_, which makes later begins of the
 * same document fail until endDocument clears it. After the painting ends, documentEnded reads the
 * print system's verdict on the hand-over. A PDF canvas has an empty queue name, so it skips every
 * queue question.
 */
#include "ui/printing/QtPrinterCanvas.h"

#include "core/printing/modPrinter.h"
#include "ui/printing/printQueue.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

namespace qv::ui {

QtPrinterCanvas::QtPrinterCanvas() : printer_(QPrinter::HighResolution) {
    // One resolution for every printer, so printer-pixel line widths keep their size.
    printer_.setResolution(static_cast<int>(kPrinterDpi));
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setFullPage(false);
    printer_.setDocName("Quorvante");
}

QtPrinterCanvas::~QtPrinterCanvas() { endDocument(); }

bool QtPrinterCanvas::beginDocument() {
    if (refused_) return false;
    // No queue name means a PDF file, or a printer with no name and no default: there is no queue
    // to ask.
    if (queueName_.empty()) return true;
    const std::optional<printQueue::Refusal> refused = printQueue::refusal(queueName_);
    if (refused) refuse(*refused);
    return !refused;
}

// A PDF file that cannot be written is the tests' affair: only printers are reported.
void QtPrinterCanvas::beginFailed() {
    if (!queueName_.empty()) refuse({"ne peut pas être ouverte", {}, {}});
}

void QtPrinterCanvas::documentEnded() {
    if (!queueName_.empty())
        if (const std::optional<printQueue::Refusal> refused = printQueue::handOverRefusal(queueName_)) {
            report(*refused);
            return;
        }
    // Counts only documents that no queue refused at hand-over, PDF files included.
    ++documentsSent_;
}

void QtPrinterCanvas::endDocument() {
    PainterCanvas::endDocument();
    // Clearing the flag after the base class ends the document lets the next document ask the
    // queue again.
    refused_ = false;
}

void QtPrinterCanvas::refuse(const printQueue::Refusal& refused) {
    refused_ = true;
    report(refused);
}

void QtPrinterCanvas::report(const printQueue::Refusal& refused) const {
    if (refused.serverTrouble) modPrinter::reportPrintServerTrouble(*refused.serverTrouble);
    else modPrinter::reportRefusedDocument(queueName_, refused.cause, refused.reason);
}

std::unique_ptr<QtPrinterCanvas> QtPrinterCanvas::forPrinter(const std::string& deviceName) {
    std::unique_ptr<QtPrinterCanvas> canvas(new QtPrinterCanvas);
    const QString name = deviceName.empty() ? QPrinterInfo::defaultPrinterName() : QString::fromStdString(deviceName);
    canvas->printer_.setOutputFormat(QPrinter::NativeFormat);
    // With no default printer the name stays empty, so Qt's own choice is used and queueName_
    // stays empty.
    if (!name.isEmpty()) canvas->printer_.setPrinterName(name);
    canvas->queueName_ = name.toStdString();
    canvas->printer_.setResolution(static_cast<int>(kPrinterDpi));
    return canvas;
}

std::unique_ptr<QtPrinterCanvas> QtPrinterCanvas::forPdfFile(const std::string& path) {
    std::unique_ptr<QtPrinterCanvas> canvas(new QtPrinterCanvas);
    canvas->printer_.setOutputFormat(QPrinter::PdfFormat);
    canvas->printer_.setOutputFileName(QString::fromStdString(path));
    canvas->printer_.setResolution(static_cast<int>(kPrinterDpi));
    return canvas;
}

// 25.4 mm make an inch: a resolution of 600 dpi gives about 23.6 printer pixels per millimetre.
double QtPrinterCanvas::pixelsPerMm() const { return printer_.resolution() / 25.4; }

// With full-page mode off, the paint rectangle leaves out the printer's margins.
double QtPrinterCanvas::pageWidth() const { return printer_.pageLayout().paintRect(QPageLayout::Millimeter).width(); }

double QtPrinterCanvas::pageHeight() const {
    return printer_.pageLayout().paintRect(QPageLayout::Millimeter).height();
}

}  // namespace qv::ui
