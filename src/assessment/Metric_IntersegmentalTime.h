// The pace of the inspection: the procedure time (since the scope first went in) spread over the segments seen,
// the segments looked into again after moving on, and the procedure time itself.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_IntersegmentalTime : public Metric {
public:
    Metric_IntersegmentalTime();

    // Seconds ("%.1f s") for the mean and the procedure time; the base percentage otherwise.
    std::string formatScore(int valueId, float worst, float average, float best,
                            std::optional<double> time) const override;
    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    float mMean = 0.0f;
    float mRevisited = 0.0f;
    float mProcedure = 0.0f;
};

}  // namespace zemora
