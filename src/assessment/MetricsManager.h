// The session's metrics, in groups that pause while the scope is withdrawn quickly or is at rest; every running
// group is updated and sampled each half second of the session clock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assessment/Metric.h"
#include "assessment/MetricInputs.h"

namespace zemora {

struct NamedMetric {
    std::string name;
    Metric* metric;
};

class MetricsManager {
public:
    static constexpr float kUpdateInterval = 0.5f;
    static constexpr float kRetractionSpeed = 50.0f;
    static constexpr float kRetractionTime = 0.5f;
    static constexpr float kRetractionCooldown = 0.5f;
    static constexpr float kStationaryInsertionSpeed = 5.0f;
    static constexpr float kStationaryRotationSpeed = 30.0f;
    static constexpr float kStationaryBendSpeed = 40.0f;
    static constexpr float kStationaryTime = 1.0f;

    MetricsManager() = default;
    MetricsManager(const MetricsManager&) = delete;
    MetricsManager& operator=(const MetricsManager&) = delete;

    // Deletes every metric and creates the standard session set; the next update starts the session.
    void createSessionMetrics();
    void clear();

    // Creates the named metric in its group; null (logged) for an unknown name. A name already present returns the
    // existing metric.
    Metric* addMetric(bool runsWhileRetracting, bool runsWhileStationary, const std::string& name);
    Metric* findMetric(const std::string& name) const;
    // The metric's value ids first <= id < end; (0, 0) for an unknown name.
    std::pair<int, int> valueIdRange(const std::string& name) const;
    // Every metric in creation order.
    const std::vector<NamedMetric>& listMetrics() const { return mOrder; }

    // Filled by the per-frame update before `updateMetrics`; `now` is the session clock.
    MetricInputs& inputs() { return mInputs; }
    const MetricInputs& inputs() const { return mInputs; }

    // Once per frame of a running session.
    void updateMetrics();
    // At session end: a last update and sample of every group.
    void finishMetrics();

    bool started() const { return mStarted; }
    bool retracting() const { return mRetracting; }
    bool stationary() const { return mStationary; }
    float retractionTime() const { return mRetractionTime; }
    float cooldown() const { return mCooldown; }
    float stationaryTime() const { return mStationaryTime; }

private:
    struct GroupKey {
        bool runsWhileRetracting;
        bool runsWhileStationary;
        bool operator<(const GroupKey& o) const
        {
            return std::make_pair(runsWhileRetracting, runsWhileStationary) <
                   std::make_pair(o.runsWhileRetracting, o.runsWhileStationary);
        }
    };
    struct Group {
        std::vector<Metric*> metrics;
        double lastUpdate = 0.0;
    };

    static bool groupActive(const GroupKey& key, bool retracting, bool stationary);
    void startSession();
    void detectRetraction(float h, float insertionDelta);
    void detectStationary(float h, float insertionDelta, float rotationDelta, float bendDelta);

    MetricInputs mInputs;
    std::map<std::string, std::unique_ptr<Metric>> mMetrics;
    std::vector<NamedMetric> mOrder;
    std::map<GroupKey, Group> mGroups;

    bool mStarted = false;
    bool mReportedBadFrame = false;
    double mPreviousNow = 0.0;
    float mInsertion = 0.0f;
    float mRotation = 0.0f;
    float mBend = 0.0f;
    bool mRetracting = false;
    bool mStationary = false;
    float mRetractionTime = 0.0f;
    float mCooldown = 0.0f;
    float mStationaryTime = 0.0f;
};

}  // namespace zemora
