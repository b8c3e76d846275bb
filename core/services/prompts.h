#pragma once
// The dialogs the core opens to ask the user for numbers, a draw date or a printer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The number selector dialog: the user picks between minCount and maxCount numbers
// of 1..49 on its number grid, starting from `preset`.
struct NumberRequest {
    int minCount = 1;
    int maxCount = 49;
    std::vector<std::int16_t> preset;
    // Checks the numbers of each accepted choice; when it answers false (after showing
    // its own message) the dialog is shown again with the grid as the user left it.
    // Unset: every accepted choice is returned as it is, an empty one included.
    std::function<bool(const std::vector<std::int16_t>&)> accept;
};

class NumberPrompt {
public:
    virtual ~NumberPrompt() = default;
    // The numbers in the order chosen; no value when the user cancelled (Cancel,
    // Escape or closing the dialog).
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
    // Empty when the user closed the dialog without accepting a date.
    virtual std::optional<DrawDate> selectDate(const DrawDate& initial) = 0;
};

// The printer selection dialog and the list of installed printers.
struct PrinterSettingsView {
    float offsetX = 0;
    float offsetY = 0;
    std::int16_t direction = 2;  // 0 left, 1 right, 2 top, 3 bottom
    std::string currentPrinter;
};

struct PrinterChoice {
    int printerIndex = 0;  // 0-based, in the order of the installed printers
    float offsetX = 0;
    float offsetY = 0;
    std::int16_t direction = 2;
};

class PrinterPrompt {
public:
    virtual ~PrinterPrompt() = default;
    virtual std::vector<std::string> installedPrinters() = 0;
    // Empty when the user cancelled.
    virtual std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView& current) = 0;
};

}  // namespace qv
