// Change of speed along one scope axis from one window to the next.
#pragma once

#include "assessment/Metric_Speed.h"

namespace zemora {

class Metric_SpeedChange : public Metric_Speed {
public:
    Metric_SpeedChange(int axis, char direction);

    void start() override;
    void update(float windowSeconds, bool fullWindow) override;

private:
    float mPreviousValue = 0.0f;  // the axis value at the start of the previous window; NaN before one
    float mPreviousLength = 0.0f;
};

}  // namespace zemora
