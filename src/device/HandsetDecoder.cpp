/*
 * Decodes each input report against the stored calibration. XY reports give tube state, the LED
 * string and motion steps; lever and pressure reports pass a minimum-change filter; button bits
 * become press and release events. Changes are judged against the shared DecodingState, and each
 * decoded report ends with a device-log data row.
 */
#include "device/HandsetDecoder.h"

#include "device/DeviceLog.h"
#include "device/HandsetCallbacks.h"
#include "device/HidReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zemora {

HandsetDecoder::HandsetDecoder(DecodingState& state, HandsetCallbacks& callbacks, DeviceLog& log)
    : mState(state), mCallbacks(callbacks), mLog(log)
{
}

void HandsetDecoder::setCalibration(const CalibrationRecord& cal)
{
    mCal = cal;
    mUsable = isCalibrationUsable(cal);
}

void HandsetDecoder::calibratedSteps(int x, int y, const CalibrationRecord& cal, float& insertion, float& rotation)
{
    double rotationRaw = 0, insertionRaw = 0;
    if (x != 0 || y != 0) {
        const double pi = 3.14159265359;
        const double m = std::sqrt(double(x) * x + double(y) * y);
        // The clamp keeps rounding from pushing x / m past ±1, where asin would return NaN.
        const double phi = std::asin(std::clamp(x / m, -1.0, 1.0));
        const double base = y < 0 ? pi + phi : -phi;
        // theta is the calibration angle in radians minus the direction of (x, y). For example, x
        // = 0, y = 10 at angle 0 gives insertion -10, scaled by cal.out, and rotation 0; y = -10
        // gives insertion +10, scaled by cal.in.
        const double theta = cal.angle * 0.017453292519944444 - base;
        rotationRaw = m * std::sin(theta);
        insertionRaw = -m * std::cos(theta);
    }
    insertion = static_cast<float>(insertionRaw * (insertionRaw < 0 ? cal.out : cal.in));
    rotation = static_cast<float>(rotationRaw * (rotationRaw < 0 ? cal.right : cal.left));
}

float HandsetDecoder::leverValue(int v, const CalibrationRecord& cal)
{
    // Below center, bottom..center maps to -1..0; from center up, center..top maps to 0..1,
    // clamped at both ends. With bottom 100, center 500, top 900, a reading of 300 gives -0.5 and
    // 1000 gives 1.
    if (v < cal.center)
        return static_cast<float>(std::max(v - cal.bottom, 0)) / static_cast<float>(cal.center - cal.bottom) - 1.0f;
    return static_cast<float>(std::min(v - cal.center, cal.top - cal.center)) / static_cast<float>(cal.top - cal.center);
}

void HandsetDecoder::onXy(const InputReport& report)
{
    const int x = report.get_cshort(117);
    const int y = report.get_cshort(118);
    const int quality = report.get_cubyte(119);
    const int angle = report.get_cshort(120);
    const int ledBits = report.get_cubyte(121);

    // Signal 1 fires on entering the signal angle; signal 2 fires on leaving it, or on the first
    // other angle after none was seen.
    if (angle == kAngleSignal && mState.lastAngle != kAngleSignal)
        mCallbacks.signal(1, "");
    if (angle != kAngleSignal && (mState.lastAngle == kAngleSignal || mState.lastAngle == kAngleUnknown))
        mCallbacks.signal(2, "");

    mState.lastAngle = angle;
    mState.rawX = x;
    mState.rawY = y;
    mState.quality = quality;
    mState.leds.clear();
    // One character per LED bit, its digit when set: bits 0 and 2 give "0_2____".
    for (int bit = 0; bit < 7; ++bit)
        mState.leds += (ledBits & (1 << bit)) ? static_cast<char>('0' + bit) : '_';

    const bool motion = (x != 0 || y != 0) && mUsable;
    float insertion = 0, rotation = 0;
    if (motion)
        calibratedSteps(x, y, mCal, insertion, rotation);
    mState.insertionStep = insertion;
    mState.rotationStep = rotation;
    mState.insertionTotal += insertion;
    mState.rotationTotal += rotation;

    // Any angle of 0 or more means a tube, and the totals restart from this step; only
    // kAngleNoTube clears the tube state.
    if (!mState.inserted && angle >= 0) {
        mState.inserted = true;
        mCallbacks.inserted(true);
        mState.insertionTotal = insertion;
        mState.rotationTotal = rotation;
    } else if (mState.inserted && angle == kAngleNoTube) {
        mState.inserted = false;
        mCallbacks.inserted(false);
    }
    if (motion && mState.inserted)
        mCallbacks.moved(insertion, rotation, static_cast<float>(angle));
    mLog.dataRow("XY", mState, mCal);
}

void HandsetDecoder::onLever(const InputReport& report)
{
    const int v = report.get_cushort(131);
    // Compared with the last reported value, so small steps add up until they pass the deadband;
    // nothing is reported without a usable calibration.
    if (!mUsable || std::abs(v - mState.lastLever) <= kLeverDeadband)
        return;
    mState.lastLever = v;
    mCallbacks.lever(leverValue(v, mCal));
    mLog.dataRow("L ", mState, mCal);
}

void HandsetDecoder::onPressure(const InputReport& report)
{
    const int v = report.get_cushort(134);
    if (std::abs(v - mState.lastPressure) < kPressureMinChange)
        return;
    mCallbacks.pressure(static_cast<float>(v) * kPressureScale);
    mState.lastPressure = v;
    mLog.dataRow("T ", mState, mCal);
}

void HandsetDecoder::onButtons(const InputReport& report)
{
    // Maps report bits 0 to 3 to buttons 3, 2, 4 and 1.
    static const int kButtonForBit[4] = {3, 2, 4, 1};
    const int bits = report.get_cubyte(135);
    for (int bit = 0; bit < 4; ++bit) {
        const bool down = (bits & (1 << bit)) != 0;
        if (down == mState.buttons[bit])
            continue;
        mState.buttons[bit] = down;
        if (down)
            mCallbacks.buttonPressed(kButtonForBit[bit]);
        else
            mCallbacks.buttonReleased(kButtonForBit[bit]);
    }
    mLog.dataRow("S ", mState, mCal);
}

} // namespace zemora
