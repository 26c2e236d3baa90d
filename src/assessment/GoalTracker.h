// The run-time side of a lesson's goal tree: which goals are active, entering and leaving their areas, actions and
// questions that achieve them, order judging, the finishing goal, the goal totals and area visibility.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assessment/GoalEvents.h"
#include "assessment/GoalTotals.h"
#include "assessment/Scoring.h"
#include "content/GoalDefinition.h"
#include "content/LessonDefinition.h"
#include "content/Version.h"

namespace zemora {

class GoalEffects;
class TaskListSink;
class WorldAreas;

// Lesson settings the goals follow.
struct GoalRules {
    ScopeRemovedActivation activateScopeRemovedGoal = ScopeRemovedActivation::AllAchieved;
    std::map<std::string, std::vector<RandomAreaChoice>> randomAreaSets;
    int lowOxygenAlarm = 85;
    bool showAreasDefault = true;  // the `show_areas` user option, for WHEN_USER_ASKS goals
};

GoalRules goalRulesOf(const LessonDefinition& lesson);

// The frame's state the area checks read; the per-frame update fills it before `checkGoalAreas`.
struct GoalFrameInputs {
    bool sessionRunning = false;
    bool sessionPaused = false;
    bool choiceResultsVisible = false;  // the multiple-choice results dialog
    bool scopeInserted = false;
    float oxygenSaturation = 100.0f;
    Vector3 tipPosition;
    float tubeRadius = 0.0f;
};

class GoalTracker {
public:
    GoalTracker(GoalEventSink& events, TaskListSink& tasks, GoalEffects& effects);

    // The goal tree stays owned by the lesson; areas by the scene. Both must outlive the tracker's use of them.
    void setLesson(GoalDefinition* root, const GoalRules& rules, const WorldAreas* areas);
    // rand() by default; tests pass their own.
    void setRandomSource(std::function<unsigned()> random) { mRandom = std::move(random); }
    // Playback replays recorded events; recordings up to 4.4.0.0 never open the question review.
    void setPlayback(bool playback, const Version& recordingVersion);

    GoalFrameInputs& frame() { return mFrame; }

    // Session start. In playback `recordedAreas` (goal id -> area name) replaces the random area choices.
    void resetGoals(const std::map<int, std::string>* recordedAreas = nullptr);

    bool isAreaReached(const std::string& area) const;
    void checkGoalAreas(bool force);

    // Event handlers.
    void onGoalAreaEntered(int id);
    void onGoalAreaLeft(int id);
    void onActionPerformed(int actionCode);
    void goalAchieved(int id, float fraction, const std::vector<ChosenAnswer>& answers = {});
    void onQuestionAnswered(const QuestionAnswer& answer);

    // The question panel: the goal whose question is on screen (null when none), and its OK button.
    const GoalDefinition* questionGoal() const;
    // Scores the selection against the first active goal with answers, makes it inactive and posts
    // `QuestionAnswered`; false when no such goal exists or nothing is selected.
    bool answerQuestion(const std::vector<int>& selectedAnswerIds);

    void updateGoalVisibility(const GoalDefinition& goal);

    GoalDefinition* findGoal(int id) const;
    const std::map<int, GoalDefinition*>& goals() const { return mIndex; }
    const GoalTotals& totals() const { return mTotals; }
    const std::set<int>& insideAreas() const { return mInside; }
    const std::vector<int>& achievedOrder() const { return mAchievedOrder; }
    const std::map<int, std::string>& areaChoices() const { return mAreaChoices; }
    std::vector<GoalOutcome> goalOutcomes() const;

    // Set when every goal that can finish the session is done; whoever ends the session clears it.
    bool sessionComplete() const { return mSessionComplete; }
    void clearSessionComplete() { mSessionComplete = false; }

private:
    void indexGoal(GoalDefinition* goal);
    void chooseRandomArea(GoalDefinition& goal, const std::map<int, std::string>* recordedAreas);
    void updateTaskList(const GoalDefinition& goal, float achieved);
    void addTotals(const GoalDefinition& goal, float achieved);
    void activateChildren(const GoalDefinition& goal);
    void applyFinishingRules(const GoalDefinition& goal);
    bool allDone() const;
    void judgeEnd();

    GoalEventSink& mEvents;
    TaskListSink& mTasks;
    GoalEffects& mEffects;
    const WorldAreas* mAreas = nullptr;
    GoalRules mRules;
    std::function<unsigned()> mRandom;
    bool mPlayback = false;
    Version mRecordingVersion;

    GoalDefinition* mRoot = nullptr;
    std::map<int, GoalDefinition*> mIndex;
    std::map<int, std::pair<std::string, Colour>> mOwnAreas;  // each goal's area as the lesson gives it
    std::map<int, std::string> mAreaChoices;

    GoalFrameInputs mFrame;
    GoalTotals mTotals;
    std::set<int> mInside;
    std::vector<int> mAchievedOrder;
    int mQuestionGoalId = -1;
    bool mSessionComplete = false;
};

// The fraction of a question's score earned: a² / (C × (a + w)) for C correct answers of which a were chosen
// along with w wrong ones; 0 when nothing is chosen or the question has no correct answer.
float questionFraction(int correctAnswers, int correctChosen, int wrongChosen);

}  // namespace zemora
