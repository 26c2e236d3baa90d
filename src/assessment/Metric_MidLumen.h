// Time at mid-lumen: the share of the time the scope is in the patient that its tip keeps near the lumen's centre
// line, with the two times it is made of.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_MidLumen : public Metric {
public:
    Metric_MidLumen();

    float defaultWorst(int valueId) const override;
    float defaultBest(int valueId) const override;
    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    float mPercent = 0.0f;
    float mMidLumen = 0.0f;
    float mInserted = 0.0f;
};

}  // namespace zemora
