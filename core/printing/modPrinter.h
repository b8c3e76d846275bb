#pragma once
// What every printout shares: the current printer, the slip settings (section
// "impression" of the settings file), the printer dialog, the check that a printer
// is installed, the heading of printed lists and the calibration page.
#include "core/services/canvas.h"
#include "core/services/prompts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::modPrinter {

struct PrinterSettings {
    float printOffsetX = 0;           // mm, added across the slip
    float printOffsetY = 0;           // mm, added along the slip
    std::int32_t printDirection = 2;  // 0 left, 1 right, 2 top, 3 bottom
    std::array<std::string, 4> printDirectionNames{"GAUCHE", "DROITE", "HAUT", "BAS"};
    // Slip 1 and slip 2 of a plain sheet (index 0 and 1): left and top edges in mm.
    std::array<float, 2> canvasSlipX{25, 25};
    std::array<float, 2> canvasSlipY{20, 150};
    // Device name of the printer every printout uses; "" while it is the system's default.
    std::string currentPrinter;
};

// The program-wide printing settings.
PrinterSettings& settings();

// Start-up step: reads section "impression" and chooses the printer (error 2302 for
// a "Direction" that names no direction). While the print server cannot be asked, the
// printer the section names is kept unchecked, without a box.
void initPrinter();
// Runs the printer dialog; on OK makes the chosen printer current and writes the
// section. False when the user cancelled (nothing changes then) or the print server
// cannot be asked (error 2304, no dialog).
bool selectPrinter();
// True, after error 2301, when the print server answers and has no printer; after
// error 2304 when it cannot be asked (nothing else is asked of it then).
bool isPrinterMissing();
// True, after error 2304, when the print server cannot be asked: asked again before the
// printer opens when the user took time between (the slip preview).
bool isPrintServerUnavailable();
// Error 2303: the printer `deviceName` cannot print the document; `cause` is a French
// phrase that follows "elle" ("n'accepte pas les travaux"), `reason` the queue's own
// words for it (none when empty). The box proposes another printer. The printer's
// canvas reports it once for the document it drops.
void reportRefusedDocument(const std::string& deviceName, const std::string& cause, const std::string& reason = {});
// Error 2304: the print server named in `trouble` cannot be asked, for the fault it
// tells (it does not answer, cannot be reached, is no print server); nothing was printed.
void reportPrintServerTrouble(const PrintServerTrouble& trouble);
// The current printer, opened on first use and again after the printer changed.
Canvas& Printer();
// Closes the current printer's canvas (the next Printer() opens it afresh).
void releasePrinter();
// The heading of a printed list; leaves the font "Arial" 10.
void printHeader();
// Starts a dated list on the current printer: the heading, "<caption> <today>", an
// empty line, then the given font size for the list's lines. Null (after error 2301)
// when no printer is installed; the caller prints its lines and ends the document.
Canvas* beginDatedList(const std::string& caption, double fontSize);
// The calibration page: the two slip frames of a plain sheet.
void printCanvas();

// An offset typed or read from the settings: the leading number of the text ("."
// as decimal point, 0 when there is none) as a 4-byte float, held to the float range.
float readOffset(std::string_view text);

// Device names compared as the system lists them: blanks around and letter case ignored.
bool sameDeviceName(const std::string& a, const std::string& b);

}  // namespace qv::modPrinter
