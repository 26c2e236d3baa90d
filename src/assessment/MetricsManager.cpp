/*
 * Owns the session's metrics by name, keeps their creation order, and files each into one of at
 * most four groups keyed by whether it runs while the scope is withdrawn quickly and while it is
 * at rest. updateMetrics ignores frames with non-finite state and uses the first good frame to
 * start every metric. After that it takes the step of the session clock, updates the retraction
 * and rest states, and drives each group through its start, per-frame sample and half-second
 * update. finishMetrics closes each group's last window.
 */
#include "assessment/MetricsManager.h"

#include <algorithm>
#include <cmath>

#include "assessment/MetricFactory.h"
#include "platform/Log.h"

namespace zemora {

void MetricsManager::clear()
{
    mGroups.clear();
    mOrder.clear();
    mMetrics.clear();
    mStarted = false;
    mReportedBadFrame = false;
    mRetracting = false;
    mStationary = false;
    mRetractionTime = 0.0f;
    mCooldown = 0.0f;
    mStationaryTime = 0.0f;
}

void MetricsManager::createSessionMetrics()
{
    clear();
    // These four run in every state; the three below pause while withdrawing or at rest.
    for (const char* name : {"TIME_TOTAL", "DIST_INSERT", "DIST_ROTATE", "DIR_CHANGE_INSERT"})
        addMetric(true, true, name);
    for (const char* name : {"SPEED_FORWARD", "COL_SEV_NOBACK_SA", "COL_SEV_NOBACK_SA_STATIC!!!!"})
        addMetric(false, false, name);
    addMetric(true, true, "GOALS");
}

Metric* MetricsManager::addMetric(bool runsWhileRetracting, bool runsWhileStationary, const std::string& name)
{
    if (Metric* existing = findMetric(name))
        return existing;
    std::unique_ptr<Metric> metric = createMetric(name);
    if (!metric) {
        logFormat("Metrics: unknown metric name \"%s\"", name.c_str());
        return nullptr;
    }
    metric->bind(&mInputs);
    Metric* raw = metric.get();
    // The map owns the metric; the order list and its group keep raw pointers, which clear drops
    // together with it.
    mMetrics[name] = std::move(metric);
    mOrder.push_back({name, raw});
    Group& group = mGroups[GroupKey{runsWhileRetracting, runsWhileStationary}];
    group.metrics.push_back(raw);
    // A metric added to a running session starts with the next update of its group.
    if (mStarted) {
        raw->start();
        group.lastUpdate = mInputs.now;
    }
    return raw;
}

Metric* MetricsManager::findMetric(const std::string& name) const
{
    const auto found = mMetrics.find(name);
    return found == mMetrics.end() ? nullptr : found->second.get();
}

std::pair<int, int> MetricsManager::valueIdRange(const std::string& name) const
{
    const Metric* metric = findMetric(name);
    return metric ? std::make_pair(metric->firstValueId(), metric->endValueId()) : std::make_pair(0, 0);
}

bool MetricsManager::groupActive(const GroupKey& key, bool retracting, bool stationary)
{
    // A group pauses when a state it does not run in is current; a group keyed (true, true) is
    // always active.
    return !((!key.runsWhileRetracting && retracting) || (!key.runsWhileStationary && stationary));
}

void MetricsManager::startSession()
{
    mStarted = true;
    for (auto& [key, group] : mGroups) {
        for (Metric* m : group.metrics)
            m->start();
        group.lastUpdate = mInputs.now;
    }
    mPreviousNow = mInputs.now;
    mInsertion = mInputs.scope.insertion;
    mRotation = mInputs.scope.rotation;
    mBend = mInputs.scope.bend;
    mRetracting = false;
    mStationary = false;
}

void MetricsManager::detectRetraction(float h, float insertionDelta)
{
    // Only withdrawal counts. Example: h 0.1 s and insertion falling by 6 give 60 per second, at
    // least 50, so five such frames reach 0.5 s and set retracting; slower frames then hold it
    // through a 0.5 s cooldown before the count resets, and renewed withdrawal during the cooldown
    // cancels the cooldown.
    const float withdrawal = std::max(-insertionDelta / h, 0.0f);
    if (withdrawal >= kRetractionSpeed) {
        mCooldown = 0.0f;
        mRetractionTime += h;
        mRetracting = mRetractionTime >= kRetractionTime;
    } else if (mRetractionTime > 0.0f) {
        mRetracting = mRetractionTime >= kRetractionTime;
        if (mCooldown == 0.0f)
            mCooldown = kRetractionCooldown;
        mCooldown -= h;
        if (mCooldown <= 0.0f) {
            mRetractionTime = 0.0f;
            mCooldown = 0.0f;
            mRetracting = false;
        }
    } else {
        mRetracting = false;
    }
}

void MetricsManager::detectStationary(float h, float insertionDelta, float rotationDelta, float bendDelta)
{
    // Once at rest, the speed limits double, so small motion keeps the state instead of flipping
    // it every frame; an insertion speed of 7 stays at rest but cannot enter it.
    const float scale = mStationary ? 2.0f : 1.0f;
    const bool slow = std::fabs(insertionDelta) / h < kStationaryInsertionSpeed * scale &&
                      std::fabs(rotationDelta) / h < kStationaryRotationSpeed * scale &&
                      std::fabs(bendDelta) / h < kStationaryBendSpeed * scale;
    if (slow) {
        mStationaryTime += h;
        mStationary = mStationaryTime >= kStationaryTime;
    } else {
        mStationaryTime = 0.0f;
        mStationary = false;
    }
}

namespace {

bool finite(const ScopeFrameState& s)
{
    const float values[] = {s.tipPosition.x, s.tipPosition.y, s.tipPosition.z, s.insertion, s.rotation, s.bend,
                            s.tipPressure, s.tipImpactAngle, s.largestTouchAngle, s.largestTouchFactor};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

void MetricsManager::updateMetrics()
{
    // One broken frame of the simulation must not turn every later value (and the score) into NaN.
    if (!finite(mInputs.scope) || !std::isfinite(mInputs.now)) {
        if (!mReportedBadFrame)
            logMessage("Metrics: ignoring frames with a non-finite scope state or session time");
        mReportedBadFrame = true;
        return;
    }
    // The first good frame only takes the baselines; measuring begins with the next one.
    if (!mStarted) {
        startSession();
        return;
    }
    const double now = mInputs.now;
    const float h = static_cast<float>(now - mPreviousNow);
    // No session time has passed (or the clock went back): nothing to measure this frame.
    if (!(h > 0.0f))
        return;
    const ScopeFrameState& s = mInputs.scope;
    const bool wasRetracting = mRetracting;
    // The states from before this frame let each group see whether it has just started or just
    // paused.
    const bool wasStationary = mStationary;
    detectRetraction(h, s.insertion - mInsertion);
    detectStationary(h, s.insertion - mInsertion, s.rotation - mRotation, s.bend - mBend);

    for (auto& [key, group] : mGroups) {
        const bool wasActive = groupActive(key, wasRetracting, wasStationary);
        const bool active = groupActive(key, mRetracting, mStationary);
        if (!wasActive && active) {
            for (Metric* m : group.metrics)
                m->start();
            group.lastUpdate = now;
        }
        // A group that has just paused still samples this frame, which belongs to its last window.
        if (active || wasActive)
            for (Metric* m : group.metrics)
                m->sample(h);
        const float window = static_cast<float>(now - group.lastUpdate);
        // Windows are made of whole frame steps, so with 0.2 s frames an update sees 0.6 s; a
        // pause flushes a shorter window, flagged as not full.
        if ((active && window >= kUpdateInterval) || (wasActive && !active)) {
            for (Metric* m : group.metrics) {
                m->update(window, window >= kUpdateInterval);
                m->recordSample();
            }
            group.lastUpdate = now;
        }
    }
    // Frames with no positive step leave these baselines, so the next step spans them.
    mPreviousNow = now;
    mInsertion = s.insertion;
    mRotation = s.rotation;
    mBend = s.bend;
}

void MetricsManager::finishMetrics()
{
    if (!mStarted)
        return;
    for (auto& [key, group] : mGroups) {
        // Every group, paused or not, gets one update for the time since its last one.
        const float window = static_cast<float>(mInputs.now - group.lastUpdate);
        for (Metric* m : group.metrics) {
            m->update(window, true);
            m->recordSample();
        }
        group.lastUpdate = mInputs.now;
    }
}

}  // namespace zemora
