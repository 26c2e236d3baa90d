#pragma once
// How long the HID thread waits between connection attempts, in 100 ms steps: 0.1 s at first and after a
// session that connected, growing by 0.1 s per failure up to 4 s in hardware mode (the handset is the only
// input, so keep looking for it), and backing off to 60 s in mouse-and-keyboard mode.
namespace zemora {

class RetryPolicy {
public:
    static constexpr int kHardwareModeMax = 40;
    static constexpr int kMouseModeMax = 600;

    // True while the thread should sleep another 100 ms before the next attempt.
    bool waitAnotherStep()
    {
        if (mCounter < mDelay) {
            ++mCounter;
            return true;
        }
        mCounter = 0;
        return false;
    }

    // result: the connection run's (0 normal end or failed connect, 1 error).
    void afterRun(int result, bool wasConnected, bool hardwareMode);

    int delaySteps() const { return mDelay; }

private:
    int mDelay = 1;
    int mCounter = 0;
};

} // namespace zemora
