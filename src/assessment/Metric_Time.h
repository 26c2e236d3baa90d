// Session time split into moving forwards, backwards, moving the tip without inserting, and standing still.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_Time : public Metric {
public:
    explicit Metric_Time(float movementThreshold);

    std::string formatScore(int valueId, float worst, float average, float best,
                            std::optional<double> time) const override;
    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    float mThreshold;
    Vector3 mTip;
    float mInsertion = 0.0f;
    float mTotal = 0.0f;
    float mForwards = 0.0f;
    float mBackwards = 0.0f;
    float mTipOnly = 0.0f;
    float mStill = 0.0f;
};

}  // namespace zemora
