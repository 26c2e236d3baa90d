/*
 * Splits session time into exclusive parts by comparing, at each update, the insertion change and
 * tip travel since the previous update against one speed threshold. Insertion speed is checked
 * first and decides forwards or backwards, tip movement without insertion comes next, and anything
 * slower counts as still.
 */
#include "assessment/Metric_Time.h"

#include <cmath>

#include "assessment/MetricValues.h"
#include "assessment/ScoreText.h"
#include "assessment/VectorMath.h"

namespace zemora {

Metric_Time::Metric_Time(float movementThreshold)
    : Metric(1, kValueTimeTotal, kValueTimeStill + 1), mThreshold(movementThreshold)
{
}

std::string Metric_Time::formatScore(int valueId, float, float, float, std::optional<double> time) const
{
    return formatMinutesSeconds(valueAt(valueId, time));
}

void Metric_Time::start()
{
    mTip = scope().tipPosition;
    mInsertion = scope().insertion;
}

void Metric_Time::update(float windowSeconds, bool)
{
    const float delta = scope().insertion - mInsertion;
    const float tipMoved = distance(scope().tipPosition, mTip);
    // Baselines move even when the window is empty.
    mInsertion = scope().insertion;
    mTip = scope().tipPosition;
    if (!(windowSeconds > 0.0f))
        return;
    mTotal += windowSeconds;
    // Example: threshold 2, window 0.5 s and insertion change −1.5 give 3 per second, so the 0.5 s
    // goes to backwards.
    if (std::fabs(delta) / windowSeconds >= mThreshold)
        (delta > 0.0f ? mForwards : mBackwards) += windowSeconds;
    else if (tipMoved / windowSeconds >= mThreshold)
        mTipOnly += windowSeconds;
    else
        mStill += windowSeconds;
}

float Metric_Time::value(int valueId) const
{
    switch (valueId) {
    case kValueTimeTotal: return mTotal;
    case kValueTimeForwards: return mForwards;
    case kValueTimeBackwards: return mBackwards;
    case kValueTimeNoInsertTipMove: return mTipOnly;
    case kValueTimeStill: return mStill;
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
