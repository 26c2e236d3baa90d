// Speed along one scope axis per half-second window, in one direction ('F' forward, 'B' backward, '-' both).
#pragma once

#include "assessment/Metric.h"
#include "assessment/RunningStat.h"

namespace zemora {

class Metric_Speed : public Metric {
public:
    Metric_Speed(int axis, char direction);

    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

protected:
    bool directionMatches(float speed) const;
    // One sample per full half second of the window.
    void pushWeighted(float value, float windowSeconds);

    int mAxis;
    char mDirection;
    float mLast = 0.0f;
    RunningStatMinMax mStat;
};

}  // namespace zemora
