/*
 * Copies from the segment coverage on each update: the seen count, the missed count (segment count
 * minus seen), and the visit rank of each of the first eighteen segments, kept in a table indexed
 * by value id. The score ranges use the segment count rebuilt as seen plus missed, so seen runs
 * from 0 to all and missed from all to 0. formatScore shows both counts over that total.
 */
#include "assessment/Metric_SegmentsSeen.h"

#include <cmath>
#include <cstdio>

#include "assessment/MetricValues.h"
#include "assessment/SegmentCoverage.h"

namespace zemora {

Metric_SegmentsSeen::Metric_SegmentsSeen()
    : Metric(9, kValueSegmentsSeen, kValueSegmentOrderEnd)
    , mRanks(size_t(kValueSegmentOrderEnd - kValueSegmentOrderFirst), 0.0f)
{
}

void Metric_SegmentsSeen::start()
{
    update(0.0f, false);
}

void Metric_SegmentsSeen::update(float, bool)
{
    const SegmentCoverage* coverage = inputs().coverage;
    if (!coverage)
        return;
    mSeen = float(coverage->seenCount());
    mMissed = float(coverage->segmentCount() - coverage->seenCount());
    for (size_t i = 0; i < mRanks.size(); ++i)
        mRanks[i] = int(i) < coverage->segmentCount() ? float(coverage->visitRank(int(i))) : 0.0f;
}

float Metric_SegmentsSeen::value(int valueId) const
{
    if (valueId == kValueSegmentsSeen)
        return mSeen;
    if (valueId == kValueSegmentsMissed)
        return mMissed;
    if (valueId >= kValueSegmentOrderFirst && valueId < kValueSegmentOrderEnd)
        return mRanks[size_t(valueId - kValueSegmentOrderFirst)];
    return Metric::value(valueId);
}

float Metric_SegmentsSeen::segmentCount() const
{
    // This is read back from the samples rather than from the coverage, so it also works for
    // recorded metrics.
    return valueAt(kValueSegmentsSeen) + valueAt(kValueSegmentsMissed);
}

float Metric_SegmentsSeen::defaultWorst(int valueId) const
{
    if (valueId == kValueSegmentsSeen)
        return 0.0f;
    if (valueId == kValueSegmentsMissed)
        return segmentCount();
    return Metric::defaultWorst(valueId);
}

float Metric_SegmentsSeen::defaultBest(int valueId) const
{
    if (valueId == kValueSegmentsSeen)
        return segmentCount();
    if (valueId == kValueSegmentsMissed)
        return 0.0f;
    return Metric::defaultBest(valueId);
}

std::string Metric_SegmentsSeen::formatScore(int valueId, float worst, float average, float best,
                                             std::optional<double> time) const
{
    if (valueId != kValueSegmentsSeen && valueId != kValueSegmentsMissed)
        return Metric::formatScore(valueId, worst, average, best, time);
    const float v = valueAt(valueId, time);
    // With 5 seen and 2 missed, seen reads "5/7" and missed reads "2/7".
    const float all = valueAt(kValueSegmentsSeen, time) + valueAt(kValueSegmentsMissed, time);
    if (!std::isfinite(v) || !std::isfinite(all))
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f/%.0f", double(v), double(all));
    return text;
}

}  // namespace zemora
