// Diagnostic completeness: how many of the lesson's segments were looked into, how many were missed, and the
// place of each segment (by the lesson's order) in the order the trainee looked into them.
#pragma once

#include <vector>

#include "assessment/Metric.h"

namespace zemora {

class Metric_SegmentsSeen : public Metric {
public:
    Metric_SegmentsSeen();

    // "seen/segments" for the seen and missed counts; the base percentage otherwise.
    std::string formatScore(int valueId, float worst, float average, float best,
                            std::optional<double> time) const override;
    float defaultWorst(int valueId) const override;
    float defaultBest(int valueId) const override;
    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    // The lesson's segment count as the samples tell it (seen + missed), so that recordings read back know it.
    float segmentCount() const;

    float mSeen = 0.0f;
    float mMissed = 0.0f;
    std::vector<float> mRanks;
};

}  // namespace zemora
