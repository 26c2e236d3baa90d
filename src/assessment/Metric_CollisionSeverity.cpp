/*
 * Scores wall contacts once per window. sample keeps the largest contact angle since the last
 * window, only while inserting when forwardOnly is set. update combines that angle with the tip's
 * speed over the window into a severity, which feeds running statistics and the counts. The
 * constructor flags choose square roots of the speed or angle terms, and the static impact angle
 * (weight 1) instead of the touch angle with its factor.
 */
#include "assessment/Metric_CollisionSeverity.h"

#include <cmath>

#include "assessment/MetricValues.h"
#include "assessment/VectorMath.h"

namespace zemora {

namespace {
constexpr float kSpeedScale = 80.0f;
constexpr float kAngleScale = 90.0f;
constexpr float kCountedSeverity = 0.25f;
}  // namespace

Metric_CollisionSeverity::Metric_CollisionSeverity(bool rootSpeed, bool rootSeverity, bool forwardOnly,
                                                   bool staticAngle)
    : Metric(8, kValueSeverityMax, kValueSeverityCountThroughVocals + 1),
      mRootSpeed(rootSpeed),
      mRootSeverity(rootSeverity),
      mForwardOnly(forwardOnly),
      mStatic(staticAngle)
{
    // While paused the current severity is no longer meaningful.
    setIdleValue(kValueSeverityCurrent, 0.0f);
}

void Metric_CollisionSeverity::start()
{
    mTip = scope().tipPosition;
    mInsertion = scope().insertion;
    mPeak = 0.0f;
    mWeight = 1.0f;
    mCurrent = 0.0f;
}

void Metric_CollisionSeverity::sample(float)
{
    const ScopeFrameState& s = scope();
    if (!mForwardOnly || s.insertion > mInsertion) {
        // With mStatic the weight is always 1; otherwise each new peak brings its own touch
        // factor.
        const float candidate = mStatic ? s.tipImpactAngle : s.largestTouchAngle;
        const float weight = mStatic ? 1.0f : s.largestTouchFactor;
        if (candidate > mPeak) {
            mPeak = candidate;
            mWeight = weight;
        }
    }
    mInsertion = s.insertion;
}

void Metric_CollisionSeverity::update(float windowSeconds, bool)
{
    const ScopeFrameState& s = scope();
    // The speed is the straight-line distance from the window's first tip position, not the path
    // length. A non-positive window gives speed 0.
    const float speed = windowSeconds > 0.0f ? distance(s.tipPosition, mTip) / windowSeconds : 0.0f;
    float severity = 0.0f;
    if (mPeak > 0.0f) {
        const float speedTerm = mRootSpeed ? std::sqrt(speed) / std::sqrt(kSpeedScale) : speed / kSpeedScale;
        const float angleTerm = mRootSeverity ? std::sqrt(mPeak) / std::sqrt(kAngleScale) : mPeak / kAngleScale;
        // Without roots and with weight 1, a 45 degree peak at speed 40 gives 0.5 × 0.5 × 4 = 1.0,
        // which is above 0.25 and counts. Windows with no contact leave the severity at 0.
        severity = angleTerm * speedTerm * 4.0f * mWeight;
    }
    mStat.push(severity);
    if (severity > kCountedSeverity) {
        ++mCount;
        if (s.tipInsideVocalCords && s.vocalCordsClosed)
            ++mThroughVocals;
    }
    mCurrent = severity;
    // Clearing the peak, weight and tip makes each window's severity depend only on that window's
    // frames.
    mPeak = 0.0f;
    mWeight = 1.0f;
    mTip = s.tipPosition;
}

float Metric_CollisionSeverity::value(int valueId) const
{
    switch (valueId) {
    case kValueSeverityMax: return static_cast<float>(mStat.max());
    case kValueSeverityMean: return static_cast<float>(mStat.mean());
    case kValueSeverityDeviation: return static_cast<float>(mStat.standardDeviation());
    // Count times mean is the sum of all pushed severities, zero windows included.
    case kValueSeverityTotal: return static_cast<float>(static_cast<double>(mStat.count()) * mStat.mean());
    case kValueSeverityCurrent: return mCurrent;
    case kValueSeverityCount: return static_cast<float>(mCount);
    case kValueSeverityCountThroughVocals: return static_cast<float>(mThroughVocals);
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
