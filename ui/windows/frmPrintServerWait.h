#pragma once
// The wait of a question to the print server, which lasts a few seconds at most: the
// wait cursor at once, and past a moment a small window that names the server asked,
// with a busy bar. The window's event loop keeps turning the whole wait, so the windows
// are drawn and the window system's pings answered; no input reaches them meanwhile, so
// no command starts and nothing closes under the question: it waits while the window is
// not shown yet, and the window, modal to the whole program and closed by nothing but
// the answer, keeps it after. While the window is open the splash is hidden.
#include <QDialog>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qv::ui {

class SplashSetAside;

class frmPrintServerWait final : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintServerWait(const std::string& server, QWidget* parent = nullptr);

protected:
    // Neither Escape nor the window's close button ends the wait: the answer does.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;
};

class PrintServerWait {
public:
    // The moment past which the window shows.
    static constexpr std::chrono::milliseconds kMoment{500};

    explicit PrintServerWait(std::string server);
    ~PrintServerWait();
    PrintServerWait(const PrintServerWait&) = delete;
    PrintServerWait& operator=(const PrintServerWait&) = delete;

    // Turns the event loop until `finished` says so (true), or until `end` (false).
    bool until(const std::function<bool()>& finished, std::chrono::steady_clock::time_point end);

private:
    std::string server_;
    std::chrono::steady_clock::time_point showAt_;
    QPointer<frmPrintServerWait> window_;  // a child of the main window, when there is one
    std::unique_ptr<SplashSetAside> splashAside_;
};

}  // namespace qv::ui
