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

// The number selector dialog.
class QtNumbers final : public NumberPrompt {
public:
    std::optional<std::vector<std::int16_t>> selectNumbers(const NumberRequest& request) override;
};

class QtSplash final : public SplashService {
public:
    ~QtSplash() override;
    void show(const SplashTexts& texts) override;
    void close() override;

private:
    class frmSplash* window_ = nullptr;
};

// Owns one of each and installs them for as long as it lives.
class QtServices {
public:
    QtServices();
    Services services();

    QtMessages messages;
    QtEvents events;
    QtFileDialogs fileDialogs;
    QtProgress progress;
    QtNumbers numbers;
    QtSplash splash;
};

// Converts the "description|pattern|description|pattern" filter form to Qt's.
QString qtFilter(const std::string& filter);

}  // namespace qv::ui
