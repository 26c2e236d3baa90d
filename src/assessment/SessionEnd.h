// Ends a session once: when the goals have finished it (on the next frame, or once the multiple-choice results
// dialog is closed) or when the trainee ends it. Ending finishes the metrics, computes the final score and hands
// the result on.
#pragma once

#include <vector>

#include "assessment/GoalTotals.h"
#include "assessment/Scoring.h"
#include "content/ScoringComponent.h"
#include "content/Version.h"

namespace zemora {

class GoalTracker;
class MetricsManager;

struct SessionResult {
    int finalScore = kIncompleteScore;
    int stars = 0;
    std::vector<ComponentResult> components;
    GoalTotals totals;
};

// The menus receive the result and show the results document.
class SessionResultSink {
public:
    virtual ~SessionResultSink() = default;
    virtual void sessionEnded(const SessionResult& result) = 0;
};

class SessionEnd {
public:
    SessionEnd(GoalTracker& goals, MetricsManager& metrics, SessionResultSink& results);

    // The lesson's components stay owned by the lesson; `version` is that of the session's recording.
    void setScoring(const std::vector<ScoringComponent>* components, const Version& version);
    // A played-back session is scored by the rules of the version it was recorded with.
    void setVersion(const Version& version) { mVersion = version; }
    // A new session may be ended again.
    void beginSession() { mEnded = false; }

    // Once per frame: ends the session when the goals have completed it and the results dialog is closed.
    bool frame(bool choiceResultsOpen);
    // The trainee ends the session. False when it has already ended.
    bool endNow();
    bool ended() const { return mEnded; }

private:
    void end();

    GoalTracker& mGoals;
    MetricsManager& mMetrics;
    SessionResultSink& mResults;
    const std::vector<ScoringComponent>* mComponents = nullptr;
    Version mVersion;
    bool mEnded = false;
};

}  // namespace zemora
