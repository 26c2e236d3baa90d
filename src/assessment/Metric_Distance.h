// Total distance travelled along one scope axis, and the axis's current value.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_Distance : public Metric {
public:
    explicit Metric_Distance(int axis);

    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    int mAxis;
    float mLast = 0.0f;
    float mTotal = 0.0f;
};

}  // namespace zemora
