#include "assessment/Metric_Distance.h"

#include <cmath>

#include "assessment/MetricValues.h"

namespace zemora {

// Sums the absolute change of one scope axis between updates. start sets the reference point, so
// movement before start is not counted.
Metric_Distance::Metric_Distance(int axis) : Metric(4, kValueDistanceTotal, kValueDistanceCurrent + 1), mAxis(axis) {}

void Metric_Distance::start() { mLast = scopeAxis(scope(), mAxis); }

void Metric_Distance::update(float, bool)
{
    const float now = scopeAxis(scope(), mAxis);
    // Steps are absolute, so moving +5 and then −5 adds 10 even though the axis ends where it
    // began.
    mTotal += std::fabs(now - mLast);
    mLast = now;
}

float Metric_Distance::value(int valueId) const
{
    switch (valueId) {
    case kValueDistanceTotal: return mTotal;
    case kValueDistanceCurrent: return mLast;
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
