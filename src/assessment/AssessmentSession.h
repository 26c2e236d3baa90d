// One session's assessment in frame order, for sessions run without the frame listener (tools, tests,
// benchmarks): end a completed session, apply the goal events, check the goal areas, update the metrics.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assessment/GoalEventFifo.h"
#include "assessment/GoalTracker.h"
#include "assessment/MetricsManager.h"
#include "assessment/SegmentCoverage.h"
#include "assessment/SessionEnd.h"

namespace zemora {

class AssessmentSession {
public:
    AssessmentSession(TaskListSink& tasks, GoalEffects& effects, SessionResultSink& results);
    // The goals post their events into `events` (the simulator's event queue, which applies them with
    // `applyGoalEvent` and records them) instead of the session's own FIFO.
    AssessmentSession(TaskListSink& tasks, GoalEffects& effects, SessionResultSink& results, GoalEventSink& events);

    // Everything given stays owned by the caller and must outlive the session.
    void loadLesson(GoalDefinition* root, const GoalRules& rules, const WorldAreas* areas,
                    const std::vector<ScoringComponent>* components, const Version& version);
    // The lesson judges the inspection of its segments: every later session adds the segment metrics and feeds
    // the coverage each frame. `sight` may be null and must outlive the session.
    void setCoverage(const CoverageDefinition& definition, std::vector<CoverageTarget> targets, CentreLines lines,
                     float fieldOfView, const SightLine* sight);
    const SegmentCoverage* coverage() const { return mCoverageOn ? &mCoverage : nullptr; }
    // Playback replays a recording: its events drive the goals, the metrics come from the recording (they are
    // not updated), and finishing goals do not end the session.
    void setPlayback(bool playback, const Version& recordingVersion);
    // Resets goals and metrics and starts the session clock's first frame.
    void start();
    // Starts a played-back session: the goals reset with the recorded random-area choices (goal id -> area), the
    // metrics kept as read from the recording.
    void startPlayback(const std::map<int, std::string>& recordedAreas);

    // One frame at session time `now` (seconds); `goalInputs` carries the frame's scope and dialog state.
    // Returns false once the session has ended.
    bool frame(double now, const ScopeFrameState& scope, const GoalFrameInputs& goalInputs);
    // The trainee ends the session.
    void endNow();

    GoalTracker& goals() { return mGoals; }
    MetricsManager& metrics() { return mMetrics; }
    const MetricsManager& metrics() const { return mMetrics; }
    GoalEventFifo& events() { return mEvents; }
    bool running() const { return mRunning; }

private:
    void begin(const std::map<int, std::string>* recordedAreas);

    GoalEventFifo mEvents;
    GoalTracker mGoals;
    MetricsManager mMetrics;
    SegmentCoverage mCoverage;
    bool mCoverageOn = false;
    SessionEnd mEnd;
    const WorldAreas* mAreas = nullptr;
    GoalPossibles mPossible;
    bool mRunning = false;
    bool mPlayback = false;
};

}  // namespace zemora
