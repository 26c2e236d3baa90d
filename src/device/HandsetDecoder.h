#pragma once
// Turns the handset's XY, lever, pressure and button reports into scope motions and callbacks, keeping the
// decoding state and writing one device-log data row per decoded input. Calibrated values (motion steps and
// the lever position) are only produced from a usable calibration, so no NaN or division by zero reaches
// the application.
#include "device/Calibration.h"
#include "device/DecodingState.h"

namespace zemora {

class DeviceLog;
class HandsetCallbacks;
class InputReport;

class HandsetDecoder {
public:
    static constexpr float kPressureScale = 0.0009775171f; // 1 / 1023
    static constexpr int kLeverDeadband = 2;
    static constexpr int kPressureMinChange = 5;

    HandsetDecoder(DecodingState& state, HandsetCallbacks& callbacks, DeviceLog& log);

    void setCalibration(const CalibrationRecord& cal);
    const CalibrationRecord& calibration() const { return mCal; }
    bool calibrationUsable() const { return mUsable; }

    void onXy(const InputReport& report);
    void onLever(const InputReport& report);
    void onPressure(const InputReport& report);
    void onButtons(const InputReport& report);

    // The motion formula on its own: rotates raw (x, y) by the calibration angle and scales it.
    static void calibratedSteps(int x, int y, const CalibrationRecord& cal, float& insertion, float& rotation);
    // The lever position for a raw reading, -1 to 1.
    static float leverValue(int raw, const CalibrationRecord& cal);

private:
    DecodingState& mState;
    HandsetCallbacks& mCallbacks;
    DeviceLog& mLog;
    CalibrationRecord mCal;
    bool mUsable = false;
};

} // namespace zemora
