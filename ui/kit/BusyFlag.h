#pragma once
// A re-entrancy guard for commands that run long operations. Those operations let
// pending events through (the progress dialog pumps them), so a click can reach a
// command of the same object while it is still busy; such a command checks the
// flag and does nothing.
namespace qv::ui {

class BusyFlag {
public:
    bool busy() const { return busy_; }

    // Holds the flag for its lifetime; tell with `held()` whether it got it.
    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : flag_(flag.busy_ ? nullptr : &flag) {
            if (flag_) flag_->busy_ = true;
        }
        ~Scope() {
            if (flag_) flag_->busy_ = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool held() const { return flag_ != nullptr; }

    private:
        BusyFlag* flag_;
    };

private:
    bool busy_ = false;
};

}  // namespace qv::ui
