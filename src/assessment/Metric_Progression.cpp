/*
 * Copies the progression points, the number of recorded looks and the lesson's segment count from
 * the segment coverage on each update. The progression's score range runs from 0 to the segment
 * count read back through valueAt. formatScore shows the progression as points over segments.
 */
#include "assessment/Metric_Progression.h"

#include <cmath>
#include <cstdio>

#include "assessment/MetricValues.h"
#include "assessment/SegmentCoverage.h"

namespace zemora {

Metric_Progression::Metric_Progression() : Metric(10, kValueProgression, kValueProgressionSegments + 1) {}

void Metric_Progression::start()
{
    update(0.0f, false);
}

void Metric_Progression::update(float, bool)
{
    const SegmentCoverage* coverage = inputs().coverage;
    // Without coverage, the last copied values, initially 0, are kept.
    if (!coverage)
        return;
    mProgression = float(coverage->progression());
    // Moves are the number of entries in the coverage's looks.
    mMoves = float(coverage->looks().size());
    mSegments = float(coverage->segmentCount());
}

float Metric_Progression::value(int valueId) const
{
    switch (valueId) {
    case kValueProgression: return mProgression;
    case kValueProgressionMoves: return mMoves;
    case kValueProgressionSegments: return mSegments;
    default: return Metric::value(valueId);
    }
}

float Metric_Progression::defaultWorst(int valueId) const
{
    return valueId == kValueProgression ? 0.0f : Metric::defaultWorst(valueId);
}

float Metric_Progression::defaultBest(int valueId) const
{
    // The best end is the sampled segment count, so a recording read back still scores 4 points
    // against a best of 6 for a six-segment lesson.
    return valueId == kValueProgression ? valueAt(kValueProgressionSegments) : Metric::defaultBest(valueId);
}

std::string Metric_Progression::formatScore(int valueId, float worst, float average, float best,
                                            std::optional<double> time) const
{
    if (valueId != kValueProgression)
        return Metric::formatScore(valueId, worst, average, best, time);
    const float v = valueAt(valueId, time);
    const float all = valueAt(kValueProgressionSegments, time);
    // If either value is not finite the text is "?"; otherwise 4 of 6 reads "4/6".
    if (!std::isfinite(v) || !std::isfinite(all))
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f/%.0f", double(v), double(all));
    return text;
}

}  // namespace zemora
