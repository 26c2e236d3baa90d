#pragma once
// What the render thread may read about the handset while the HID thread works: the three flags as atomics,
// and the version and calibration as a snapshot published under a lock.
#include "device/Calibration.h"
#include "device/VersionInfo.h"

#include <atomic>
#include <mutex>
#include <string>

namespace zemora {

struct HandsetInfo {
    std::string product;
    std::string deviceInfo; // "Firmware %d.%d.0.%s    Hardware v%d.%d"
    VersionInfo firmware, hardware;
    CalibrationRecord calibration;
};

class HandsetStatus {
public:
    std::atomic<bool> connected{false};
    std::atomic<bool> calibrated{false};
    std::atomic<bool> unplugged{false};
    // The last attempt found a handset it may not open: the trainee is told how to give access.
    std::atomic<bool> accessDenied{false};

    HandsetInfo info() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mInfo;
    }
    void publish(const HandsetInfo& info)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mInfo = info;
    }
    void publishSensorSetting(int setting)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mInfo.calibration.sensorSetting = setting;
    }
    // The remove-scope message: connected, tuning firmware, and the sensor setting still unknown.
    bool needsTubeRemoved() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return connected.load() && mInfo.firmware == kTuningFirmware && mInfo.calibration.sensorSetting == -1;
    }

private:
    mutable std::mutex mMutex;
    HandsetInfo mInfo;
};

} // namespace zemora
