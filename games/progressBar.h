#pragma once
// A progress bar that an operation drives while it runs: the caller passes the bar
// of its own window (the main window's scan bar, a recording fake in the tests).
namespace qv {

class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual void setMin(float value) = 0;
    virtual void setMax(float value) = 0;
    virtual void setValue(float value) = 0;
};

// A bar that shows nothing.
class NullProgressBar final : public ProgressBar {
public:
    void setMin(float) override {}
    void setMax(float) override {}
    void setValue(float) override {}
};

}  // namespace qv
