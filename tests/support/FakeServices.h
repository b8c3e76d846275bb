#pragma once
// Recording fakes of the window services: they keep what the code showed and give
// the answers a test scripted.
#include "core/services/services.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

class RecordingCanvas;

struct ShownMessage {
    std::string text;
    std::string title;
    MsgButtons buttons;
    MsgIcon icon;
};

class FakeMessages final : public MessageService {
public:
    MsgResult messageBox(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;

    std::vector<ShownMessage> shown;
    // Runs while each box is up, as the user reads it.
    std::function<void(const ShownMessage&)> whileShown;
    std::deque<MsgResult> answers;                     // next answers; default: Yes / Ok
    std::deque<std::optional<std::string>> inputs;     // next input box answers; default: cancelled
    std::vector<std::string> prompts;
    std::vector<std::string> offered;  // the text each input box opened with
};

class FakeEvents final : public EventPump {
public:
    void processEvents() override { ++count; if (onEvents) onEvents(); }
    int count = 0;
    std::function<void()> onEvents;
};

class FakeFileDialogs final : public FileDialogService {
public:
    std::string openFile(const std::string& filter, const std::string& title, const std::string& folder) override;
    std::string saveFile(const std::string& filter, const std::string& title, const std::string& folder) override;
    std::deque<std::string> answers;  // next chosen paths; default: cancelled
    std::vector<std::string> folders;  // the folder each dialog opened in
};

class FakeProgressDialog;

class FakeProgress final : public ProgressService {
public:
    std::unique_ptr<ProgressDialog> open() override;
    int opened = 0;
    int openNow = 0;
    // Polls of the mark from which it reads "1" (a pressed Cancel); -1: never.
    int cancelAfterPolls = -1;
    int polls = 0;
    std::vector<std::string> captions, infos;
};

class FakePrompts final : public NumberPrompt, public DatePrompt {
public:
    std::optional<std::vector<std::int16_t>> selectNumbers(const NumberRequest& request) override;
    std::optional<DrawDate> selectDate(const DrawDate& initial) override;
    std::deque<std::optional<std::vector<std::int16_t>>> numberAnswers;
    std::deque<std::optional<DrawDate>> dateAnswers;
    std::vector<NumberRequest> numberRequests;
    std::vector<DrawDate> dateRequests;
};

// The installed printers, the canvases opened on them and the printer dialog's answers.
class FakePrinters final : public PrinterPrompt {
public:
    std::vector<std::string> installedPrinters() override { return installed; }
    std::string defaultPrinter() override { return defaultName; }
    std::unique_ptr<Canvas> openPrinter(const std::string& deviceName) override;
    std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView& current) override;

    std::vector<std::string> installed;
    std::string defaultName;
    std::vector<std::string> opened;               // device names, in the order of opening
    RecordingCanvas* lastCanvas = nullptr;   // owned by whoever opened it
    std::deque<std::optional<PrinterChoice>> answers;  // next dialog answers; default: cancelled
    std::vector<PrinterSettingsView> views;
};

class FakeSplash final : public SplashService {
public:
    void show(const SplashTexts& texts) override { shownTexts = texts; visible = true; ++shows; }
    void close() override { visible = false; }
    SplashTexts shownTexts;
    bool visible = false;
    int shows = 0;
};

// The slip print preview's answers.
class FakeSlipPreview final : public SlipPreviewPrompt {
public:
    std::optional<SlipChoice> previewSlips() override;
    std::deque<std::optional<SlipChoice>> answers;  // next answers; default: cancelled
    std::function<void()> whileShown;  // what happens while the user chooses
    int shown = 0;
};

// The waits of saves for another copy's lock: how many began (the wait cursor), the
// window's texts shown (again at each change), and a cancel pressed after a number of
// polls.
class FakeSaveWaits final : public SaveWaitService {
public:
    std::unique_ptr<SaveWaitDisplay> begin() override;
    int begun = 0;
    int openNow = 0;
    std::vector<std::string> windows;
    // Polls of a wait after which "Annuler" reads pressed; -1: never.
    int cancelAfterPolls = -1;
    int polls = 0;
    // Called at every poll, with the polls so far, while the wait stands still.
    std::function<void(int)> onPoll;
};

// Installs a full set of fakes for the lifetime of a test.
class FakeServices {
public:
    FakeServices();
    FakeMessages messages;
    FakeEvents events;
    FakeFileDialogs fileDialogs;
    FakeProgress progress;
    FakePrompts prompts;
    FakePrinters printers;
    FakeSplash splash;
    FakeSlipPreview slipPreview;
    FakeSaveWaits saveWaits;

private:
    Services make();
    ScopedServices scope_;
};

}  // namespace qv::test
