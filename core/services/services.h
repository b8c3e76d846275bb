#pragma once
// The window services the core, the games and the statistics call. The program
// installs the Qt implementations; tests install recording fakes. A service left
// unset answers as a headless run would: message boxes give their default button,
// dialogs are cancelled, nothing is shown.
#include "core/services/canvas.h"
#include "core/services/events.h"
#include "core/services/filedialogs.h"
#include "core/services/help.h"
#include "core/services/messages.h"
#include "core/services/progress.h"
#include "core/services/prompts.h"
#include "core/services/saveWait.h"
#include "core/services/splash.h"

namespace qv {

struct Services {
    MessageService* messages = nullptr;
    EventPump* events = nullptr;
    FileDialogService* fileDialogs = nullptr;
    ProgressService* progress = nullptr;
    NumberPrompt* numbers = nullptr;
    DatePrompt* dates = nullptr;
    PrinterPrompt* printers = nullptr;
    SplashService* splash = nullptr;
    HelpViewer* help = nullptr;
    SlipPreviewPrompt* slipPreview = nullptr;
    SaveWaitService* saveWaits = nullptr;
};

// The installed services, each falling back to its headless form when unset.
MessageService& messages();
EventPump& events();
FileDialogService& fileDialogs();
ProgressService& progress();
NumberPrompt& numberPrompt();
DatePrompt& datePrompt();
PrinterPrompt& printerPrompt();
SplashService& splash();
HelpViewer& helpViewer();
SlipPreviewPrompt& slipPreview();
SaveWaitService& saveWaits();

Services& installedServices();
// Installs a set of services and restores the previous set when it goes out of scope.
class ScopedServices {
public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

}  // namespace qv
