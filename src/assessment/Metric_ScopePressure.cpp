/*
 * Rates pressure once per window. sample sums tip movement and keeps the peak tip pressure over
 * the frames, only while inserting when forwardOnly is set. update turns these into one value, fed
 * into running statistics: the peak (or its square), times the movement per second (or its square
 * root), times 0.2. Both accumulators reset after each window.
 */
#include "assessment/Metric_ScopePressure.h"

#include <algorithm>
#include <cmath>

#include "assessment/MetricValues.h"
#include "assessment/VectorMath.h"

namespace zemora {

Metric_ScopePressure::Metric_ScopePressure(bool rootSpeed, bool squaredPressure, bool forwardOnly)
    : Metric(5, kValuePressureMax, kValuePressureTotal + 1),
      mRootSpeed(rootSpeed),
      mSquaredPressure(squaredPressure),
      mForwardOnly(forwardOnly)
{
}

void Metric_ScopePressure::start()
{
    mTip = scope().tipPosition;
    mInsertion = scope().insertion;
    mMovement = 0.0f;
    mPeak = 0.0f;
}

void Metric_ScopePressure::sample(float)
{
    const ScopeFrameState& s = scope();
    if (!mForwardOnly || s.insertion > mInsertion) {
        mMovement += distance(s.tipPosition, mTip);
        mPeak = std::max(mPeak, s.tipPressure);
    }
    // The tip and depth are stored on every frame, including skipped ones, so the movement of a
    // withdrawing frame is never added later.
    mTip = s.tipPosition;
    mInsertion = s.insertion;
}

void Metric_ScopePressure::update(float windowSeconds, bool)
{
    float speed = windowSeconds > 0.0f ? mMovement / windowSeconds : 0.0f;
    if (mRootSpeed)
        speed = std::sqrt(speed);
    const float p = mSquaredPressure ? mPeak * mPeak : mPeak;
    // With no options, a peak of 2 and 10 units moved in 0.5 s give 2 × 20 × 0.2 = 8. A window
    // without pressure pushes 0, which lowers the mean.
    mStat.push(mPeak > 0.0f ? p * speed * 0.2f : 0.0f);
    mMovement = 0.0f;
    mPeak = 0.0f;
}

float Metric_ScopePressure::value(int valueId) const
{
    switch (valueId) {
    case kValuePressureMax: return static_cast<float>(mStat.max());
    case kValuePressureMean: return static_cast<float>(mStat.mean());
    case kValuePressureDeviation: return static_cast<float>(mStat.standardDeviation());
    // Count times mean is the sum of all pushed window values.
    case kValuePressureTotal: return static_cast<float>(static_cast<double>(mStat.count()) * mStat.mean());
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
