#pragma once
// Lets the window system process pending events during a long operation.
namespace qv {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
    // Repaints and timers only: clicks and keys wait until the operation ends, so the
    // user cannot start a command or change data while it runs.
    virtual void processEventsExcludingInput() { processEvents(); }
};

}  // namespace qv
