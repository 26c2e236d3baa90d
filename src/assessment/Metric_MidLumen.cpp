/*
 * Copies the mid-lumen percentage and its two times from the segment coverage on each update. It
 * sets the percentage's score range from 0 (worst) to 100 (best); the other values use the base
 * range.
 */
#include "assessment/Metric_MidLumen.h"

#include "assessment/MetricValues.h"
#include "assessment/SegmentCoverage.h"

namespace zemora {

Metric_MidLumen::Metric_MidLumen() : Metric(12, kValueMidLumenPercent, kValueInsertedSeconds + 1) {}

void Metric_MidLumen::start()
{
    // Running update here fills the values from the coverage as soon as the metric starts.
    update(0.0f, false);
}

void Metric_MidLumen::update(float, bool)
{
    const SegmentCoverage* coverage = inputs().coverage;
    // Without coverage, the last copied values, initially 0, are kept.
    if (!coverage)
        return;
    mPercent = coverage->midLumenPercent();
    mMidLumen = float(coverage->midLumenSeconds());
    mInserted = float(coverage->insertedSeconds());
}

float Metric_MidLumen::value(int valueId) const
{
    switch (valueId) {
    case kValueMidLumenPercent: return mPercent;
    case kValueMidLumenSeconds: return mMidLumen;
    case kValueInsertedSeconds: return mInserted;
    default: return Metric::value(valueId);
    }
}

float Metric_MidLumen::defaultWorst(int valueId) const
{
    return valueId == kValueMidLumenPercent ? 0.0f : Metric::defaultWorst(valueId);
}

float Metric_MidLumen::defaultBest(int valueId) const
{
    return valueId == kValueMidLumenPercent ? 100.0f : Metric::defaultBest(valueId);
}

}  // namespace zemora
