// Oxygen saturation of the patient in fixed 100 ms steps: a leaky oxygen store drained by consumption and by a
// scope that obstructs the airway, refilled by breathing and by supplied oxygen, followed by the reading with the
// ramp-up time constant and shown through a delay ring as the oximeter would show it.
#pragma once

#include <cstdint>
#include <vector>

#include "content/LessonDefinition.h"

namespace zemora {

class PhysiologyEvents;

class OxygenSaturationModel {
public:
    static constexpr std::int64_t kStepPeriod = 100000;  // microseconds

    // The lesson's oxygen values; a ramp-up time not above 0 is logged and replaced by 0.1 s, a delay that is not
    // finite or longer than an hour is logged and replaced by the default 10 s.
    explicit OxygenSaturationModel(const OxygenSettings& settings);

    // Runs every step due by `now` (session time in microseconds); a long frame runs several. `restricted`: the
    // scope is in past the oxygen depth; `supplied`: oxygen is given while it is.
    void update(std::int64_t now, bool restricted, bool supplied);

    // The saturation the oximeter shows, in percent: the current one of N - 2 steps earlier, or the current one
    // when the delay is shorter than two steps.
    float displayed() const { return mHistory[mReadIndex]; }
    float current() const { return mCurrent; }
    float store() const { return mStore; }
    std::int64_t stepsTaken() const { return mNextStepTime / kStepPeriod; }
    int historySize() const { return static_cast<int>(mHistory.size()); }

private:
    void step(bool restricted, bool supplied);

    static constexpr float kStep = 0.1f;  // seconds

    float mRampUpTime;
    float mBestSaturation;
    float mConsumption;
    float mBestBreathing;
    float mTubeRestriction;
    float mRestriction = 0.0f;
    float mSupplied;
    float mSupply = 0.0f;
    float mStore;
    float mCurrent;
    std::vector<float> mHistory;
    int mReadIndex = 1;
    int mWriteIndex = 0;
    std::int64_t mNextStepTime = 0;
};

// The low-saturation rule shared by the alarm event and the oximeter: the saturation, truncated to whole percent,
// is at or below the lesson's low-alarm value.
bool isSaturationLow(int lowAlarm, float saturation);

// Posts the oxygen alarm on every frame while the displayed saturation is low.
void checkOxygenAlarm(int lowAlarm, float displayedSaturation, PhysiologyEvents& events);

} // namespace zemora
