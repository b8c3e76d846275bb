#pragma once
// The printer as a canvas: a system printer (through the platform's print system)
// or a PDF file. A document begins with the first drawing and is sent to the
// printer by endDocument; nothing is sent when nothing was drawn.
#include "ui/printing/PainterCanvas.h"

#include <QPrinter>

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

protected:
    QPaintDevice& device() override { return printer_; }
    double pixelsPerMm() const override;
    bool startNextPage() override { return printer_.newPage(); }
    void documentEnded() override { ++documentsSent_; }

private:
    QtPrinterCanvas();
    QPrinter printer_;
    int documentsSent_ = 0;
};

}  // namespace qv::ui
