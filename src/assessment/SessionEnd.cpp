/*
 * Ends a session at most once between calls to beginSession. Both frame and endNow clear the
 * goals' completion flag, and only the first of them to run builds the result. That result comes
 * from the finished metrics, the scoring components and the goal outcomes, and is then passed to
 * the sink.
 */
#include "assessment/SessionEnd.h"

#include "assessment/GoalTracker.h"
#include "assessment/MetricsManager.h"

namespace zemora {

SessionEnd::SessionEnd(GoalTracker& goals, MetricsManager& metrics, SessionResultSink& results)
    : mGoals(goals), mMetrics(metrics), mResults(results)
{
}

void SessionEnd::setScoring(const std::vector<ScoringComponent>* components, const Version& version)
{
    mComponents = components;
    mVersion = version;
}

bool SessionEnd::frame(bool choiceResultsOpen)
{
    if (!mGoals.sessionComplete() || choiceResultsOpen)
        return false;
    // Cleared even when the session has already ended, so the same completion cannot trigger again
    // on later frames.
    mGoals.clearSessionComplete();
    if (mEnded)
        return false;
    end();
    return true;
}

bool SessionEnd::endNow()
{
    mGoals.clearSessionComplete();
    if (mEnded)
        return false;
    end();
    return true;
}

void SessionEnd::end()
{
    mEnded = true;
    mMetrics.finishMetrics();
    SessionResult result;
    // Without components, scoring runs on an empty list, which gives 100 for a complete session
    // and kIncompleteScore otherwise.
    static const std::vector<ScoringComponent> kNone;
    result.finalScore = computeFinalScore(mComponents ? *mComponents : kNone, mMetrics, mGoals.goalOutcomes(),
                                          mVersion, &result.components);
    // An incomplete score of -1 gives no stars.
    result.stars = starCount(result.finalScore);
    result.totals = mGoals.totals();
    mResults.sessionEnded(result);
}

}  // namespace zemora
