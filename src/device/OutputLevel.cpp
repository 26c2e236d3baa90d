/*
 * Turns pulse and steady requests into level writes. The setters only store a value and mark it to
 * be sent; evaluate, given the current time, decides under the same mutex what to write. A pulse
 * holds back the steady level until its end time has passed, and then the steady level is sent
 * again.
 */
#include "device/OutputLevel.h"

#include <algorithm>
#include <cmath>

namespace zemora {

OutputLevel::OutputLevel(float minimum, float maximum)
    : mMinimum(std::clamp(minimum, 0.0f, 5.0f)), mMaximum(std::clamp(maximum, 0.0f, 5.0f))
{
}

void OutputLevel::setPulse(float fraction, int durationMs)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPulseFraction = fraction;
    mPulseDurationMs = std::clamp(durationMs, 0, 60000);
    mPulseState = kSendNext;
}

void OutputLevel::setSteady(float fraction)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSteadyFraction = fraction;
    mSteadyState = kSendNext;
}

uint16_t OutputLevel::level(float fraction) const
{
    // Maps fraction linearly from minimum to maximum at 13107 units each, so 5.0 reaches 65535.
    // For example, minimum 1, maximum 3 and fraction 0.5 give trunc(2 * 13107 * 0.5 + 13107) =
    // 26214. Results out of range are clamped, and a non-finite result becomes 0.
    const double value = std::trunc((mMaximum * 13107.0 - mMinimum * 13107.0) * fraction + mMinimum * 13107.0);
    return static_cast<uint16_t>(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 65535.0));
}

void OutputLevel::evaluate(bool tick, Clock::time_point now, const Writer& write)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mMinimum == 0 && mMaximum == 0)
        return;
    if (mPulseState == kSendNext || (tick && mPulseState == kRepeat)) {
        mPulseEnd = now + std::chrono::milliseconds(mPulseDurationMs);
        mPulseEndSet = true;
        // The pulse is written with its duration plus 1000, so a 500 ms pulse is sent as 1500. Its
        // state then goes idle, so each setPulse sends once.
        write(level(mPulseFraction), static_cast<uint16_t>(mPulseDurationMs + 1000));
        mPulseState = kIdle;
    }
    if (mPulseEndSet) {
        // While the pulse is running, no steady level is sent.
        if (now <= mPulseEnd)
            return;
        mPulseEndSet = false;
        mSteadyState = kSendNext;
    }
    if (mSteadyState == kSendNext || (tick && mSteadyState == kRepeat)) {
        if (mSteadyFraction == 0) {
            // A zero steady level is sent once as (0, 0). Any other level is sent with 1000 ms and
            // marked kRepeat, so it is resent on every tick.
            write(0, 0);
            mSteadyState = kIdle;
        } else {
            write(level(mSteadyFraction), 1000);
            mSteadyState = kRepeat;
        }
    }
}

} // namespace zemora
