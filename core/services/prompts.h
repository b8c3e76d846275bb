#pragma once
// The dialogs the core opens to ask the user for numbers, a draw date or a printer.
#include "core/services/canvas.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The number selector dialog: the user picks between minCount and maxCount numbers
// of 1..49 on its number grid, starting from `preset`.
// The dialog's grid accepts at most maxCount numbers (0: none). The preset numbers
// are applied one by one like clicks on the grid: a number given twice ends up
// deselected and numbers beyond maxCount are refused silently.
struct NumberRequest {
    int minCount = 1;
    int maxCount = 49;
    std::vector<std::int16_t> preset;
};

class NumberPrompt {
public:
    virtual ~NumberPrompt() = default;
    // The numbers the grid held when the user accepted, in the order chosen, which
    // may be fewer than minCount or none at all: the caller (the `selector`) checks
    // the count and asks again. std::nullopt when the user cancelled (Cancel,
    // Escape or closing the window).
    virtual std::optional<std::vector<std::int16_t>> selectNumbers(const NumberRequest& request) = 0;
};

// The draw date dialog: a date and the draw of the day (1 or 2).
struct DrawDate {
    double date = 0;  // days since 30 December 1899
    std::int16_t drawOfDay = 1;
};

class DatePrompt {
public:
    virtual ~DatePrompt() = default;
    // Opens on `initial` (a new draw: today and draw 1; a corrected draw: its own
    // date and draw of the day). Empty when the user closed the dialog (Escape or
    // its window's close box) without accepting a date: the caller changes nothing.
    virtual std::optional<DrawDate> selectDate(const DrawDate& initial) = 0;
};

// The printer selection dialog and the system's printers.
struct PrinterSettingsView {
    float offsetX = 0;
    float offsetY = 0;
    std::int16_t direction = 2;  // 0 left, 1 right, 2 top, 3 bottom
    std::string currentPrinter;
    std::vector<std::string> printers;  // the installed printers, in the system's order
};

struct PrinterChoice {
    int printerIndex = 0;  // 0-based, in the order of the installed printers
    float offsetX = 0;
    float offsetY = 0;
    std::int16_t direction = 2;
};

// Why the print server cannot be asked for its printers.
enum class PrintServerFault {
    Silent,          // it took the connection and gave no whole answer in time
    Unreachable,     // no connection: nothing listens, it closed the connection, its name is
                     // unknown or was not looked up in time, encryption could not be set up
    NotPrintServer,  // what answered is no print server: its answer is not the print system's
};

struct PrintServerTrouble {
    std::string server;  // as the configuration names it: "host:port", "[::1]:631", a socket's path
    PrintServerFault fault = PrintServerFault::Silent;
};

class PrinterPrompt {
public:
    virtual ~PrinterPrompt() = default;
    // Why the print server cannot be asked, when it does not answer as one within a few
    // seconds; none when it does. Asked first: the other questions would wait for it
    // without end, or say that no printer is installed.
    virtual std::optional<PrintServerTrouble> printServerTrouble() { return std::nullopt; }
    // Device names of the installed printers, in the system's order.
    virtual std::vector<std::string> installedPrinters() = 0;
    // Device name of the system's default printer; "" when there is none.
    virtual std::string defaultPrinter() = 0;
    // A canvas printing on the named printer ("" for the system's default printer).
    virtual std::unique_ptr<Canvas> openPrinter(const std::string& deviceName) = 0;
    // Empty when the user cancelled.
    virtual std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView& current) = 0;
};

// The slip print preview of the current game: the user pages through its slips,
// chooses the first and last grid to print and the slip's boxes, then prints or cancels.
struct SlipChoice {
    std::int32_t first = 1;  // 1-based positions in the game
    std::int32_t last = 1;
    bool wedAndSat = false;  // "Tirage Mercredi et Samedi"
    bool joker = false;      // "Participation au Joker"
    std::int16_t abon = 0;   // 0 no subscription, i + 1 for "i + 2 Semaines"
};

class SlipPreviewPrompt {
public:
    virtual ~SlipPreviewPrompt() = default;
    // Empty when the user cancelled.
    virtual std::optional<SlipChoice> previewSlips() = 0;
};

}  // namespace qv
