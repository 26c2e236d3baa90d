/*
 * Implements the base metric: a time series with one row of all its value ids per sample time, and
 * scoring of a value against worst, average and best anchors. Subclasses supply the live values
 * and the default anchors through the virtual methods. recordSample reads them and appends a row,
 * and valueAt and normalizedScore read rows back. The flat sample store is indexed as row times
 * width plus the value id's offset from the first id.
 */
#include "assessment/Metric.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assessment/ScoreText.h"

namespace zemora {
namespace {

// Metrics that are not yet bound to a manager read a still scope at time 0.
const MetricInputs kNoInputs;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

Metric::Metric(int kind, int firstValueId, int endValueId)
    : mKind(kind), mFirstValueId(firstValueId), mEndValueId(endValueId), mInputs(&kNoInputs)
{
}

std::string Metric::formatScore(int valueId, float worst, float average, float best,
                                std::optional<double> time) const
{
    return formatPercentScore(normalizedScore(valueId, worst, average, best, time));
}

float Metric::defaultWorst(int) const { return kNaN; }

float Metric::defaultAverage(int valueId) const
{
    const float worst = defaultWorst(valueId);
    // Takes the midpoint of the two defaults. It stays NaN when either default is NaN, as it is in
    // this base class.
    return worst + (defaultBest(valueId) - worst) * 0.5f;
}

float Metric::defaultBest(int) const { return kNaN; }

float Metric::value(int) const { return kNaN; }

void Metric::recordSample()
{
    std::vector<float> values;
    values.reserve(static_cast<size_t>(mEndValueId - mFirstValueId));
    for (int id = mFirstValueId; id < mEndValueId; ++id)
        values.push_back(value(id));
    // Until bind is called, the time comes from kNoInputs, so every sample is stamped 0.
    addSample(mInputs->now, values);
}

void Metric::addSample(double time, const std::vector<float>& values)
{
    const size_t width = static_cast<size_t>(mEndValueId - mFirstValueId);
    mSampleTimes.push_back(time);
    for (size_t i = 0; i < width; ++i)
        mSamples.push_back(i < values.size() ? values[i] : kNaN);
}

float Metric::valueAt(int valueId, std::optional<double> time) const
{
    if (!hasValue(valueId))
        return kNaN;
    if (mSampleTimes.empty())
        return 0.0f;
    size_t index = mSampleTimes.size() - 1;
    if (time) {
        // A time after the last sample keeps the last index.
        const auto found = std::lower_bound(mSampleTimes.begin(), mSampleTimes.end(), *time);
        if (found != mSampleTimes.end())
            index = static_cast<size_t>(found - mSampleTimes.begin());
    }
    const auto idle = mIdleValues.find(valueId);
    // When the chosen sample came more than two intervals (1 s at the 0.5 s default) after the one
    // before it, the gap counts as idle, and the value set by setIdleValue is returned instead of
    // the stored one.
    if (idle != mIdleValues.end() && index > 0 &&
        mSampleTimes[index] - mSampleTimes[index - 1] > 2.0 * mSampleInterval)
        return idle->second;
    const size_t width = static_cast<size_t>(mEndValueId - mFirstValueId);
    return mSamples[index * width + static_cast<size_t>(valueId - mFirstValueId)];
}

bool Metric::resolveDefaults(int valueId, float& worst, float& average, float& best) const
{
    if (std::isnan(worst))
        worst = defaultWorst(valueId);
    if (std::isnan(average))
        average = defaultAverage(valueId);
    if (std::isnan(best))
        best = defaultBest(valueId);
    if (std::isnan(worst) || std::isnan(average) || std::isnan(best) || worst == best)
        return false;
    // The average must lie strictly between worst and best, on either side. Then the ratio in the
    // exponent below is in (0, 1) and k is positive and finite.
    return (worst < average && average < best) || (worst > average && average > best);
}

float Metric::normalizedScore(int valueId, float worst, float average, float best,
                              std::optional<double> time) const
{
    if (!resolveDefaults(valueId, worst, average, best))
        return kNaN;
    const float v = valueAt(valueId, time);
    if (std::isnan(v))
        return kNaN;
    // k makes the average map to 0.5. For worst 0, average 25 and best 100, the ratio is 0.25 and
    // k is 2, so a value of 25 scores 0.25^(1/2) = 0.5 and 100 scores 1. Reversed anchors, with
    // worst above best, work the same way because both differences change sign.
    const double k = std::log((static_cast<double>(average) - worst) / (static_cast<double>(best) - worst)) /
                     std::log(0.5);
    const double g = (static_cast<double>(v) - worst) / (static_cast<double>(best) - worst);
    if (g <= 0.0)
        return 0.0f;
    return static_cast<float>(std::pow(g, 1.0 / k));
}

}  // namespace zemora
