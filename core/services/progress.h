#pragma once
// The progress dialog of long operations: a caption, an information line, two bars
// (the second for an inner phase) and a Cancel button whose mark the operation polls.
#include <memory>
#include <string>

namespace qv {

enum class ProgressBarId { Main, Inner };

class ProgressDialog {
public:
    // Destroying the dialog unloads it and enables the main window again.
    virtual ~ProgressDialog() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setInfo(const std::string& text) = 0;
    virtual void setBarVisible(ProgressBarId bar, bool visible) = 0;
    virtual void setBarRange(ProgressBarId bar, double minimum, double maximum) = 0;
    virtual void setBarValue(ProgressBarId bar, double value) = 0;
    virtual void setCancelVisible(bool visible) = 0;
    // The Cancel mark: "0" while the operation may go on, "1" once Cancel was pressed.
    virtual std::string cancelMark() const = 0;
    virtual void setCancelMark(const std::string& mark) = 0;
};

class ProgressService {
public:
    virtual ~ProgressService() = default;
    // Shows the dialog without waiting; while it lives the main window takes no input.
    virtual std::unique_ptr<ProgressDialog> open() = 0;
};

}  // namespace qv
