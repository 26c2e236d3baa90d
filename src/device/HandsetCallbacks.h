#pragma once
// What the handset layer tells the application. Every call comes on the "HID" thread; an implementation
// queues its own events and returns at once.
#include <string>

namespace zemora {

class HandsetCallbacks {
public:
    virtual ~HandsetCallbacks() = default;
    virtual void moved(float insertionStep, float rotationStep, float angle) = 0;
    virtual void buttonPressed(int button) = 0;  // 1 to 4
    virtual void buttonReleased(int button) = 0; // 1 to 4
    virtual void pressure(float value) = 0;      // 0 to 1
    virtual void lever(float value) = 0;         // -1 to 1
    virtual void inserted(bool inserted) = 0;
    // severity: -1 progress, 1 fatal, 2 error or warning, 3 information, 4 setup
    virtual void errorLog(int severity, int code, const std::string& message) = 0;
    virtual void signal(int code, const std::string& message) = 0;
    // True for the stand-alone defaults: the device log's lines are then echoed to standard output.
    virtual bool echoesLogLines() const { return false; }
};

// The handlers in place before the application installs its own: data callbacks do nothing, fatal and
// progress messages go to standard error.
class DefaultCallbacks : public HandsetCallbacks {
public:
    void moved(float, float, float) override {}
    void buttonPressed(int) override {}
    void buttonReleased(int) override {}
    void pressure(float) override {}
    void lever(float) override {}
    void inserted(bool) override {}
    void errorLog(int severity, int code, const std::string& message) override;
    void signal(int, const std::string&) override {}
    bool echoesLogLines() const override { return true; }
};

} // namespace zemora
