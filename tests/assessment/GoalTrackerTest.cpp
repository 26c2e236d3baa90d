// Goal activation, areas, actions, questions, order judging, the finishing goal, totals and visibility.
#include "GoalFixtures.h"

#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zemora;
using namespace zemora::test;

namespace {

// Action code compared with a goal's requiredAction; any other code, such as kSuction + 1 below,
// leaves that goal unachieved.
constexpr int kSuction = 1010;

// Area centres lie 100 apart on the z axis and use radius 10, so the spheres never overlap and
// kAway lies outside all of them.
const Vector3 kA1{0, 0, 100};
const Vector3 kA2{0, 0, 200};
const Vector3 kA3{0, 0, 300};
const Vector3 kAway{500, 500, 500};

// Three scored goals under the root with their areas.
void addThreeAreaGoals(GoalHarness& h)
{
    addGoal(*h.root, 1, "A1", 1);
    addGoal(*h.root, 2, "A2", 1);
    addGoal(*h.root, 3, "A3", 1);
    h.addArea("A1", kA1, 10);
    h.addArea("A2", kA2, 10);
    h.addArea("A3", kA3, 10);
}

// Goals 1 and 2 map to their own centres; any other id falls through to kA3.
Vector3 areaCentre(int id) { return id == 1 ? kA1 : id == 2 ? kA2 : kA3; }

}  // namespace

TEST(GoalTracker, RootIsAchievedOutsideThePatientAndActivatesItsChildren)
{
    GoalHarness h;
    addThreeAreaGoals(h);
    h.start();
    EXPECT_TRUE(h.goal(0).achieved);
    EXPECT_FALSE(h.goal(0).active);
    for (int id : {1, 2, 3})
        EXPECT_TRUE(h.goal(id).active) << id;
    // The achieved root already counts as one followed instruction.
    EXPECT_EQ(h.tracker.totals().instructionsFollowed, 1.0f);
    // Each child is added with its "Reach" text and then moved into section 1 with a 3000 hold and
    // a 500 transition.
    EXPECT_EQ(h.tasks.callsFor(1), (std::vector<std::string>{"add 1 icon0 Reach A1", "move 1 s1 3000/500"}));
    EXPECT_TRUE(h.effects.markers.at("FlightPathMarkerSet_0:1"));
    // The root's own marker set, keyed with parent -2, is hidden once it is achieved.
    EXPECT_FALSE(h.effects.markers.at("FlightPathMarkerSet_-2:0"));
    EXPECT_TRUE(h.tasks.callsFor(0).empty()) << "the root has no task entry";
}

TEST(GoalTracker, AreaEntryAchievesAnActiveGoalOnceAndUpdatesTheTaskList)
{
    GoalHarness h;
    addThreeAreaGoals(h);
    h.start();
    // Drops the calls made during start so that only the calls caused by the entry are compared.
    h.tasks.calls.clear();
    h.moveTipTo(kA1);
    EXPECT_TRUE(h.goal(1).achieved);
    // On achievement the entry first jumps to section 0 under the goal's name, then moves to
    // section 2.
    EXPECT_EQ(h.tasks.callsFor(1), (std::vector<std::string>{"now 1 s0 Goal 1", "move 1 s2 3000/500"}));
    EXPECT_EQ(h.tasks.icons.at(1), TaskIcon::Done);
    EXPECT_FALSE(h.effects.markers.at("FlightPathMarkerSet_0:1"));
    EXPECT_EQ(h.tracker.achievedOrder(), std::vector<int>{1});

    // Leaving and entering again posts the entry but changes nothing.
    const GoalTotals before = h.tracker.totals();
    h.moveTipTo(kAway);
    EXPECT_EQ(h.tracker.insideAreas().count(1), 0u);
    h.moveTipTo(kA1);
    EXPECT_EQ(h.tracker.insideAreas().count(1), 1u);
    // An unchanged goalEarned shows that entering the area a second time scores nothing.
    EXPECT_EQ(h.tracker.totals().goalEarned, before.goalEarned);
    EXPECT_EQ(h.tracker.achievedOrder(), std::vector<int>{1});
}

TEST(GoalTracker, AreaTestUsesTheTubeRadiusAndTheSpecialNames)
{
    GoalHarness h;
    h.addArea("S", {0, 0, 0}, 10);
    // With the alarm at 85, the cases below show a saturation of 85.9 reaching OXYGEN_ALARM and
    // 86.0 not reaching it.
    h.rules.lowOxygenAlarm = 85;
    h.tracker.setLesson(h.root.get(), h.rules, &h.areas);
    GoalFrameInputs& f = h.tracker.frame();
    // With tube radius 2 a sphere of radius 10 is reached out to 12 from its centre, exclusive: a
    // tip at 11.9 is inside and one at 12.0 is not.
    f.tubeRadius = 2;
    f.scopeInserted = true;
    // The two order names are never reached by tip position; they are judged when the session
    // finishes instead.
    struct Case {
        const char* area;
        Vector3 tip;
        float saturation;
        bool inserted;
        bool reached;
    } cases[] = {
        {"S", {0, 0, 5}, 99, true, true},
        {"S", {0, 11.9f, 0}, 99, true, true},  // within the tube radius of the surface
        {"S", {0, 12.0f, 0}, 99, true, false},
        {"unknown", {0, 0, 0}, 99, true, false},
        {"", {0, 0, 0}, 99, true, false},
        {"CORRECT_ID_ORDER", {0, 0, 0}, 99, true, false},
        {"INCORRECT_ID_ORDER", {0, 0, 0}, 99, true, false},
        {"SCOPE_REMOVED", {0, 0, 0}, 99, false, true},
        {"SCOPE_REMOVED", {0, 0, 0}, 99, true, false},
        {"OXYGEN_ALARM", {0, 0, 0}, 85.9f, true, true},
        {"OXYGEN_ALARM", {0, 0, 0}, 86.0f, true, false},
    };
    for (const Case& c : cases) {
        f.tipPosition = c.tip;
        f.oxygenSaturation = c.saturation;
        f.scopeInserted = c.inserted;
        EXPECT_EQ(h.tracker.isAreaReached(c.area), c.reached) << c.area << " " << c.tip.y;
    }
}

TEST(GoalTracker, NoAreaChecksUnlessTheSessionRunsUnpausedWithoutTheResultsDialog)
{
    GoalHarness h;
    h.tracker.setLesson(h.root.get(), h.rules, &h.areas);
    h.tracker.resetGoals();
    GoalFrameInputs& f = h.tracker.frame();
    // State 0 is not running, state 1 is paused and state 2 shows the results dialog; none of them
    // may queue an event.
    for (int state = 0; state < 3; ++state) {
        f.sessionRunning = state != 0;
        f.sessionPaused = state == 1;
        f.choiceResultsVisible = state == 2;
        h.tracker.checkGoalAreas(true);
        EXPECT_EQ(h.events.pending(), 0u) << state;
    }
}

TEST(GoalTracker, ActionsAchieveGoalsAnywhereOrOnlyInsideTheirArea)
{
    GoalHarness h;
    // An empty area means the action counts wherever the tip is.
    addGoal(*h.root, 1, "", 1).requiredAction = kSuction;
    GoalDefinition& inArea = addGoal(*h.root, 2, "A2", 1);
    inArea.requiredAction = kSuction;
    // Because this goal pauses scope inputs, its achievement must produce exactly one pause and
    // one resume.
    inArea.pauseScopeInputs = true;
    h.addArea("A2", kA2, 10);
    h.start();

    h.moveTipTo(kAway);
    h.tracker.onActionPerformed(kSuction);
    // Two frames deliver the events queued by the action.
    h.frames(2);
    EXPECT_TRUE(h.goal(1).achieved) << "no area: achieved anywhere";
    EXPECT_FALSE(h.goal(2).achieved) << "outside its area";
    EXPECT_TRUE(h.goal(2).active);

    h.moveTipTo(kA2);
    EXPECT_FALSE(h.goal(2).achieved) << "entering is not enough when an action is required";
    h.tracker.onActionPerformed(kSuction + 1);
    h.frames(2);
    EXPECT_FALSE(h.goal(2).achieved) << "another action";
    h.tracker.onActionPerformed(kSuction);
    h.frames(2);
    EXPECT_TRUE(h.goal(2).achieved);
    EXPECT_EQ(h.effects.pauses, 1);
    EXPECT_EQ(h.effects.resumes, 1);
    // Both goals are achieved and no finishing goal exists, so the session is complete.
    EXPECT_TRUE(h.tracker.sessionComplete());
}

TEST(GoalTracker, QuestionFractionTable)
{
    struct Case {
        int correct, correctChosen, wrongChosen;
        float fraction;
    } cases[] = {
        {2, 1, 1, 0.25f}, {2, 2, 0, 1.0f}, {2, 0, 2, 0.0f}, {1, 1, 0, 1.0f},
        {3, 2, 0, 4.0f / 6.0f}, {2, 2, 2, 0.5f}, {0, 0, 1, 0.0f}, {2, 0, 0, 0.0f},
    };
    // Nothing chosen scores 0, all correct answers with no wrong ones score 1, and a question with
    // no correct answer scores 0 instead of dividing by zero.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(questionFraction(c.correct, c.correctChosen, c.wrongChosen), c.fraction)
            << c.correct << " " << c.correctChosen << " " << c.wrongChosen;
}

TEST(GoalTracker, QuestionIsShownInItsAreaAnsweredAndReviewed)
{
    GoalHarness h;
    // A question goal worth 4 points.
    GoalDefinition& q = addGoal(*h.root, 5, "Q", 4);
    q.questionText = "Which segments?";
    for (int i = 1; i <= 4; ++i)
        q.answers.push_back({i, "answer " + std::to_string(i), i <= 2, "", false, false});
    h.addArea("Q", kA1, 10);
    h.start();

    h.moveTipTo(kA1);
    ASSERT_EQ(h.effects.shownQuestions, std::vector<int>{5});
    ASSERT_NE(h.tracker.questionGoal(), nullptr);
    EXPECT_EQ(h.tracker.questionGoal()->id, 5);
    EXPECT_FALSE(h.goal(5).achieved);

    // An empty selection is refused and the question stays open.
    EXPECT_FALSE(h.tracker.answerQuestion({})) << "OK needs a selection";
    // One correct and one wrong choice out of two correct answers give 0.25, as in the table's
    // first row, so 4 × 0.25 = 1 is earned and 3 is lost.
    EXPECT_TRUE(h.tracker.answerQuestion({1, 3}));
    h.frames(2);
    EXPECT_TRUE(h.goal(5).achieved);
    EXPECT_EQ(h.tracker.questionGoal(), nullptr);
    ASSERT_EQ(h.effects.reviews.size(), 1u);
    EXPECT_FLOAT_EQ(h.effects.reviews[0].second, 0.25f);
    // A partly right answer shows the partial icon.
    EXPECT_EQ(h.tasks.icons.at(5), TaskIcon::Partial);
    const GoalTotals& t = h.tracker.totals();
    EXPECT_FLOAT_EQ(t.questionMaximum, 4.0f);
    EXPECT_FLOAT_EQ(t.questionEarned, 1.0f);
    EXPECT_FLOAT_EQ(t.questionLost, 3.0f);
    EXPECT_FLOAT_EQ(t.goalEarned, 1.0f);
    EXPECT_FLOAT_EQ(t.goalMaximum, 0.0f) << "question goals do not count as regular goals";
}

TEST(GoalTracker, AQuestionWithoutACorrectAnswerScoresZeroAndSaysWhy)
{
    LogCapture log;
    GoalHarness h;
    GoalDefinition& q = addGoal(*h.root, 5, "Q", 4);
    q.questionText = "Which segments?";
    for (int i = 1; i <= 3; ++i)
        q.answers.push_back({i, "answer " + std::to_string(i), false, "", false, false});
    h.addArea("Q", kA1, 10);
    h.start();
    h.moveTipTo(kA1);

    ASSERT_TRUE(h.tracker.answerQuestion({2}));
    h.frames(2);
    ASSERT_EQ(h.effects.reviews.size(), 1u);
    EXPECT_FLOAT_EQ(h.effects.reviews[0].second, 0.0f) << "no division by zero reaches the score";
    EXPECT_FLOAT_EQ(h.tracker.totals().questionEarned, 0.0f);
    EXPECT_FLOAT_EQ(h.tracker.totals().questionLost, 4.0f);
    bool logged = false;
    for (const std::string& line : log.lines())
        logged = logged || line.find("goal 5 has no answer marked correct") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(GoalTracker, LeavingTheAreaClosesAnUnansweredQuestion)
{
    GoalHarness h;
    GoalDefinition& q = addGoal(*h.root, 5, "Q", 4);
    q.questionText = "?";
    q.answers.push_back({1, "yes", true, "", false, false});
    h.addArea("Q", kA1, 10);
    h.start();
    h.moveTipTo(kA1);
    ASSERT_NE(h.tracker.questionGoal(), nullptr);
    h.moveTipTo(kAway);
    EXPECT_EQ(h.effects.closes, 1);
    EXPECT_EQ(h.tracker.questionGoal(), nullptr);
    // Closing an unanswered question leaves the goal active, so it can be answered on a later
    // visit.
    EXPECT_TRUE(h.goal(5).active);
}

TEST(GoalTracker, OrderPseudoGoalsAreJudgedWhenTheSessionFinishes)
{
    struct Case {
        std::vector<int> visits;
        int scoredGoals;
        bool correctAchieved;
        bool incorrectAchieved;
    } cases[] = {
        {{1, 2, 3}, 3, true, false},
        {{3, 1, 2}, 3, false, true},
        {{1}, 1, false, false},  // fewer than two scored goals: neither order holds
    };
    for (const Case& c : cases) {
        GoalHarness h;
        for (int id = 1; id <= c.scoredGoals; ++id) {
            addGoal(*h.root, id, "A" + std::to_string(id), 1);
            h.addArea("A" + std::to_string(id), areaCentre(id), 10);
        }
        // The correct order earns 2 and the incorrect order costs 2; neither is a scored goal, so
        // the order judgement counts only goals 1 to scoredGoals.
        addGoal(*h.root, 50, kAreaCorrectOrder, 2);
        addGoal(*h.root, 51, kAreaIncorrectOrder, -2);
        h.start();
        for (int id : c.visits)
            h.moveTipTo(areaCentre(id));
        // Extra frames let the session finish and the two order goals be judged.
        h.frames(4);
        const float correctFraction = c.correctAchieved ? 1.0f : 0.0f;
        const float incorrectFraction = c.incorrectAchieved ? 1.0f : 0.0f;
        EXPECT_TRUE(h.goal(50).achieved && h.goal(51).achieved) << "both are judged";
        EXPECT_TRUE(h.tracker.sessionComplete());
        const GoalTotals& t = h.tracker.totals();
        // E.g. visits 1, 2, 3 earn 3 + 2 = 5 with no penalty, while visits 3, 1, 2 earn 3 and
        // incur a penalty of 2.
        EXPECT_FLOAT_EQ(t.goalEarned, c.scoredGoals + 2 * correctFraction);
        EXPECT_FLOAT_EQ(t.goalPenalties, 2 * incorrectFraction);
        EXPECT_EQ(h.tasks.icons.at(50), c.correctAchieved ? TaskIcon::Done : TaskIcon::Fail);
        // An avoided penalty goal is shown as done, and an incurred one as failed.
        EXPECT_EQ(h.tasks.icons.at(51), c.incorrectAchieved ? TaskIcon::Fail : TaskIcon::Done);
        // Outside playback the order goals land at once; an avoided penalty leaves the list.
        EXPECT_EQ(h.tasks.callsFor(50).back(), "now 50 s2 Goal 50");
        EXPECT_EQ(h.tasks.callsFor(51).back(),
                  c.incorrectAchieved ? "now 51 s2 Goal 51" : "move 51 s4 3000/500");
        // achievedOrder holds only the visited area goals, in the order they were achieved.
        EXPECT_EQ(h.tracker.achievedOrder(), c.visits) << "order goals are not in the order list";
    }
}

TEST(GoalTracker, FinishingGoalFollowsItsActivationRule)
{
    struct Case {
        ScopeRemovedActivation rule;
        bool activeAfterFirst;
        bool activeAfterSecond;
    } cases[] = {
        {ScopeRemovedActivation::OneAchieved, true, true},
        {ScopeRemovedActivation::AllAchieved, false, true},  // the optional goal 3 never holds it back
    };
    for (const Case& c : cases) {
        GoalHarness h;
        h.rules.activateScopeRemovedGoal = c.rule;
        addGoal(*h.root, 1, "A1", 1);
        addGoal(*h.root, 2, "A2", 1);
        // Optional, so under AllAchieved it never holds back activation of the finishing goal.
        addGoal(*h.root, 3, "A3", 1, true);
        // The finishing goal is reached by withdrawing the scope.
        addGoal(*h.root, kFinishingGoalId, kAreaScopeRemoved, 0);
        h.addArea("A1", kA1, 10);
        h.addArea("A2", kA2, 10);
        h.addArea("A3", kA3, 10);
        h.start();
        EXPECT_FALSE(h.goal(kFinishingGoalId).active) << "not activated with the root's children";
        h.moveTipTo(kA1);
        EXPECT_EQ(h.goal(kFinishingGoalId).active, c.activeAfterFirst);
        h.moveTipTo(kA2);
        EXPECT_EQ(h.goal(kFinishingGoalId).active, c.activeAfterSecond);
        EXPECT_FALSE(h.tracker.sessionComplete());

        // Taking the scope out reaches SCOPE_REMOVED, which achieves the finishing goal and
        // completes the session.
        h.tracker.frame().scopeInserted = false;
        h.frames(4);
        EXPECT_TRUE(h.goal(kFinishingGoalId).achieved);
        EXPECT_TRUE(h.tracker.sessionComplete());
        // Once achieved, the finishing goal's entry is removed from the task list.
        EXPECT_EQ(h.tasks.callsFor(kFinishingGoalId).back(), "remove 4242");
    }
}

TEST(GoalTracker, WithoutFinishingGoalTheSessionCompletesWhenEveryMandatoryGoalIsDone)
{
    GoalHarness h;
    addGoal(*h.root, 1, "A1", 1);
    // Score 0 makes this an instruction goal, which is still mandatory; the optional goal 3 is
    // never needed for completion.
    addGoal(*h.root, 2, "A2", 0);
    addGoal(*h.root, 3, "A3", 5, true);
    h.addArea("A1", kA1, 10);
    h.addArea("A2", kA2, 10);
    h.addArea("A3", kA3, 10);
    h.start();
    h.moveTipTo(kA1);
    EXPECT_FALSE(h.tracker.sessionComplete()) << "the instruction goal 2 is mandatory";
    h.moveTipTo(kA2);
    EXPECT_TRUE(h.tracker.sessionComplete());
    EXPECT_EQ(h.tasks.callsFor(2).back(), "move 2 s4 3000/500") << "a zero-score goal leaves the list";
    // Completion is a flag that stays set until it is cleared explicitly.
    h.tracker.clearSessionComplete();
    EXPECT_FALSE(h.tracker.sessionComplete());
}

TEST(GoalTracker, TotalsFollowTheSignOfEachScore)
{
    GoalHarness h;
    addGoal(*h.root, 1, "A1", 3);
    addGoal(*h.root, 2, "A2", -2, true);
    addGoal(*h.root, 3, "A3", 0);
    h.addArea("A1", kA1, 10);
    h.addArea("A2", kA2, 10);
    h.addArea("A3", kA3, 10);
    h.start();
    for (const Vector3& p : {kA1, kA2, kA3})
        h.moveTipTo(p);
    const GoalTotals& t = h.tracker.totals();
    EXPECT_FLOAT_EQ(t.goalMaximum, 1.0f);  // 0 + 3 - 2 + 0
    EXPECT_FLOAT_EQ(t.goalEarned, 3.0f);
    EXPECT_FLOAT_EQ(t.goalPenalties, 2.0f);
    // Goal 3 has score 0, so it counts as an instruction, just like the root.
    EXPECT_FLOAT_EQ(t.instructionsFollowed, 2.0f);  // the root and goal 3
    EXPECT_EQ(h.tasks.icons.at(2), TaskIcon::Fail);
    // A goal with a negative score is added with icon 2.
    EXPECT_NE(std::find(h.tasks.calls.begin(), h.tasks.calls.end(), "add 2 icon2 Reach A2"), h.tasks.calls.end())
        << "a penalty goal is announced with the warning icon";
    EXPECT_EQ(h.tracker.achievedOrder(), std::vector<int>{1}) << "only positive goals are ordered";
}

TEST(GoalTracker, AreaVisibilityFollowsTheShowMode)
{
    struct Case {
        GoalShowMode mode;
        bool showAreasOption;
        bool whileActive;
        bool whenAchieved;
    } cases[] = {
        {GoalShowMode::Always, true, true, true},
        {GoalShowMode::WhenActive, true, true, false},
        {GoalShowMode::WhenComplete, true, false, true},
        {GoalShowMode::WhenNotComplete, true, true, false},
        {GoalShowMode::Never, true, false, false},
        {GoalShowMode::WhenUserAsks, true, true, true},
        {GoalShowMode::WhenUserAsks, false, false, false},
    };
    for (const Case& c : cases) {
        GoalHarness h;
        // Only WhenUserAsks depends on this option, as the last two cases show.
        h.rules.showAreasDefault = c.showAreasOption;
        addGoal(*h.root, 1, "A1", 1).showMode = c.mode;
        addGoal(*h.root, 2, "A2", 1);
        h.addArea("A1", kA1, 10);
        h.addArea("A2", kA2, 10);
        h.start();
        EXPECT_EQ(h.effects.areaVisible.at("A1"), c.whileActive) << int(c.mode);
        EXPECT_TRUE(h.effects.modelsVisible.at("A1"));
        h.moveTipTo(kA1);
        EXPECT_EQ(h.effects.areaVisible.at("A1"), c.whenAchieved) << int(c.mode);
        // Models attached to an area are shown while the goal is active and hidden once it is
        // achieved, whatever the show mode.
        EXPECT_FALSE(h.effects.modelsVisible.at("A1")) << "attached models show only while the goal is active";
    }
}

TEST(GoalTracker, RandomAreaSetPicksAnEntryOrKeepsTheGoalsOwnArea)
{
    GoalHarness h;
    h.rules.randomAreaSets["S"] = {{"B1", {1, 0, 0, 0.25f}}, {"B2", {0, 1, 0, 0.25f}}, {"B3", {0, 0, 1, 0.25f}}};
    // An empty set cannot supply an area, so goal 3 keeps its own area and a message is logged.
    h.rules.randomAreaSets["Empty"] = {};
    GoalDefinition& picked = addGoal(*h.root, 1, "own1", 1);
    picked.randomAreaSet = "S";
    addGoal(*h.root, 2, "own2", 1).randomAreaSet = "Missing";
    addGoal(*h.root, 3, "own3", 1).randomAreaSet = "Empty";
    h.tracker.setLesson(h.root.get(), h.rules, &h.areas);
    // A fixed random value makes the pick repeatable; with the three entries of S it picks B2.
    h.tracker.setRandomSource([] { return 4u; });

    LogCapture log;
    h.tracker.resetGoals();
    EXPECT_EQ(picked.area, "B2");
    EXPECT_EQ(picked.colour, (Colour{0, 1, 0, 0.25f}));
    EXPECT_EQ(h.goal(2).area, "own2");
    EXPECT_EQ(h.goal(3).area, "own3");
    EXPECT_TRUE(log.contains("random area set \"Missing\" of goal 2"));
    EXPECT_TRUE(log.contains("random area set \"Empty\" of goal 3"));
    // Only goal 1 made a choice, so it is the only one recorded for playback to replay.
    EXPECT_EQ(h.tracker.areaChoices(), (std::map<int, std::string>{{1, "B2"}}));

    // Playback replays the recorded choice.
    const std::map<int, std::string> recorded{{1, "B3"}};
    // When given recorded choices, resetGoals applies them instead of drawing a new area.
    h.tracker.resetGoals(&recorded);
    EXPECT_EQ(picked.area, "B3");
}

TEST(GoalTracker, UnknownGoalIdsAreIgnored)
{
    GoalHarness h;
    addThreeAreaGoals(h);
    h.start();
    const GoalTotals before = h.tracker.totals();
    // Achieving, entering or leaving an unknown id must change neither the totals nor the set of
    // areas the tip is inside.
    h.tracker.goalAchieved(999, 1.0f);
    h.tracker.onGoalAreaEntered(999);
    h.tracker.onGoalAreaLeft(999);
    h.frames(2);
    EXPECT_EQ(h.tracker.totals().goalEarned, before.goalEarned);
    EXPECT_EQ(h.tracker.insideAreas().count(999), 0u);
}

TEST(GoalTracker, SoundsAndPausesOfAnAreaGoal)
{
    GoalHarness h;
    GoalDefinition& g = addGoal(*h.root, 1, "A1", 1);
    g.sound = "ding.wav";
    g.pauseScopeInputs = true;
    h.addArea("A1", kA1, 10);
    h.start();
    h.moveTipTo(kA1);
    EXPECT_EQ(h.effects.sounds, std::vector<std::string>{"ding.wav"});
    EXPECT_EQ(h.effects.pauses, 1);
    EXPECT_EQ(h.effects.resumes, 1);
    // At least one hint hide is expected, since other steps besides the achievement may also hide
    // the hint.
    EXPECT_GE(h.effects.hints, 1);
}

TEST(GoalTracker, PlaybackOfOldRecordingsOpensNoQuestionReview)
{
    struct Case {
        bool playback;
        // The middle case (0 in the fourth field) opens no review during playback, while the last
        // case (1 there) does.
        Version version;
        size_t reviews;
    } cases[] = {
        {false, {}, 1},
        {true, {4, 4, 0, 0, ""}, 0},
        {true, {4, 4, 0, 1, ""}, 1},
    };
    for (const Case& c : cases) {
        GoalHarness h;
        GoalDefinition& q = addGoal(*h.root, 5, "Q", 1);
        q.questionText = "?";
        q.answers.push_back({1, "yes", true, "", false, false});
        h.tracker.setPlayback(c.playback, c.version);
        h.start();
        // The goal is achieved directly with the chosen answer, as playback replays it.
        h.tracker.goalAchieved(5, 1.0f, {{1, "yes"}});
        EXPECT_EQ(h.effects.reviews.size(), c.reviews);
        EXPECT_TRUE(h.goal(5).achieved);
    }
}

TEST(GoalTracker, RulesComeFromTheLesson)
{
    LessonDefinition lesson;
    lesson.scopeRemovedActivation = ScopeRemovedActivation::OneAchieved;
    lesson.oxygen.lowAlarm = 80;
    lesson.userOptions.showAreas.initial = false;
    lesson.randomAreaSets["S"] = {{"RB1", {1, 0, 0, 0.25f}}};
    // goalRulesOf copies the finishing-goal rule, the oxygen alarm, the initial show-areas option
    // and the random area sets out of the lesson.
    const GoalRules rules = goalRulesOf(lesson);
    EXPECT_EQ(rules.activateScopeRemovedGoal, ScopeRemovedActivation::OneAchieved);
    EXPECT_EQ(rules.lowOxygenAlarm, 80);
    EXPECT_FALSE(rules.showAreasDefault);
    ASSERT_EQ(rules.randomAreaSets.count("S"), 1u);
    EXPECT_EQ(rules.randomAreaSets.at("S")[0].area, "RB1");
}
