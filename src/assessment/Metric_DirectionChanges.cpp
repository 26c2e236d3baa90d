/*
 * Counts reversals along one axis. Each update turns the axis change over the window into a speed
 * and ignores windows slower than the threshold. It counts a change when a fast window's sign
 * differs from the last fast direction.
 */
#include "assessment/Metric_DirectionChanges.h"

#include <cmath>

#include "assessment/MetricValues.h"

namespace zemora {

Metric_DirectionChanges::Metric_DirectionChanges(int axis, float speedThreshold)
    : Metric(7, kValueDirectionChanges, kValueDirectionChanges + 1), mAxis(axis), mThreshold(speedThreshold)
{
}

void Metric_DirectionChanges::start()
{
    mLast = scopeAxis(scope(), mAxis);
    mDirection = 0;
}

void Metric_DirectionChanges::update(float windowSeconds, bool)
{
    const float now = scopeAxis(scope(), mAxis);
    const float delta = now - mLast;
    mLast = now;
    // The reference is moved before this check, so a skipped window does not leak its movement
    // into the next.
    if (!(windowSeconds > 0.0f))
        return;
    const float speed = delta / windowSeconds;
    // Slow windows keep the stored direction, so the sequence fast up, slow, fast down still
    // counts one reversal.
    if (std::fabs(speed) < mThreshold)
        return;
    const int sign = speed > 0.0f ? 1 : -1;
    // The first fast window only sets the direction and counts nothing.
    if (mDirection == 0) {
        mDirection = sign;
    } else if (sign != mDirection) {
        ++mCount;
        mDirection = -mDirection;
    }
}

float Metric_DirectionChanges::value(int valueId) const
{
    return valueId == kValueDirectionChanges ? static_cast<float>(mCount) : Metric::value(valueId);
}

}  // namespace zemora
