/*
 * Implements the recording fakes. Each call appends its arguments to a public record on the fake,
 * then returns the next scripted answer from a deque, or an empty answer once the deque runs out.
 * The progress dialogs and save waits these fakes open are small objects that write back into
 * their owning fake. While alive, each counts itself in the owner's openNow. FakeServices::make
 * points a Services set at its own members, and scope_ installs that set for the object's
 * lifetime.
 */
#include "support/FakeServices.h"

#include "support/RecordingCanvas.h"

namespace qv::test {

namespace {
// The next scripted answer, taken off the queue; none left: the empty answer
// (a cancelled dialog).
template <typename T>
T nextAnswer(std::deque<T>& answers) {
    // For the optional answers {} is nullopt, and for a path it is the empty string: both read as
    // a cancelled dialog.
    if (answers.empty()) return {};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

MsgResult FakeMessages::messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                   MsgIcon icon) {
    shown.push_back({text, title, buttons, icon});
    // Runs after the push, so the callback finds the box as the last entry of shown.
    if (whileShown) whileShown(shown.back());
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // No scripted answer left: the affirmative button of whatever set was asked for, so unscripted
    // confirmations go ahead.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::Ok;
}

std::optional<std::string> FakeMessages::inputBox(const std::string& prompt, const std::string&,
                                                  const std::string& defaultText) {
    // One prompt and one offered text per box, so the two vectors stay index-aligned.
    prompts.push_back(prompt);
    offered.push_back(defaultText);
    return nextAnswer(inputs);
}

std::string FakeFileDialogs::openFile(const std::string&, const std::string&, const std::string& folder) {
    folders.push_back(folder);
    return nextAnswer(answers);
}

std::string FakeFileDialogs::saveFile(const std::string&, const std::string&, const std::string& folder) {
    folders.push_back(folder);
    return nextAnswer(answers);
}

// Counts itself open from construction to destruction, so a test can check that every opened
// dialog was closed.
class FakeProgressDialog final : public ProgressDialog {
public:
    explicit FakeProgressDialog(FakeProgress& owner) : owner_(owner) { ++owner_.openNow; }
    ~FakeProgressDialog() override { --owner_.openNow; }
    void setCaption(const std::string& caption) override { owner_.captions.push_back(caption); }
    void setInfo(const std::string& text) override { owner_.infos.push_back(text); }
    void setBarVisible(ProgressBarId, bool) override {}
    void setBarRange(ProgressBarId, double, double) override {}
    void setBarValue(ProgressBarId, double) override {}
    void setCancelVisible(bool) override {}
    std::string cancelMark() const override {
        // The poll count lives on the owner and is shared by every dialog it opened. With
        // cancelAfterPolls = 2, the first two polls read mark_ and every later poll reads "1",
        // whatever mark was set.
        ++owner_.polls;
        if (owner_.cancelAfterPolls >= 0 && owner_.polls > owner_.cancelAfterPolls) return "1";
        return mark_;
    }
    void setCancelMark(const std::string& mark) override { mark_ = mark; }

private:
    FakeProgress& owner_;
    std::string mark_ = "0";
};

std::unique_ptr<ProgressDialog> FakeProgress::open() {
    ++opened;
    return std::make_unique<FakeProgressDialog>(*this);
}

std::optional<std::vector<std::int16_t>> FakePrompts::selectNumbers(const NumberRequest& request) {
    numberRequests.push_back(request);
    return nextAnswer(numberAnswers);
}

std::optional<DrawDate> FakePrompts::selectDate(const DrawDate& initial) {
    dateRequests.push_back(initial);
    return nextAnswer(dateAnswers);
}

std::unique_ptr<Canvas> FakePrinters::openPrinter(const std::string& deviceName) {
    opened.push_back(deviceName);
    // Ownership passes to the caller. lastCanvas only points at it so a test can read what was
    // drawn.
    auto canvas = std::make_unique<RecordingCanvas>();
    lastCanvas = canvas.get();
    return canvas;
}

std::optional<PrinterChoice> FakePrinters::selectPrinter(const PrinterSettingsView& current) {
    views.push_back(current);
    return nextAnswer(answers);
}

namespace {

class FakeSaveWait final : public SaveWaitDisplay {
public:
    explicit FakeSaveWait(FakeSaveWaits& owner) : owner_(owner) { ++owner_.openNow; }
    ~FakeSaveWait() override { --owner_.openNow; }
    // The window's text, a line for each piece.
    void showWindow(const std::vector<SaveWaitPiece>& text) override {
        std::string lines;
        // Pieces are joined with newlines, with no leading newline before the first piece.
        for (const SaveWaitPiece& piece : text) lines += (lines.empty() ? "" : "\n") + piece.text;
        owner_.windows.push_back(lines);
    }
    bool cancelled() override {
        // polls_ restarts at zero for each wait and decides the cancel, while owner_.polls keeps
        // growing across waits and is what onPoll receives.
        ++polls_;
        ++owner_.polls;
        if (owner_.onPoll) owner_.onPoll(owner_.polls);
        return owner_.cancelAfterPolls >= 0 && polls_ > owner_.cancelAfterPolls;
    }

private:
    FakeSaveWaits& owner_;
    int polls_ = 0;
};

}  // namespace

std::unique_ptr<SaveWaitDisplay> FakeSaveWaits::begin() {
    ++begun;
    return std::make_unique<FakeSaveWait>(*this);
}

// The fakes are declared before scope_, so they already exist when make() takes their addresses.
FakeServices::FakeServices() : scope_(make()) {}

std::optional<SlipChoice> FakeSlipPreview::previewSlips() {
    ++shown;
    if (whileShown) whileShown();
    return nextAnswer(answers);
}

Services FakeServices::make() {
    Services s;
    s.messages = &messages;
    s.events = &events;
    s.fileDialogs = &fileDialogs;
    s.progress = &progress;
    s.numbers = &prompts;
    // A single FakePrompts answers both number and date requests.
    s.dates = &prompts;
    s.printers = &printers;
    s.splash = &splash;
    s.slipPreview = &slipPreview;
    s.saveWaits = &saveWaits;
    return s;
}

}  // namespace qv::test
