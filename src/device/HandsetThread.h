#pragma once
// The "HID" thread: connection attempts one after another with the retry policy's pause between them,
// until stopped. The application starts it, reads the status each frame, may request a reset or an output
// level from its own thread, and stops and joins it before the callbacks' target dies.
#include "device/DecodingState.h"
#include "device/HandsetStatus.h"
#include "device/HidTransport.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zemora {

class BronchoscopeController;
class HandsetCallbacks;

class HandsetThread {
public:
    static constexpr const char* kLogFileName = "HIDBackEnd.csv";

    // logFolder: where "HIDBackEnd.csv" goes ("" for no log file).
    HandsetThread(TransportFactory factory, HandsetCallbacks& callbacks, std::string logFolder);
    ~HandsetThread();
    HandsetThread(const HandsetThread&) = delete;
    HandsetThread& operator=(const HandsetThread&) = delete;

    // Starts the thread when none runs.
    void start();
    // Asks the thread to end; it notices within 100 ms wherever it waits.
    void stop();
    void join();
    bool isRunning() const { return mThread.joinable(); }

    // Hardware mode slows the back-off less: the handset is the only input.
    void setHardwareMode(bool on) { mHardwareMode = on; }

    HandsetStatus& status() { return mStatus; }
    // Sends a ResetRequest from the HID thread when a session is running; otherwise nothing.
    void requestReset();
    void setOutputPulse(float fraction, int durationMs);
    void setOutputSteady(float fraction);
    // Connection attempts made so far.
    int attempts() const { return mAttempts.load(); }

private:
    void loop();
    bool sleepStep();

    TransportFactory mFactory;
    HandsetCallbacks& mCallbacks;
    std::string mLogFolder;
    HandsetStatus mStatus;
    DecodingState mState;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mHardwareMode{true};
    std::atomic<int> mAttempts{0};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    std::mutex mControllerMutex; // guards mController against the attempt ending
    BronchoscopeController* mController = nullptr;
    std::thread mThread;
};

} // namespace zemora
