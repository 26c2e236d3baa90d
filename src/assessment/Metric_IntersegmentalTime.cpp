/*
 * Copies three pace figures from the segment coverage on each update: the mean seconds between
 * segments, the revisited segment count and the procedure seconds. start runs update once, so the
 * values are filled before the first window. formatScore shows the two times in seconds.
 */
#include "assessment/Metric_IntersegmentalTime.h"

#include <cmath>
#include <cstdio>

#include "assessment/MetricValues.h"
#include "assessment/SegmentCoverage.h"

namespace zemora {

Metric_IntersegmentalTime::Metric_IntersegmentalTime() : Metric(11, kValueIntersegmentalMean, kValueProcedureTime + 1)
{
}

void Metric_IntersegmentalTime::start()
{
    update(0.0f, false);
}

void Metric_IntersegmentalTime::update(float, bool)
{
    const SegmentCoverage* coverage = inputs().coverage;
    // Without coverage, the previous values are kept; before any update these are 0.
    if (!coverage)
        return;
    mMean = coverage->meanIntersegmentalSeconds();
    mRevisited = float(coverage->revisited());
    mProcedure = float(coverage->procedureSeconds());
}

float Metric_IntersegmentalTime::value(int valueId) const
{
    switch (valueId) {
    case kValueIntersegmentalMean: return mMean;
    case kValueSegmentsRevisited: return mRevisited;
    case kValueProcedureTime: return mProcedure;
    default: return Metric::value(valueId);
    }
}

std::string Metric_IntersegmentalTime::formatScore(int valueId, float worst, float average, float best,
                                                   std::optional<double> time) const
{
    if (valueId != kValueIntersegmentalMean && valueId != kValueProcedureTime)
        return Metric::formatScore(valueId, worst, average, best, time);
    const float v = valueAt(valueId, time);
    // A non-finite sampled value reads "?"; 12.34 reads "12.3 s".
    if (!std::isfinite(v))
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", double(v));
    return text;
}

}  // namespace zemora
