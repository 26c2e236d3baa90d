#pragma once
// One connection attempt: find and open the handset, connect, read its calibration, tune its sensor when its
// firmware needs it, then poll it until stopped or lost, decoding every report into callbacks and keeping the
// output level. Everything runs on the calling ("HID") thread; only the reset and output-level requests
// come from other threads, and they are served from the polling loop.
#include "device/DeviceLog.h"
#include "device/HandsetCallbacks.h"
#include "device/HandsetDecoder.h"
#include "device/HandsetStatus.h"
#include "device/HidTransport.h"
#include "device/OutputLevel.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace zemora {

class Bronchoscope;
class InputReport;
class OutputReport;

class BronchoscopeController {
public:
    static constexpr int kPollIntervalMs = 100;
    static constexpr int kStopWriteTimeoutMs = 100;
    static constexpr float kDefaultOutputMinimum = 0.0f;
    static constexpr float kDefaultOutputMaximum = 1.2f;

    // callbacks may be null: the stand-alone defaults are then used. state persists across attempts.
    BronchoscopeController(HidTransport& transport, HandsetCallbacks* callbacks, DecodingState& state,
                           HandsetStatus& status, const std::atomic<bool>& stop,
                           float outputMinimum = kDefaultOutputMinimum, float outputMaximum = kDefaultOutputMaximum);
    ~BronchoscopeController();

    // 0 after a normal end or a failed connect, 1 after an error. logFilePath "" writes no file.
    int run(const std::string& logFilePath, std::chrono::steady_clock::time_point start);

    // Safe from any thread: the HID thread sends the ResetRequest at its next loop pass.
    void requestReset() { mResetRequested = true; }
    OutputLevel& outputLevel() { return mOutput; }
    // Set once a connect and calibration read succeeded during run.
    bool wasConnected() const { return mWasConnected; }
    // The run ended because the handset's device node may not be opened.
    bool wasAccessDenied() const { return mAccessDenied; }
    // Set when a status report carried errors.
    bool statusErrors() const { return mStatusErrors; }

    // Writes under the write lock; throws RequirementFailure when fewer bytes than the report went out.
    bool write(OutputReport& report, int timeoutMs, bool honourStop = true);
    void sendStop();

private:
    int runSteps();
    void connected();
    void poll();
    void processOneReport();
    void onStatus(const InputReport& status);
    void onXyVerify(const InputReport& xy);

    HidTransport& mTransport;
    DefaultCallbacks mDefaults;
    HandsetCallbacks& mCallbacks;
    DecodingState& mState;
    HandsetStatus& mStatus;
    const std::atomic<bool>& mStop;
    DeviceLog mLog;
    HandsetDecoder mDecoder;
    OutputLevel mOutput;
    std::unique_ptr<Bronchoscope> mDevice;
    std::mutex mWriteMutex;
    std::atomic<bool> mResetRequested{false};
    std::atomic<bool> mWasConnected{false};
    bool mAccessDenied = false;
    std::atomic<bool> mStatusErrors{false};
};

} // namespace zemora
