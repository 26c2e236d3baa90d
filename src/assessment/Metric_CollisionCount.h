// Collisions: tip-pressure peaks while inserting, with a threshold that rises after each hit and decays again.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_CollisionCount : public Metric {
public:
    Metric_CollisionCount();

    void start() override;
    void sample(float frameSeconds) override;
    float value(int valueId) const override;

private:
    float mInsertion = 0.0f;
    float mThreshold = 0.0f;
    int mCount = 0;
    int mThroughVocals = 0;
};

}  // namespace zemora
