/*
 * Collects speed along one axis. Each update divides the axis change by the window length and
 * keeps the speed when it matches the direction filter: 'F' for forward, 'B' for backward,
 * anything else for both. The magnitude goes into running statistics, weighted by the window's
 * length.
 */
#include "assessment/Metric_Speed.h"

#include <cmath>

#include "assessment/MetricValues.h"

namespace zemora {

Metric_Speed::Metric_Speed(int axis, char direction)
    : Metric(2, kValueSpeedMax, kValueSpeedDeviation + 1), mAxis(axis), mDirection(direction)
{
}

void Metric_Speed::start() { mLast = scopeAxis(scope(), mAxis); }

void Metric_Speed::update(float windowSeconds, bool)
{
    const float now = scopeAxis(scope(), mAxis);
    const float delta = now - mLast;
    mLast = now;
    // The reference has already moved, so a skipped non-positive or NaN window does not add its
    // change to the next one.
    if (!(windowSeconds > 0.0f))
        return;
    const float speed = delta / windowSeconds;
    if (directionMatches(speed))
        pushWeighted(std::fabs(speed), windowSeconds);
}

bool Metric_Speed::directionMatches(float speed) const
{
    // A speed of exactly 0 passes both the 'F' and the 'B' filter.
    if (mDirection == 'F')
        return speed >= 0.0f;
    if (mDirection == 'B')
        return speed <= 0.0f;
    return true;
}

void Metric_Speed::pushWeighted(float value, float windowSeconds)
{
    // The weight is the number of whole sample intervals in the window. A window 2.5 intervals
    // long is pushed twice, and a window shorter than one interval adds nothing.
    const int times = static_cast<int>(windowSeconds / kSampleInterval);
    for (int i = 0; i < times; ++i)
        mStat.push(value);
}

float Metric_Speed::value(int valueId) const
{
    switch (valueId) {
    case kValueSpeedMax: return static_cast<float>(mStat.max());
    case kValueSpeedMean: return static_cast<float>(mStat.mean());
    case kValueSpeedDeviation: return static_cast<float>(mStat.standardDeviation());
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
