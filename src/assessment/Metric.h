// One per-session measurement: fed every frame with the scope state, sampled every half second into a time series
// of all its values, and turned into scores.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assessment/MetricInputs.h"

namespace zemora {

class Metric {
public:
    Metric(int kind, int firstValueId, int endValueId);
    virtual ~Metric() = default;
    Metric(const Metric&) = delete;
    Metric& operator=(const Metric&) = delete;

    // The score as a whole percentage "%d%%", or "?" when none can be computed.
    virtual std::string formatScore(int valueId, float worst, float average, float best,
                                    std::optional<double> time) const;
    virtual float defaultWorst(int valueId) const;
    virtual float defaultAverage(int valueId) const;
    virtual float defaultBest(int valueId) const;
    virtual void start() {}
    virtual void sample(float frameSeconds) {}
    virtual void update(float windowSeconds, bool fullWindow) {}
    // The current value; NaN for an id the metric does not have.
    virtual float value(int valueId) const;

    // Appends the current session time and every value of the metric.
    void recordSample();
    // Appends a sample read back from a recording.
    void addSample(double time, const std::vector<float>& values);
    // The value at the first sample at or after the time (the last sample without a time); 0 with no samples.
    float valueAt(int valueId, std::optional<double> time = std::nullopt) const;

    // Replaces NaN anchors by the metric's defaults; true when the anchors can be scored.
    bool resolveDefaults(int valueId, float& worst, float& average, float& best) const;
    // The power-curve score of the value: 0 at worst, 0.5 at average, 1 at best (not limited above); NaN when not
    // computable.
    float normalizedScore(int valueId, float worst, float average, float best, std::optional<double> time) const;

    void bind(const MetricInputs* inputs) { mInputs = inputs; }
    void setIdleValue(int valueId, float value) { mIdleValues[valueId] = value; }

    int kind() const { return mKind; }
    int firstValueId() const { return mFirstValueId; }
    int endValueId() const { return mEndValueId; }
    bool hasValue(int valueId) const { return valueId >= mFirstValueId && valueId < mEndValueId; }
    float sampleInterval() const { return mSampleInterval; }
    size_t sampleCount() const { return mSampleTimes.size(); }
    const std::vector<double>& sampleTimes() const { return mSampleTimes; }
    const std::vector<float>& samples() const { return mSamples; }

    static constexpr float kSampleInterval = 0.5f;

protected:
    const MetricInputs& inputs() const { return *mInputs; }
    const ScopeFrameState& scope() const { return mInputs->scope; }

private:
    float mSampleInterval = kSampleInterval;
    std::vector<float> mSamples;  // per sample, one value per value id in id order
    std::vector<double> mSampleTimes;
    std::map<int, float> mIdleValues;
    int mKind;
    int mFirstValueId;
    int mEndValueId;
    const MetricInputs* mInputs;
};

}  // namespace zemora
