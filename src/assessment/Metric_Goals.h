// The session's goal totals as metric values, shown as counts ("3/5 -1") rather than percentages.
#pragma once

#include "assessment/GoalTotals.h"
#include "assessment/Metric.h"

namespace zemora {

class Metric_Goals : public Metric {
public:
    Metric_Goals();

    std::string formatScore(int valueId, float worst, float average, float best,
                            std::optional<double> time) const override;
    float defaultWorst(int valueId) const override;
    float defaultBest(int valueId) const override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    // The earned count for a text; rebuilt from the score when the copy is 0 (metrics read back from a recording).
    float rebuiltCount(float count, int valueId, float worst, float average, float best, std::optional<double> time,
                       float possible) const;

    GoalTotals mTotals;
};

}  // namespace zemora
