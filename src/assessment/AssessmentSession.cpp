#include "assessment/AssessmentSession.h"

#include "assessment/GoalIds.h"
#include "assessment/MetricFactory.h"
#include "assessment/WorldAreas.h"

namespace zemora {

AssessmentSession::AssessmentSession(TaskListSink& tasks, GoalEffects& effects, SessionResultSink& results)
    : mGoals(mEvents, tasks, effects), mEnd(mGoals, mMetrics, results)
{
}

AssessmentSession::AssessmentSession(TaskListSink& tasks, GoalEffects& effects, SessionResultSink& results,
                                     GoalEventSink& events)
    : mGoals(events, tasks, effects), mEnd(mGoals, mMetrics, results)
{
}

void AssessmentSession::loadLesson(GoalDefinition* root, const GoalRules& rules, const WorldAreas* areas,
                                   const std::vector<ScoringComponent>* components, const Version& version)
{
    mGoals.setLesson(root, rules, areas);
    mEnd.setScoring(components, version);
    mAreas = areas;
    mPossible = root ? computeGoalPossibles(*root) : GoalPossibles{};
}

void AssessmentSession::setCoverage(const CoverageDefinition& definition, std::vector<CoverageTarget> targets,
                                    CentreLines lines, float fieldOfView, const SightLine* sight)
{
    mCoverage.configure(definition, std::move(targets), std::move(lines), fieldOfView, sight);
    mCoverageOn = true;
}

void AssessmentSession::setPlayback(bool playback, const Version& recordingVersion)
{
    mPlayback = playback;
    mGoals.setPlayback(playback, recordingVersion);
    mEnd.setVersion(recordingVersion);
}

void AssessmentSession::start()
{
    mMetrics.createSessionMetrics();
    if (mCoverageOn)
        for (const std::string& name : coverageMetricNames())
            mMetrics.addMetric(true, true, name);
    begin(nullptr);
}

void AssessmentSession::startPlayback(const std::map<int, std::string>& recordedAreas)
{
    begin(&recordedAreas);
}

void AssessmentSession::begin(const std::map<int, std::string>* recordedAreas)
{
    mGoals.resetGoals(recordedAreas);
    mMetrics.inputs().possible = mPossible;
    mMetrics.inputs().coverage = coverage();
    mCoverage.start();
    mEnd.beginSession();
    mRunning = true;
}

bool AssessmentSession::frame(double now, const ScopeFrameState& scope, const GoalFrameInputs& goalInputs)
{
    if (!mRunning)
        return false;
    MetricInputs& inputs = mMetrics.inputs();
    inputs.now = now;
    if (mPlayback) {
        if (mGoals.sessionComplete() && !goalInputs.choiceResultsVisible)
            mGoals.clearSessionComplete();
    } else if (mEnd.frame(goalInputs.choiceResultsVisible)) {
        mRunning = false;
        return false;
    }
    mGoals.frame() = goalInputs;
    mGoals.frame().sessionRunning = true;
    mEvents.deliver(mGoals);
    mGoals.checkGoalAreas(false);

    if (mPlayback)
        return true;
    inputs.scope = scope;
    inputs.scope.tipInsideVocalCords =
        mAreas && mAreas->contains(kAreaInsideVocalCords, scope.tipPosition, goalInputs.tubeRadius);
    inputs.goals = mGoals.totals();
    if (mCoverageOn)
        mCoverage.frame({now, scope.insertion > 0.0f, scope.tipPosition, scope.cameraPosition, scope.viewDirection});
    mMetrics.updateMetrics();
    return true;
}

void AssessmentSession::endNow()
{
    if (mEnd.endNow())
        mRunning = false;
}

}  // namespace zemora
