// Reversals of movement along one scope axis faster than a threshold.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_DirectionChanges : public Metric {
public:
    Metric_DirectionChanges(int axis, float speedThreshold);

    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    int mAxis;
    float mThreshold;
    float mLast = 0.0f;
    int mDirection = 0;  // -1, 0 before the first fast movement, +1
    int mCount = 0;
};

}  // namespace zemora
