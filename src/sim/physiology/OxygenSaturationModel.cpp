#include "sim/physiology/OxygenSaturationModel.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "sim/physiology/PhysiologyEvents.h"

namespace zemora {

namespace {

constexpr float kFallbackRampUpTime = 0.1f;
constexpr float kLongestDelay = 3600.0f;
constexpr float kDefaultDelay = 10.0f;

float checkedRampUpTime(float rampUpTime)
{
    if (rampUpTime > 0.0f && std::isfinite(rampUpTime))
        return rampUpTime;
    logFormat("Warning: Oxygen saturation ramp_up_time %f is not above 0; %.1f s is used.", rampUpTime,
              kFallbackRampUpTime);
    return kFallbackRampUpTime;
}

float checkedDelay(float delay)
{
    if (std::isfinite(delay) && delay <= kLongestDelay)
        return delay;
    logFormat("Warning: Oxygen saturation delay %f is out of range; %.1f s is used.", delay, kDefaultDelay);
    return kDefaultDelay;
}

} // namespace

OxygenSaturationModel::OxygenSaturationModel(const OxygenSettings& settings)
    : mRampUpTime(checkedRampUpTime(settings.rampUpTime)),
      mBestSaturation(settings.bestSaturation),
      mConsumption(settings.consumption),
      mBestBreathing(settings.bestBreathing),
      mTubeRestriction(settings.tubeRestriction),
      mSupplied(settings.supplied),
      mStore(settings.bestSaturation),
      mCurrent(settings.bestSaturation)
{
    // The read slot runs one ahead of the write slot, so two slots are the least that can work; with two the
    // slot read is the one just written and the reading is the current saturation.
    const int slots = std::max(2, static_cast<int>(checkedDelay(settings.delay) / kStep));
    mHistory.assign(slots, mBestSaturation);
}

void OxygenSaturationModel::update(std::int64_t now, bool restricted, bool supplied)
{
    while (now >= mNextStepTime + kStepPeriod) {
        step(restricted, supplied);
        mNextStepTime += kStepPeriod;
    }
}

void OxygenSaturationModel::step(bool restricted, bool supplied)
{
    const float dt = kStep;
    const float k = 1.0f / mRampUpTime;
    if (restricted)
        mRestriction += (mTubeRestriction * dt - mRestriction) * dt * k;
    else
        mRestriction -= mRestriction * dt * k;
    if (supplied)
        mSupply += (mSupplied * dt - mSupply) * dt * k;
    else
        mSupply -= mSupply * dt * k;

    // At the best saturation breathing only replaces what is consumed.
    const float c = mConsumption * dt;
    const float g = mBestBreathing * dt;
    const float gain = (mCurrent >= mBestSaturation && g >= c) ? c : g;
    mStore = std::min(gain + mStore - c - mRestriction + mSupply, mBestSaturation);
    mCurrent += (mStore - mCurrent) * dt * k;

    const int n = static_cast<int>(mHistory.size());
    mHistory[mWriteIndex] = std::max(mCurrent, 0.0f);
    mWriteIndex = (mWriteIndex + 1) % n;
    mReadIndex = (mReadIndex + 1) % n;
}

bool isSaturationLow(int lowAlarm, float saturation)
{
    return lowAlarm >= static_cast<int>(saturation);
}

void checkOxygenAlarm(int lowAlarm, float displayedSaturation, PhysiologyEvents& events)
{
    if (isSaturationLow(lowAlarm, displayedSaturation))
        events.postOxygenAlarm();
}

} // namespace zemora
