#pragma once
// The printer as a canvas: a system printer (through the platform's print system)
// or a PDF file. A document begins with the first drawing and is sent to the
// printer by endDocument; nothing is sent when nothing was drawn.
//
// A system printer that cannot be opened, or whose queue refuses the document (before
// it starts or when it is handed over), is reported once for the document (error
// 2303 of the printing service; 2304 when the print server cannot be asked the
// queue's state); the document's other drawings are dropped, so nothing of it is left
// in the queue, and the next document tries again.
#include "ui/printing/PainterCanvas.h"
#include "ui/printing/printQueue.h"

#include <QPrinter>

#include <string>

namespace qv::ui {

class QtPrinterCanvas final : public PainterCanvas {
public:
    // deviceName "" prints on the system's default printer.
    static std::unique_ptr<QtPrinterCanvas> forPrinter(const std::string& deviceName);
    static std::unique_ptr<QtPrinterCanvas> forPdfFile(const std::string& path);
    // A document still open is sent to the printer.
    ~QtPrinterCanvas() override;

    int documentsSent() const { return documentsSent_; }

    double pageWidth() const override;
    double pageHeight() const override;
    void clear() override {}
    void endDocument() override;

protected:
    QPaintDevice& device() override { return printer_; }
    double pixelsPerMm() const override;
    bool beginDocument() override;
    void beginFailed() override;
    bool startNextPage() override { return printer_.newPage(); }
    void documentEnded() override;

private:
    QtPrinterCanvas();
    // Reports why the document does not print and drops the rest of it.
    void refuse(const printQueue::Refusal& refused);
    // Reports why the document does not print: the queue's refusal (with its own reason,
    // when it gives one), or why the print server cannot be asked.
    void report(const printQueue::Refusal& refused) const;

    QPrinter printer_;
    std::string queueName_;  // empty for a PDF file
    bool refused_ = false;   // the current document was refused
    int documentsSent_ = 0;
};

}  // namespace qv::ui
