#pragma once
// "HIDBackEnd.csv": one plain-text log per installation that service staff read to diagnose a handset.
// Lines are "YYMMDD-HHMMSS,<ms since run start>,<message>"; the file is opened and closed for every line and
// restarted once it would pass 50,000,000 bytes. The byte count starts from the file's size, so the limit
// holds across program runs.
#include "device/Calibration.h"
#include "device/DecodingState.h"

#include <chrono>
#include <string>

namespace zemora {

class HandsetCallbacks;

class DeviceLog {
public:
    static constexpr long long kSizeLimit = 50000000;
    static constexpr const char* kRestartText = "\n...restarting log file after max length reached...\n\n";

    // An empty path disables the file.
    void setPath(const std::string& path, std::chrono::steady_clock::time_point start);
    void setCallbacks(HandsetCallbacks* callbacks) { mCallbacks = callbacks; }
    void setHeaderPending() { mHeaderPending = true; }

    // The one reporting entry of the device layer: severities 1 and 2 also go to the file.
    void error(int severity, int code, const std::string& message);
    void line(const std::string& message);
    // The calibration header when pending, then one row of the whole decoding state.
    void dataRow(const char* tag, const DecodingState& state, const CalibrationRecord& cal);

    long long bytesWritten() const { return mLogBytes; }

private:
    void append(const std::string& text);

    std::string mPath;
    std::chrono::steady_clock::time_point mStart{};
    long long mLogBytes = 0;
    bool mHeaderPending = true;
    HandsetCallbacks* mCallbacks = nullptr;
};

// Makes a log the target of deviceLogError and deviceLogLine on the current thread while it lives.
class DeviceLogScope {
public:
    explicit DeviceLogScope(DeviceLog& log);
    ~DeviceLogScope();
    DeviceLogScope(const DeviceLogScope&) = delete;
    DeviceLogScope& operator=(const DeviceLogScope&) = delete;

private:
    DeviceLog* mPrevious;
};

// Report to the current thread's device log; without one the text goes to the application log.
void deviceLogError(int severity, int code, const std::string& message);
void deviceLogLine(const std::string& message);

} // namespace zemora
