// The printer canvas on a PDF file and the on-screen preview surface.
#include "pdfTools.h"
#include "support/TempFolder.h"
#include "ui/printing/PreviewCanvas.h"
#include "ui/printing/QtPrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>

namespace qv::ui {
namespace {

// An empty page and an empty line alone make no document: nothing is counted as sent and no file
// appears.
TEST(PdfCanvasTest, NothingDrawnSendsNothing) {
    test::TempFolder folder;
    auto canvas = QtPrinterCanvas::forPdfFile(folder.file("rien.pdf"));
    canvas->newPage();
    canvas->printLine("");
    canvas->endDocument();
    EXPECT_EQ(canvas->documentsSent(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.file("rien.pdf"))));
}

TEST(PdfCanvasTest, LinesFlowOntoNewPagesAndNoBlankSheetEnds) {
    test::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("liste.pdf"));
    auto canvas = QtPrinterCanvas::forPdfFile(path.toStdString());
    canvas->setFont(CanvasFont{"Arial", 10});
    // The bounds check that text height comes in page units: 10 pt is about 3.5 mm.
    const double lineHeight = canvas->textHeight("ligne");
    ASSERT_GT(lineHeight, 3);
    ASSERT_LT(lineHeight, 6);
    // perPage lines fill the first sheet and the three extra ones spill onto a second. The closing
    // newPage starts a page that gets nothing, so it must not add a third sheet.
    const int perPage = static_cast<int>(canvas->pageHeight() / lineHeight);
    for (int i = 1; i <= perPage + 3; ++i) canvas->printLine("ligne " + std::to_string(i) + " données");
    canvas->newPage();
    canvas->endDocument();

    EXPECT_EQ(canvas->documentsSent(), 1);
    EXPECT_EQ(test::pdfPages(path), 2);
    const QString text = test::pdfText(path);
    EXPECT_TRUE(text.contains("ligne 1 données")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QString("ligne %1 données").arg(perPage + 3)));

    // Drawing after the end starts a new document.
    canvas->rectangle(10, 10, 50, 50);
    // The rectangle lands on one page and the line on the next; the second document overwrites the
    // same file, hence 2 pages again.
    canvas->newPage();
    canvas->line(10, 10, 50, 50);
    canvas->endDocument();
    EXPECT_EQ(canvas->documentsSent(), 2);
    EXPECT_EQ(test::pdfPages(path), 2);

    // A document left open is sent when the printer goes.
    canvas->printLine("dernière");
    // Destroying the canvas ends the open document, which replaces the file with its single page.
    canvas.reset();
    EXPECT_EQ(test::pdfPages(path), 1);
    EXPECT_TRUE(test::pdfText(path).contains("dernière"));
}

// Dark pixels of one column of the preview's picture.
int darkPixelsInColumn(const QImage& image, int x) {
    // Pixels with a gray level below 128 count as dark.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) ++count;
    return count;
}

TEST(PreviewCanvasTest, DrawsInMillimetresWithPhysicalLineWidths) {
    PreviewCanvas preview;
    preview.resize(400, 200);
    preview.setScale(10);  // 10 pixels a millimetre
    // 400 pixels at 10 pixels a millimetre give 40 mm.
    EXPECT_DOUBLE_EQ(preview.pageWidth(), 40);

    struct Case {
        int printerPixels;
        int darkPixels;
    };
    // 24 pixels of a 600 dpi printer are 1.016 mm; one pixel still shows on screen.
    for (const Case& c : {Case{24, 10}, Case{48, 20}, Case{1, 1}}) {
        preview.clear();
        preview.setLineWidthPixels(c.printerPixels);
        preview.line(5, 10, 30, 10);
        preview.endDocument();
        // Column 100 is 10 mm, inside the line's 5 to 30 mm. 48 printer pixels are 2.032 mm, so
        // about 20 screen pixels. The tolerance of 1 allows for antialiased edges.
        EXPECT_NEAR(darkPixelsInColumn(preview.picture(), 100), c.darkPixels, 1) << c.printerPixels;
        EXPECT_EQ(darkPixelsInColumn(preview.picture(), 20), 0);  // left of the line's start
    }

    preview.clear();
    EXPECT_EQ(darkPixelsInColumn(preview.picture(), 100), 0);
    preview.setColor(255, 0, 0);
    // The left side at 2 mm is pixel column 20, and row 50 is 5 mm, between the 2 and 8 mm edges.
    // Exactly one red pixel across columns 15 to 25 means a side one pixel wide.
    preview.rectangle(2, 2, 12, 8);
    preview.setCurrentX(20);
    preview.setCurrentY(5);
    preview.setFont(CanvasFont{"Arial", 20});
    preview.printLine("49");
    // printLine acts as a newline: X returns to 0 and Y moves down one text height.
    EXPECT_EQ(preview.currentX(), 0);
    EXPECT_NEAR(preview.currentY(), 5 + preview.textHeight("49"), 1e-9);
    preview.endDocument();
    int red = 0;  // the frame's left side
    for (int x = 15; x <= 25; ++x) red += preview.picture().pixelColor(x, 50) == QColor(255, 0, 0);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(preview.picture().pixelColor(70, 50), QColor(Qt::white));  // inside it
    // The text starts at (20 mm, 5 mm), which is pixel (200, 50), so columns 30 and 40 of the copy
    // are picture columns 230 and 240.
    EXPECT_GT(darkPixelsInColumn(preview.picture().copy(200, 50, 100, 100), 30) +
                  darkPixelsInColumn(preview.picture().copy(200, 50, 100, 100), 40),
              0);  // the text
}

TEST(PreviewCanvasTest, TextPastTheBottomIsCutOffNotPaged) {
    PreviewCanvas preview;
    preview.resize(100, 100);
    preview.setScale(2);  // 50 mm high
    preview.setLineWidthMm(2);
    preview.line(0, 10, 50, 10);
    preview.setCurrentY(48);
    preview.printLine("49");
    preview.endDocument();
    // The 10 mm line lies on pixel row 20, inside the top 40 rows. It still shows after the text
    // runs past the 50 mm bottom, so no new page cleared the picture.
    EXPECT_GT(darkPixelsInColumn(preview.picture().copy(0, 0, 100, 40), 50), 0);
}

TEST(PreviewCanvasTest, ANewPageClearsThePicture) {
    PreviewCanvas preview;
    preview.resize(100, 100);
    preview.setScale(2);
    preview.setLineWidthMm(2);
    preview.line(0, 10, 50, 10);
    preview.newPage();
    // newPage leaves the picture as it is until something new is drawn.
    EXPECT_GT(darkPixelsInColumn(preview.picture(), 50), 0);  // nothing new drawn yet
    preview.line(0, 30, 50, 30);
    preview.endDocument();
    // Once the 30 mm line (pixel row 60) is drawn, the old 10 mm line (row 20) is gone.
    EXPECT_EQ(darkPixelsInColumn(preview.picture().copy(0, 0, 100, 40), 50), 0);
    EXPECT_GT(darkPixelsInColumn(preview.picture(), 50), 0);
}

}  // namespace
}  // namespace qv::ui
