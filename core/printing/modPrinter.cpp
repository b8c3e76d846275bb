/*
 * Keeps the printing settings from the "impression" section of the settings file, lets the user
 * change them through the printer prompt, and saves them back. initPrinter fills the shared
 * settings() that the other functions read. Printer() opens one canvas on the current printer,
 * reuses it while the name stays the same, and releasePrinter drops it. Before anything is drawn,
 * isPrinterMissing checks the print server and the installed printers and shows a French error box
 * when printing cannot go on. printHeader, beginDatedList and printCanvas then draw on that
 * canvas.
 */
#include "core/printing/modPrinter.h"

#include "core/appInfo.h"
#include "core/appState.h"
#include "core/errors.h"
#include "core/platform/cp1252.h"
#include "core/platform/numtext.h"
#include "core/platform/oledate.h"
#include "core/services/services.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qv::modPrinter {
namespace {

constexpr const char* kSection = "impression";
constexpr const char* kSlipTopText = "Haut de la grille ici";
// The size of each slip outline, drawn from its canvasSlipX/Y corner.
constexpr double kSlipWidth = 160, kSlipHeight = 120;

// Only spaces are removed: tabs and other blanks stay.
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Each byte goes to std::toupper as unsigned char, since a negative char value is not allowed
// there.
std::string upperCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Only codes 2301 to 2303 show a box, and any other code shows nothing. Codes 2302 and 2303 read
// their parameters with at(), so a vector that is too short throws std::out_of_range.
void showError(int code, const std::vector<std::string>& parameters) {
    switch (code) {
    case 2301:
        showErrorBox(code,
                     "Impossible d'imprimer, aucune imprimante est installée sur votre ordinateur!\r\n"
                     "ou l'imprimante est mal configurée.",
                     MsgIcon::Information);
        break;
    case 2302:
        showErrorBox(code,
                     "Erreur de syntaxe dans le fichier quorvante.ini:\r\n" + parameters.at(0) +
                         " valeur innatendue!!!",
                     MsgIcon::Information);
        break;
    case 2303:
        // The queue's reason is its administrator's or its printer's words, quoted as they
        // are. The menu's name is kept on one line.
        showErrorBox(code,
                     "Impossible d'imprimer sur l'imprimante « " + parameters.at(0) + " »\u00A0: elle " +
                         parameters.at(1) + "." +
                         (parameters.at(2).empty() ? "" : "\r\nRaison donnée par l'imprimante\u00A0: « " +
                                                              parameters.at(2) + " ».") +
                         "\r\nRien n'a été imprimé.\r\nChoisissez une autre imprimante dans le menu « Configuration », "
                         "« Paramètres\u00A0d'impression », puis imprimez de nouveau.",
                     MsgIcon::Information);
        break;
    default: break;
    }
}

// Error 2304: the print server cannot be asked for any of its printers, so what to
// check is the server, or the configuration that names it.
void showServerTrouble(const PrintServerTrouble& trouble, bool printing) {
    const std::string named = "« " + trouble.server + " »";
    std::string what;
    switch (trouble.fault) {
    case PrintServerFault::Silent: what = "le serveur d'impression " + named + " ne répond pas"; break;
    case PrintServerFault::Unreachable: what = "le serveur d'impression " + named + " ne peut être joint"; break;
    case PrintServerFault::NotPrintServer:
        what = "ce qui répond à l'adresse " + named + " n'est pas un serveur d'impression";
        break;
    }
    // When the reply is not from a print server, the text asks for a check of the configured
    // server and port. In the other cases it asks whether the server is running and can be
    // reached.
    const std::string check =
        trouble.fault == PrintServerFault::NotPrintServer
            ? "Vérifiez que la configuration de l'impression (variable CUPS_SERVER, fichier client.conf) nomme le bon "
              "serveur et le bon port"
            : "Vérifiez que ce serveur est en marche et joignable depuis cet ordinateur, et que la configuration de "
              "l'impression (variable CUPS_SERVER, fichier client.conf) nomme le bon serveur";
    showErrorBox(2304,
                 std::string(printing ? "Impossible d'imprimer" : "Impossible de lister les imprimantes") + "\u00A0: " +
                     what + "." + (printing ? "\r\nRien n'a été imprimé." : "") + "\r\n" + check + ", puis " +
                     (printing ? "imprimez de nouveau." : "choisissez de nouveau l'imprimante."),
                 MsgIcon::Information);
}

// The open canvas together with the device name it was opened for. Printer() compares that name
// with the current printer to decide whether to reopen.
struct OpenPrinter {
    std::unique_ptr<Canvas> canvas;
    std::string deviceName;
};

// There is one function-local instance, shared by Printer() and releasePrinter().
OpenPrinter& openPrinter() {
    static OpenPrinter open;
    return open;
}

}  // namespace

PrinterSettings& settings() {
    static PrinterSettings current;
    return current;
}

// The parsed number is clamped to float's range before the cast, so a value beyond it becomes plus
// or minus the largest float.
float readOffset(std::string_view text) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(numtext::leadingNumber(text), -kLargest, kLargest));
}

// Leading and trailing spaces and case are ignored, so " hp " matches "HP".
bool sameDeviceName(const std::string& a, const std::string& b) {
    return upperCase(trimmed(a)) == upperCase(trimmed(b));
}

void initPrinter() {
    PrinterSettings& s = settings();
    // The order fixes the index stored in printDirection: 0 GAUCHE, 1 DROITE, 2 HAUT, 3 BAS.
    s.printDirectionNames = {"GAUCHE", "DROITE", "HAUT", "BAS"};
    const ProfileFile ini = settingsFile();
    const std::string wanted = trimmed(ini.getString(kSection, "imprimante", "no_printer"));
    s.printOffsetX = readOffset(ini.getString(kSection, "offset_X", "0."));
    s.printOffsetY = readOffset(ini.getString(kSection, "offset_Y", "0."));

    std::string direction = upperCase(trimmed(ini.getString(kSection, "Direction", "haut")));
    // A trailing NUL byte in the stored value is dropped so that the name can still match.
    if (!direction.empty() && direction.back() == '\0') direction.pop_back();
    // HAUT stays selected when the name is unknown, and error 2302 then quotes the name as read.
    s.printDirection = 2;
    const auto found = std::find(s.printDirectionNames.begin(), s.printDirectionNames.end(), direction);
    if (found != s.printDirectionNames.end())
        s.printDirection = static_cast<std::int32_t>(found - s.printDirectionNames.begin());
    else
        showError(2302, {direction});

    PrinterPrompt& printers = printerPrompt();
    s.canvasSlipX = {25, 25};
    s.canvasSlipY = {20, 150};
    // Dropping the canvas makes the next Printer() call open the printer chosen below.
    releasePrinter();
    // The printer chosen stays the one to use until the server can say whether it exists:
    // the default one could be another printer.
    if (printers.printServerTrouble()) {
        // The "no_printer" default means that none was configured, so the current printer becomes
        // empty.
        s.currentPrinter = wanted == "no_printer" ? std::string() : wanted;
        return;
    }
    // The system default is used unless an installed printer matches the configured name.
    s.currentPrinter = printers.defaultPrinter();
    for (const auto& name : printers.installedPrinters()) {
        if (sameDeviceName(wanted, name)) {
            s.currentPrinter = name;
            break;
        }
    }
}

bool selectPrinter() {
    PrinterSettings& s = settings();
    PrinterPrompt& printers = printerPrompt();
    if (const std::optional<PrintServerTrouble> trouble = printers.printServerTrouble()) {
        // This path is reached when listing printers, not when printing, so the listing wording is
        // shown.
        showServerTrouble(*trouble, false);
        return false;
    }
    PrinterSettingsView view;
    view.offsetX = s.printOffsetX;
    view.offsetY = s.printOffsetY;
    view.direction = static_cast<std::int16_t>(s.printDirection);
    view.currentPrinter = s.currentPrinter;
    view.printers = printers.installedPrinters();
    const auto choice = printers.selectPrinter(view);
    if (!choice) return false;

    s.printOffsetX = choice->offsetX;
    s.printOffsetY = choice->offsetY;
    // A direction outside 0 to 3 keeps the current one, which keeps the index into
    // printDirectionNames valid for saving.
    if (choice->direction >= 0 && choice->direction <= 3) s.printDirection = choice->direction;
    // A dialog whose list has no valid selection keeps the current printer.
    if (choice->printerIndex >= 0 && static_cast<std::size_t>(choice->printerIndex) < view.printers.size())
        s.currentPrinter = view.printers[static_cast<std::size_t>(choice->printerIndex)];

    // The choice holds for this run even when it could not be kept for the next one.
    saveSettings(kSection, {{"imprimante", s.currentPrinter},
                            {"offset_X", numtext::invariantShort(s.printOffsetX, 7)},
                            {"offset_Y", numtext::invariantShort(s.printOffsetY, 7)},
                            {"Direction", s.printDirectionNames[static_cast<std::size_t>(s.printDirection)]}});
    // True only when the user confirmed the dialog.
    return true;
}

bool isPrintServerUnavailable() {
    const std::optional<PrintServerTrouble> trouble = printerPrompt().printServerTrouble();
    if (!trouble) return false;
    // The trouble is reported with the printing wording.
    reportPrintServerTrouble(*trouble);
    return true;
}

// Returns true when nothing can be printed, after the reason has been shown.
bool isPrinterMissing() {
    if (isPrintServerUnavailable()) return true;
    if (!printerPrompt().installedPrinters().empty()) return false;
    showError(2301, {});
    return true;
}

void reportRefusedDocument(const std::string& deviceName, const std::string& cause, const std::string& reason) {
    showError(2303, {deviceName, cause, reason});
}

void reportPrintServerTrouble(const PrintServerTrouble& trouble) { showServerTrouble(trouble, true); }

Canvas& Printer() {
    OpenPrinter& open = openPrinter();
    const std::string& wanted = settings().currentPrinter;
    // The canvas is reopened when none is open or when the current printer was changed after it
    // was opened.
    if (!open.canvas || open.deviceName != wanted) {
        open.canvas = printerPrompt().openPrinter(wanted);
        open.deviceName = wanted;
    }
    return *open.canvas;
}

// Assigning an empty value destroys the owned canvas.
void releasePrinter() { openPrinter() = OpenPrinter{}; }

void printHeader() {
    Canvas& printer = Printer();
    printer.setFont(CanvasFont{"Arial", 10});
    // The name is centred under a 40-star rule, so a name of 30 characters gets (40 - 30) / 2 = 5
    // blanks.
    const std::string rule(40, '*');
    const std::string& fullName = curAppInfo().fullName;
    // A name of 40 characters or more is printed without centring blanks.
    const auto length = static_cast<long>(cp1252::charCount(fullName));
    const std::string blanks(static_cast<std::size_t>(std::max(0L, (40 - length) / 2)), ' ');
    printer.printLine(rule);
    printer.printLine(blanks + fullName);
    printer.printLine(rule);
    printer.printLine("");
}

// Returns null when nothing can be printed. Otherwise it prints the header and the caption with
// today's date, then switches to fontSize while keeping the rest of the font.
Canvas* beginDatedList(const std::string& caption, double fontSize) {
    if (isPrinterMissing()) return nullptr;
    printHeader();
    Canvas& printer = Printer();
    printer.printLine(caption + " " + oledate::formatDdMmYyyy(oledate::today()));
    printer.printLine("");
    CanvasFont font = printer.font();
    font.size = fontSize;
    printer.setFont(font);
    return &printer;
}

void printCanvas() {
    if (isPrinterMissing()) return;
    const PrinterSettings& s = settings();
    Canvas& printer = Printer();
    printer.setLineWidthPixels(2);
    for (std::size_t slip = 0; slip < 2; ++slip) {
        // The top text is centred on x 105 and placed two text heights below the slip's top edge.
        printer.setCurrentX(105 - printer.textWidth(kSlipTopText) * 0.5);
        printer.setCurrentY(s.canvasSlipY[slip] + 2 * printer.textHeight(kSlipTopText));
        printer.printLine(kSlipTopText);
        printer.setColor(0, 0, 0);
        printer.rectangle(s.canvasSlipX[slip], s.canvasSlipY[slip], s.canvasSlipX[slip] + kSlipWidth,
                          s.canvasSlipY[slip] + kSlipHeight);
    }
    // The document ends only after both slips have been drawn.
    printer.endDocument();
}

}  // namespace qv::modPrinter
