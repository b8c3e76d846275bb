#pragma once
// The Qt implementations of the core's window services, installed by the program.
#include "core/services/services.h"

#include <QString>

#include <memory>

namespace qv::ui {

class QtMessages final : public MessageService {
public:
    MsgResult messageBox(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
};

class QtEvents final : public EventPump {
public:
    void processEvents() override;
    void processEventsExcludingInput() override;
};

class QtFileDialogs final : public FileDialogService {
public:
    std::string openFile(const std::string& filter, const std::string& title, const std::string& initialFolder) override;
    std::string saveFile(const std::string& filter, const std::string& title, const std::string& initialFolder) override;
};

class QtProgress final : public ProgressService {
public:
    std::unique_ptr<ProgressDialog> open() override;
};

class QtDates final : public DatePrompt {
public:
    std::optional<DrawDate> selectDate(const DrawDate& initial) override;
};

class QtHelp final : public HelpViewer {
public:
    bool showHelp(const std::string& target, HelpCommand command, std::int32_t data) override;
};

// The system's printers (the print system's queues) and the printer dialog frmPrint.
// Qt's printer list and printers wait on the print server without end: the core asks
// printServerTrouble first, which is given a few seconds.
class QtPrinters final : public PrinterPrompt {
public:
    std::optional<PrintServerTrouble> printServerTrouble() override;
    std::vector<std::string> installedPrinters() override;
    std::string defaultPrinter() override;
    std::unique_ptr<Canvas> openPrinter(const std::string& deviceName) override;
    std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView& current) override;
};

// The number selector dialog.
class QtNumbers final : public NumberPrompt {
public:
    std::optional<std::vector<std::int16_t>> selectNumbers(const NumberRequest& request) override;
};

// The slip print preview frmPrintGridPreview of the current game.
class QtSlipPreview final : public SlipPreviewPrompt {
public:
    std::optional<SlipChoice> previewSlips() override;
};

class QtSplash final : public SplashService {
public:
    ~QtSplash() override;
    void show(const SplashTexts& texts) override;
    void close() override;

private:
    class frmSplash* window_ = nullptr;
};

// The wait of a save for another copy's save: cursor, then frmSaveWait.
class QtSaveWaits final : public SaveWaitService {
public:
    std::unique_ptr<SaveWaitDisplay> begin() override;
};

// Owns one of each and installs them for as long as it lives.
class QtServices {
public:
    QtServices();
    // Sends a printout still open and closes the printer while the window system lives.
    ~QtServices();
    Services services();

    QtMessages messages;
    QtEvents events;
    QtFileDialogs fileDialogs;
    QtProgress progress;
    QtPrinters printers;
    QtNumbers numbers;
    QtSlipPreview slipPreview;
    QtSplash splash;
    QtDates dates;
    QtHelp help;
    QtSaveWaits saveWaits;
};

// Converts the "description|pattern|description|pattern" filter form to Qt's.
QString qtFilter(const std::string& filter);

}  // namespace qv::ui
