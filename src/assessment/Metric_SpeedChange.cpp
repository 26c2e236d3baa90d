/*
 * Measures the change of axis speed between consecutive windows: when the current speed matches
 * the direction, its absolute difference from the previous window's speed is added through the
 * inherited half-second weighting.
 */
#include "assessment/Metric_SpeedChange.h"

#include <cmath>
#include <limits>

namespace zemora {

Metric_SpeedChange::Metric_SpeedChange(int axis, char direction) : Metric_Speed(axis, direction) {}

void Metric_SpeedChange::start()
{
    Metric_Speed::start();
    // NaN means no earlier window, so the first update with a positive window only records
    // positions.
    mPreviousValue = std::numeric_limits<float>::quiet_NaN();
    mPreviousLength = 0.0f;
}

void Metric_SpeedChange::update(float windowSeconds, bool)
{
    const float now = scopeAxis(scope(), mAxis);
    if (!(windowSeconds > 0.0f)) {
        mLast = now;
        return;
    }
    if (!std::isnan(mPreviousValue) && mPreviousLength > 0.0f) {
        const float speed = (now - mLast) / windowSeconds;
        const float previousSpeed = (mLast - mPreviousValue) / mPreviousLength;
        if (directionMatches(speed))
            pushWeighted(std::fabs(speed - previousSpeed), windowSeconds);
    }
    mPreviousValue = mLast;
    mPreviousLength = windowSeconds;
    mLast = now;
}

}  // namespace zemora
