#pragma once
// Lets the window system process pending events during a long operation.
namespace qv {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

}  // namespace qv
