// Whole sessions without the frame listener: a lesson of the 18 bronchial segments driven by a tip path through
// the scope state, ended by the goals, scored once.
#include "GoalFixtures.h"

#include "assessment/AssessmentSession.h"
#include "assessment/MetricValues.h"
#include "assessment/VectorMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zemora;
using namespace zemora::test;

namespace {

constexpr float kDefault = std::numeric_limits<float>::quiet_NaN();
constexpr double kFrame = 1.0 / 60.0;
constexpr float kTipSpeed = 30.0f;  // per second
const char* const kSegments[] = {"RB1", "RB2", "RB3", "RB4", "RB5", "RB6", "RB7", "RB8", "RB9", "RB10",
                                 "LB1+2", "LB3", "LB4", "LB5", "LB6", "LB8", "LB9", "LB10"};

class ResultLog : public SessionResultSink {
public:
    void sessionEnded(const SessionResult& result) override { results.push_back(result); }
    std::vector<SessionResult> results;
};

// The demo lesson: reach the 18 segments in order, then remove the scope; order is judged at the end.
struct SegmentsLesson {
    std::unique_ptr<GoalDefinition> root = makeRoot();
    GoalRules rules;
    WorldAreas areas;
    std::vector<ScoringComponent> components;

    SegmentsLesson()
    {
        rules.activateScopeRemovedGoal = ScopeRemovedActivation::OneAchieved;
        for (int i = 0; i < 18; ++i) {
            GoalDefinition& g = addGoal(*root, i + 1, kSegments[i], 1);
            g.name = std::string("Segment ") + kSegments[i];
            areas.set({kSegments[i], {{segmentCentre(i + 1), 8.0f}}});
        }
        addGoal(*root, 50, kAreaCorrectOrder, 2).name = "Segments in order";
        addGoal(*root, 51, kAreaIncorrectOrder, -2).name = "Segments out of order";
        addGoal(*root, kFinishingGoalId, kAreaScopeRemoved, 0).name = "Remove the scope";
        components.push_back(scoring("Segments", "GOALS", "MV_GO_OBJECTIVES", kDefault, kDefault, kDefault, 3));
        components.push_back(scoring("Penalties", "GOALS", "MV_GO_PENALTIES", kDefault, kDefault, kDefault, -1));
        components.push_back(scoring("Collisions", "COL_SEV_NOBACK_SA", "MV_CS_COUNT", 10, 3, 0, 1));
    }
    static Vector3 segmentCentre(int id) { return {100.0f * id, 0, 0}; }
    static ScoringComponent scoring(const char* name, const char* metric, const char* value, float w, float a,
                                    float b, float weight)
    {
        ScoringComponent c;
        c.name = name;
        c.metric = metric;
        c.value = value;
        c.worst = w;
        c.average = a;
        c.best = b;
        c.weight = weight;
        return c;
    }
};

// Feeds the session at 60 frames a second; the insertion depth is the length of the path travelled.
struct SessionDriver {
    RecordingTaskList tasks;
    NullGoalEffects effects;
    ResultLog results;
    AssessmentSession session{tasks, effects, results};
    double now = 0.0;
    ScopeFrameState scope;
    GoalFrameInputs goalInputs;
    float pathLength = 0.0f;

    explicit SessionDriver(SegmentsLesson& lesson)
    {
        session.loadLesson(lesson.root.get(), lesson.rules, &lesson.areas, &lesson.components,
                           parseVersion("2.1.2.0"));
        session.start();
        goalInputs.tubeRadius = 1.0f;
        scope.tipPosition = {0, 50, 0};
        frames(5);  // outside the patient: the start point is reached
        goalInputs.scopeInserted = true;
    }
    bool frame()
    {
        now += kFrame;
        goalInputs.tipPosition = scope.tipPosition;
        return session.frame(now, scope, goalInputs);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void moveTo(Vector3 target)
    {
        const Vector3 from = scope.tipPosition;
        const float length = distance(from, target);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / (kTipSpeed * kFrame))));
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / steps;
            const Vector3 p{from.x + (target.x - from.x) * f, from.y + (target.y - from.y) * f,
                            from.z + (target.z - from.z) * f};
            scope.insertion += distance(scope.tipPosition, p);
            scope.tipPosition = p;
            frame();
        }
        pathLength += length;
    }
    // Into a segment from above, so that no other segment's area lies on the way.
    void visit(int segment)
    {
        const Vector3 c = SegmentsLesson::segmentCentre(segment);
        moveTo({scope.tipPosition.x, 50, 0});
        moveTo({c.x, 50, 0});
        moveTo(c);
        frames(5);
    }
    // Withdraws at 40 per second (slower than a quick retraction) and leaves the patient.
    void removeScope()
    {
        while (scope.insertion > 0) {
            scope.insertion = std::max(0.0f, scope.insertion - 40.0f * static_cast<float>(kFrame));
            frame();
        }
        goalInputs.scopeInserted = false;
        for (int i = 0; i < 20 && session.running(); ++i)
            frame();
    }
    float value(const char* metric, int id) { return session.metrics().findMetric(metric)->valueAt(id); }
};

}  // namespace

TEST(SessionRun, AllSegmentsInOrderScoreFull)
{
    SegmentsLesson lesson;
    SessionDriver run(lesson);
    for (int segment = 1; segment <= 18; ++segment) {
        run.visit(segment);
        EXPECT_TRUE(lesson.root->children[segment - 1]->achieved) << kSegments[segment - 1];
    }
    EXPECT_TRUE(run.session.goals().findGoal(kFinishingGoalId)->active);
    const float inserted = run.scope.insertion;
    // Distances add up per half-second window: holding still a little longer than one window keeps the turn from
    // forwards to backwards out of a single window, so the insertion distance is exactly in plus out.
    run.frames(31);
    run.removeScope();

    ASSERT_EQ(run.results.results.size(), 1u);
    EXPECT_FALSE(run.session.running());
    const SessionResult& r = run.results.results[0];
    EXPECT_EQ(r.finalScore, 100);
    EXPECT_EQ(r.stars, 3);
    EXPECT_FLOAT_EQ(r.totals.goalEarned, 20.0f);  // 18 segments and the order bonus
    EXPECT_FLOAT_EQ(r.totals.goalMaximum, 18.0f);  // the judged penalty goal counts -2 against the +2
    EXPECT_FLOAT_EQ(r.totals.goalPenalties, 0.0f);
    EXPECT_FLOAT_EQ(r.totals.instructionsFollowed, 2.0f);  // the start point and the removal
    ASSERT_EQ(r.components.size(), 3u);
    EXPECT_EQ(r.components[0].text, "20/20");
    EXPECT_EQ(r.components[1].text, "0%");
    EXPECT_EQ(r.components[2].percent, 100);

    // The metrics followed the tip path at the session clock.
    EXPECT_NEAR(run.value("DIST_INSERT", kValueDistanceTotal), inserted * 2, inserted * 1e-3);
    EXPECT_NEAR(run.value("TIME_TOTAL", kValueTimeTotal), run.now, 0.6);
    EXPECT_GT(run.value("TIME_TOTAL", kValueTimeForwards), run.pathLength / kTipSpeed * 0.9f);
    EXPECT_EQ(run.value("GOALS", kValueGoalsObjectives), 20.0f);
    EXPECT_EQ(run.value("COL_SEV_NOBACK_SA", kValueSeverityCount), 0.0f);
}

TEST(SessionRun, SkippedAndDisorderedSegmentsEarnLess)
{
    SegmentsLesson lesson;
    SessionDriver run(lesson);
    for (int segment : {1, 2, 3, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        run.visit(segment);
    EXPECT_FALSE(run.session.goals().findGoal(5)->achieved);
    run.removeScope();

    ASSERT_EQ(run.results.results.size(), 1u);
    const SessionResult& r = run.results.results[0];
    // Objectives 17 of 20 score 85 (weight 3); the out-of-order penalty costs all of its 25 points.
    EXPECT_EQ(r.finalScore, 64);
    EXPECT_EQ(r.stars, 2);
    EXPECT_FLOAT_EQ(r.totals.goalEarned, 17.0f);
    EXPECT_FLOAT_EQ(r.totals.goalPenalties, 2.0f);
    ASSERT_EQ(r.components.size(), 3u);
    EXPECT_EQ(r.components[0].text, "17/20");
    EXPECT_EQ(r.components[0].percent, 85);
    EXPECT_EQ(r.components[1].text, "-25%");
    EXPECT_TRUE(lesson.root->children[19]->achieved) << "out of order";
    EXPECT_EQ(run.tasks.icons.at(50), TaskIcon::Fail);
}

TEST(SessionRun, SessionEndsOnceAndWaitsForTheResultsDialog)
{
    SegmentsLesson lesson;
    SessionDriver run(lesson);
    run.visit(1);
    run.goalInputs.choiceResultsVisible = false;
    run.scope.insertion = 0;
    run.goalInputs.scopeInserted = false;
    run.frames(3);  // removal achieved; the order goals are judged
    run.goalInputs.choiceResultsVisible = true;
    run.frames(10);
    ASSERT_TRUE(run.session.goals().sessionComplete());
    EXPECT_TRUE(run.results.results.empty()) << "waits while the results dialog is open";

    run.goalInputs.choiceResultsVisible = false;
    EXPECT_FALSE(run.frame()) << "ends on this frame";
    EXPECT_FALSE(run.session.goals().sessionComplete()) << "the flag is cleared when the session ends";
    run.frames(5);
    run.session.endNow();
    ASSERT_EQ(run.results.results.size(), 1u) << "ended once, never again";
    // Objectives 1 of 20 score 5 (weight 3), no penalty, no collisions: (3 x 5 + 100) / 4 = 28.75.
    EXPECT_EQ(run.results.results[0].finalScore, 29);
}

TEST(SessionRun, TraineeEndingBeforeTheFinishingGoalIsIncomplete)
{
    SegmentsLesson lesson;
    SessionDriver run(lesson);
    run.visit(1);
    run.session.endNow();
    run.session.endNow();
    ASSERT_EQ(run.results.results.size(), 1u);
    EXPECT_EQ(run.results.results[0].finalScore, -1);
    EXPECT_EQ(run.results.results[0].stars, 0);
    EXPECT_TRUE(run.results.results[0].components.empty());
    EXPECT_FALSE(run.frame());
}

TEST(SessionRun, PlaybackReplaysGoalEventsWithoutMeasuringOrEnding)
{
    SegmentsLesson lesson;
    ResultLog results;
    RecordingTaskList tasks;
    NullGoalEffects effects;
    AssessmentSession session(tasks, effects, results);
    session.loadLesson(lesson.root.get(), lesson.rules, &lesson.areas, &lesson.components, parseVersion("2.1.2.0"));
    session.setPlayback(true, parseVersion("2.1.2.0"));
    session.start();
    ScopeFrameState scope;
    GoalFrameInputs inputs;
    inputs.scopeInserted = true;
    double now = 0;
    // The recorded events: the start point, one segment, the finishing goal.
    for (int id : {0, 1, kFinishingGoalId}) {
        session.events().postGoalEvent(event::kGoalAchieved, id);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(session.frame(now += kFrame, scope, inputs));
    }
    EXPECT_TRUE(lesson.root->children[0]->achieved);
    EXPECT_FALSE(lesson.root->children[0]->active) << "replayed achievements also deactivate";
    EXPECT_TRUE(session.goals().findGoal(kFinishingGoalId)->achieved);
    EXPECT_FALSE(session.goals().sessionComplete()) << "the flag is cleared without ending";
    EXPECT_TRUE(results.results.empty());
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.metrics().findMetric("TIME_TOTAL")->sampleCount(), 0u);
    const std::vector<std::string> orderCalls = tasks.callsFor(50);
    EXPECT_NE(std::find(orderCalls.begin(), orderCalls.end(), "now 50 s0 Segments in order"), orderCalls.end())
        << "in playback the order goals are announced like any other";
}
