#include "core/services/services.h"

namespace qv {
namespace {

class HeadlessMessages final : public MessageService {
public:
    // Yes-or-no boxes answer Yes, and every other button set answers Ok, including one that offers
    // Cancel.
    MsgResult messageBox(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::Yes;
        default: return MsgResult::Ok;
        }
    }
    // No answer is given, as if the user cancelled the box.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

class HeadlessEvents final : public EventPump {
public:
    void processEvents() override {}
};

class HeadlessFileDialogs final : public FileDialogService {
public:
    std::string openFile(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string saveFile(const std::string&, const std::string&, const std::string&) override { return {}; }
};

class HeadlessProgressDialog final : public ProgressDialog {
public:
    void setCaption(const std::string&) override {}
    void setInfo(const std::string&) override {}
    void setBarVisible(ProgressBarId, bool) override {}
    void setBarRange(ProgressBarId, double, double) override {}
    void setBarValue(ProgressBarId, double) override {}
    void setCancelVisible(bool) override {}
    // The mark changes only through setCancelMark, so the dialog reads back whatever was last set,
    // starting from "0", and never reports a cancel on its own.
    std::string cancelMark() const override { return mark_; }
    void setCancelMark(const std::string& mark) override { mark_ = mark; }

private:
    std::string mark_ = "0";
};

class HeadlessProgress final : public ProgressService {
public:
    std::unique_ptr<ProgressDialog> open() override { return std::make_unique<HeadlessProgressDialog>(); }
};

// Prints nowhere: a headless run has no printer.
class HeadlessCanvas final : public Canvas {
public:
    // The font and the current position are kept so that a caller reading them back gets what it
    // set, while text measures and page sizes are all zero.
    void setFont(const CanvasFont& font) override { font_ = font; }
    CanvasFont font() const override { return font_; }
    double textWidth(const std::string&) override { return 0; }
    double textHeight(const std::string&) override { return 0; }
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    // Like a new line, it moves x back to 0 but leaves y where it was.
    void printLine(const std::string&) override { x_ = 0; }
    void line(double, double, double, double) override {}
    void rectangle(double, double, double, double) override {}
    void setLineWidthMm(double) override {}
    void setLineWidthPixels(int) override {}
    void setColor(int, int, int) override {}
    double pageWidth() const override { return 0; }
    double pageHeight() const override { return 0; }
    void clear() override {}
    void newPage() override {}
    void endDocument() override {}

private:
    CanvasFont font_;
    double x_ = 0, y_ = 0;
};

// One class serves three interfaces, but each pick instantiation has its own static fallback, so
// the number, date and printer accessors each get a separate object.
class HeadlessPrompts final : public NumberPrompt, public DatePrompt, public PrinterPrompt {
public:
    std::optional<std::vector<std::int16_t>> selectNumbers(const NumberRequest&) override { return std::nullopt; }
    std::optional<DrawDate> selectDate(const DrawDate&) override { return std::nullopt; }
    std::vector<std::string> installedPrinters() override { return {}; }
    std::string defaultPrinter() override { return {}; }
    // Each call gives the caller a new canvas of its own.
    std::unique_ptr<Canvas> openPrinter(const std::string&) override { return std::make_unique<HeadlessCanvas>(); }
    std::optional<PrinterChoice> selectPrinter(const PrinterSettingsView&) override { return std::nullopt; }
};

class HeadlessSplash final : public SplashService {
public:
    void show(const SplashTexts&) override {}
    void close() override {}
};

class HeadlessHelp final : public HelpViewer {
public:
    bool showHelp(const std::string&, HelpCommand, std::int32_t) override { return false; }
};

class HeadlessSlipPreview final : public SlipPreviewPrompt {
public:
    std::optional<SlipChoice> previewSlips() override { return std::nullopt; }
};

// Waits until the lock comes: a headless run has no one to cancel.
class HeadlessSaveWait final : public SaveWaitDisplay {
public:
    void showWindow(const std::vector<SaveWaitPiece>&) override {}
    bool cancelled() override { return false; }
};

class HeadlessSaveWaits final : public SaveWaitService {
public:
    std::unique_ptr<SaveWaitDisplay> begin() override { return std::make_unique<HeadlessSaveWait>(); }
};

template <typename T, typename Fallback>
T& pick(T* installed) {
    static Fallback fallback;
    return installed ? *installed : static_cast<T&>(fallback);
}

}  // namespace

// Because the record is a function-local static, it is built on first use, so code that runs
// during static start-up still finds it.
Services& installedServices() {
    static Services services;
    return services;
}

// Each call reads the record afresh, so a reference taken earlier keeps pointing at the service
// that was installed when it was taken.
MessageService& messages() { return pick<MessageService, HeadlessMessages>(installedServices().messages); }
EventPump& events() { return pick<EventPump, HeadlessEvents>(installedServices().events); }
FileDialogService& fileDialogs() { return pick<FileDialogService, HeadlessFileDialogs>(installedServices().fileDialogs); }
ProgressService& progress() { return pick<ProgressService, HeadlessProgress>(installedServices().progress); }
NumberPrompt& numberPrompt() { return pick<NumberPrompt, HeadlessPrompts>(installedServices().numbers); }
DatePrompt& datePrompt() { return pick<DatePrompt, HeadlessPrompts>(installedServices().dates); }
PrinterPrompt& printerPrompt() { return pick<PrinterPrompt, HeadlessPrompts>(installedServices().printers); }
SplashService& splash() { return pick<SplashService, HeadlessSplash>(installedServices().splash); }
HelpViewer& helpViewer() { return pick<HelpViewer, HeadlessHelp>(installedServices().help); }
SlipPreviewPrompt& slipPreview() {
    return pick<SlipPreviewPrompt, HeadlessSlipPreview>(installedServices().slipPreview);
}

SaveWaitService& saveWaits() { return pick<SaveWaitService, HeadlessSaveWaits>(installedServices().saveWaits); }

// The whole record is replaced, so a service left null in `services` falls back to headless even
// if one was installed before. Nested scopes restore correctly only when they end in reverse
// order.
ScopedServices::ScopedServices(const Services& services) : previous_(installedServices()) {
    installedServices() = services;
}

ScopedServices::~ScopedServices() { installedServices() = previous_; }

}  // namespace qv
