#pragma once
// The handset's output level: a pulse (a level for a duration) and a steady level, requested by the
// application from any thread and turned into OutputLevelRequests by the HID thread every 100 ms tick.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zemora {

class OutputLevel {
public:
    using Clock = std::chrono::steady_clock;
    // Sends one OutputLevelRequest (level 0 to 65535, duration in ms).
    using Writer = std::function<void(uint16_t level, uint16_t durationMs)>;

    // Request states: idle, send again on every tick, send at the next evaluation.
    enum State { kIdle = 0, kRepeat = 1, kSendNext = 2 };

    // minimum and maximum are clamped to 0..5; both 0 turns the output off.
    OutputLevel(float minimum, float maximum);

    void setPulse(float fraction, int durationMs);
    void setSteady(float fraction);

    // Evaluates the requests; tick is true once per 100 ms.
    void evaluate(bool tick, Clock::time_point now, const Writer& write);

    uint16_t level(float fraction) const;

private:
    std::mutex mMutex;
    float mMinimum, mMaximum;
    float mPulseFraction = 0;
    int mPulseDurationMs = 0;
    int mPulseState = kSendNext;
    bool mPulseEndSet = false;
    Clock::time_point mPulseEnd{};
    float mSteadyFraction = 0;
    int mSteadyState = kSendNext;
};

} // namespace zemora
