// Tip pressure weighted by tip movement per window, optionally squared, with the speed's square root, or only
// while inserting.
#pragma once

#include "assessment/Metric.h"
#include "assessment/RunningStat.h"

namespace zemora {

class Metric_ScopePressure : public Metric {
public:
    Metric_ScopePressure(bool rootSpeed, bool squaredPressure, bool forwardOnly);

    void start() override;
    void sample(float frameSeconds) override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    bool mRootSpeed;
    bool mSquaredPressure;
    bool mForwardOnly;
    Vector3 mTip;
    float mInsertion = 0.0f;
    float mMovement = 0.0f;
    float mPeak = 0.0f;
    RunningStatMinMax mStat;
};

}  // namespace zemora
