// Severity of wall contacts per window: the sharpest contact angle times the tip speed, counted above 0.25.
#pragma once

#include "assessment/Metric.h"
#include "assessment/RunningStat.h"

namespace zemora {

class Metric_CollisionSeverity : public Metric {
public:
    Metric_CollisionSeverity(bool rootSpeed, bool rootSeverity, bool forwardOnly, bool staticAngle);

    void start() override;
    void sample(float frameSeconds) override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    bool mRootSpeed;
    bool mRootSeverity;
    bool mForwardOnly;
    bool mStatic;  // the solver's tip impact angle instead of the tissue caches' largest touch
    Vector3 mTip;
    float mInsertion = 0.0f;
    float mPeak = 0.0f;
    float mWeight = 1.0f;
    float mCurrent = 0.0f;
    int mCount = 0;
    int mThroughVocals = 0;
    RunningStatMinMax mStat;
};

}  // namespace zemora
