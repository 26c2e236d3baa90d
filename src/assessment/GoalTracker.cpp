#include "assessment/GoalTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assessment/GoalEffects.h"
#include "assessment/GoalIds.h"
#include "assessment/TaskListSink.h"
#include "assessment/VersionOrder.h"
#include "assessment/WorldAreas.h"
#include "platform/Log.h"

namespace zemora {

namespace {

constexpr int kHoldMs = 3000;
constexpr int kTransitionMs = 500;
constexpr int kNoParentMarker = -2;

// Question reviews came with recordings after this version.
const Version kLastVersionWithoutReview{4, 4, 0, 0, ""};

}  // namespace

GoalRules goalRulesOf(const LessonDefinition& lesson)
{
    GoalRules rules;
    rules.activateScopeRemovedGoal = lesson.scopeRemovedActivation;
    rules.randomAreaSets = lesson.randomAreaSets;
    rules.lowOxygenAlarm = lesson.oxygen.lowAlarm;
    rules.showAreasDefault = lesson.userOptions.showAreas.initial;
    return rules;
}

float questionFraction(int correctAnswers, int correctChosen, int wrongChosen)
{
    const int chosen = correctChosen + wrongChosen;
    if (correctAnswers <= 0 || chosen <= 0)
        return 0.0f;
    return static_cast<float>(correctChosen * correctChosen) / static_cast<float>(correctAnswers * chosen);
}

GoalTracker::GoalTracker(GoalEventSink& events, TaskListSink& tasks, GoalEffects& effects)
    : mEvents(events), mTasks(tasks), mEffects(effects), mRandom([] { return static_cast<unsigned>(std::rand()); })
{
}

void GoalTracker::setLesson(GoalDefinition* root, const GoalRules& rules, const WorldAreas* areas)
{
    mRoot = root;
    mRules = rules;
    mAreas = areas;
    mIndex.clear();
    mOwnAreas.clear();
    mAreaChoices.clear();
    if (root)
        indexGoal(root);
}

void GoalTracker::indexGoal(GoalDefinition* goal)
{
    if (!mIndex.emplace(goal->id, goal).second)
        logFormat("Goals: duplicate goal id %d; the first goal with it is used", goal->id);
    else
        mOwnAreas[goal->id] = {goal->area, goal->colour};
    for (auto& child : goal->children)
        indexGoal(child.get());
}

void GoalTracker::setPlayback(bool playback, const Version& recordingVersion)
{
    mPlayback = playback;
    mRecordingVersion = recordingVersion;
}

GoalDefinition* GoalTracker::findGoal(int id) const
{
    const auto found = mIndex.find(id);
    return found == mIndex.end() ? nullptr : found->second;
}

void GoalTracker::chooseRandomArea(GoalDefinition& goal, const std::map<int, std::string>* recordedAreas)
{
    const auto own = mOwnAreas.find(goal.id);
    if (own != mOwnAreas.end()) {
        goal.area = own->second.first;
        goal.colour = own->second.second;
    }
    if (goal.randomAreaSet.empty())
        return;
    const auto set = mRules.randomAreaSets.find(goal.randomAreaSet);
    if (set == mRules.randomAreaSets.end() || set->second.empty()) {
        logFormat("Goals: random area set \"%s\" of goal %d is unknown or empty; the goal keeps area \"%s\"",
                  goal.randomAreaSet.c_str(), goal.id, goal.area.c_str());
        return;
    }
    const std::vector<RandomAreaChoice>& entries = set->second;
    const RandomAreaChoice* chosen = &entries[mRandom() % entries.size()];
    if (recordedAreas) {
        const auto recorded = recordedAreas->find(goal.id);
        if (recorded != recordedAreas->end()) {
            const auto match = std::find_if(entries.begin(), entries.end(),
                                            [&](const RandomAreaChoice& r) { return r.area == recorded->second; });
            if (match != entries.end())
                chosen = &*match;
            else
                logFormat("Goals: recorded area \"%s\" of goal %d is not in set \"%s\"", recorded->second.c_str(),
                          goal.id, goal.randomAreaSet.c_str());
        }
    }
    goal.area = chosen->area;
    goal.colour = chosen->colour;
    mAreaChoices[goal.id] = chosen->area;
}

void GoalTracker::resetGoals(const std::map<int, std::string>* recordedAreas)
{
    mAreaChoices.clear();
    for (auto& [id, goal] : mIndex) {
        goal->active = false;
        goal->achieved = false;
        chooseRandomArea(*goal, recordedAreas);
        updateGoalVisibility(*goal);
    }
    mTotals = GoalTotals{};
    mInside.clear();
    mAchievedOrder.clear();
    mQuestionGoalId = -1;
    mSessionComplete = false;
    mTasks.clearTaskList();
    if (mRoot) {
        mRoot->active = true;
        updateGoalVisibility(*mRoot);
    }
}

bool GoalTracker::isAreaReached(const std::string& area) const
{
    if (area == kAreaScopeRemoved)
        return !mFrame.scopeInserted;
    if (area == kAreaOxygenAlarm)
        return static_cast<int>(mFrame.oxygenSaturation) <= mRules.lowOxygenAlarm;
    if (area.empty() || isOrderArea(area) || !mAreas)
        return false;
    return mAreas->contains(area, mFrame.tipPosition, mFrame.tubeRadius);
}

void GoalTracker::checkGoalAreas(bool force)
{
    if (!mFrame.sessionRunning || mFrame.sessionPaused || mFrame.choiceResultsVisible)
        return;
    for (const auto& [id, goal] : mIndex) {
        const bool inside = mInside.count(id) != 0;
        if (isAreaReached(goal->area)) {
            if (force || !inside)
                mEvents.postGoalEvent(event::kAreaEntered, id);
        } else if (inside) {
            mEvents.postGoalEvent(event::kAreaLeft, id);
        }
    }
}

void GoalTracker::onGoalAreaEntered(int id)
{
    GoalDefinition* goal = findGoal(id);
    if (!goal)
        return;
    mEffects.hideHint();
    mInside.insert(id);
    if (!goal->active || goal->requiredAction != event::kNoAction)
        return;
    if (goal->pauseScopeInputs)
        mEffects.pauseScopeInputs();
    if (!goal->answers.empty()) {
        mQuestionGoalId = id;
        mEffects.showQuestion(*goal);
        return;
    }
    goal->active = false;
    mEvents.postGoalEvent(event::kGoalAchieved, id);
}

void GoalTracker::onGoalAreaLeft(int id)
{
    mInside.erase(id);
    const GoalDefinition* goal = findGoal(id);
    if (goal && mQuestionGoalId == id && goal->active) {
        mQuestionGoalId = -1;
        mEffects.closeQuestion();
    }
}

void GoalTracker::onActionPerformed(int actionCode)
{
    for (auto& [id, goal] : mIndex) {
        if (!goal->active || goal->requiredAction != actionCode)
            continue;
        if (!goal->area.empty() && mInside.count(id) == 0)
            continue;
        if (goal->pauseScopeInputs)
            mEffects.pauseScopeInputs();
        goal->active = false;
        mEvents.postGoalEvent(event::kGoalAchieved, id);
    }
}

const GoalDefinition* GoalTracker::questionGoal() const
{
    return mQuestionGoalId >= 0 ? findGoal(mQuestionGoalId) : nullptr;
}

bool GoalTracker::answerQuestion(const std::vector<int>& selectedAnswerIds)
{
    if (selectedAnswerIds.empty())
        return false;
    const auto found = std::find_if(mIndex.begin(), mIndex.end(), [](const auto& entry) {
        return entry.second->active && !entry.second->answers.empty();
    });
    if (found == mIndex.end())
        return false;
    GoalDefinition& goal = *found->second;
    int correct = 0;
    int correctChosen = 0;
    int wrongChosen = 0;
    QuestionAnswer answer;
    answer.goalId = goal.id;
    for (const AnswerDefinition& a : goal.answers) {
        correct += a.correct ? 1 : 0;
        if (std::find(selectedAnswerIds.begin(), selectedAnswerIds.end(), a.id) == selectedAnswerIds.end())
            continue;
        (a.correct ? correctChosen : wrongChosen) += 1;
        answer.answers.push_back({a.id, a.text});
    }
    // The lint tool refuses such lessons; one that slips through must not divide by zero.
    if (correct == 0)
        logFormat("Warning: the question of goal %d has no answer marked correct; it scores 0", goal.id);
    answer.fraction = questionFraction(correct, correctChosen, wrongChosen);
    goal.active = false;
    mEvents.postQuestionAnswered(answer);
    return true;
}

void GoalTracker::onQuestionAnswered(const QuestionAnswer& answer)
{
    goalAchieved(answer.goalId, answer.fraction, answer.answers);
}

void GoalTracker::updateTaskList(const GoalDefinition& goal, float achieved)
{
    const int landing = goal.score != 0 ? kSectionReached : kSectionLeaving;
    if (goal.name.empty() || (goal.score < 0 && achieved == 0.0f)) {
        mTasks.moveTaskEntry(goal.id, kSectionLeaving, kHoldMs, kTransitionMs, "");
    } else if (isOrderArea(goal.area) && !mPlayback) {
        mTasks.moveTaskEntryNow(goal.id, landing, goal.name);
    } else {
        mTasks.moveTaskEntryNow(goal.id, kSectionAnnouncement, goal.name);
        mTasks.moveTaskEntry(goal.id, landing, kHoldMs, kTransitionMs, "");
    }
    const float score = static_cast<float>(goal.score);
    TaskIcon icon = TaskIcon::Done;
    if (goal.score > 0)
        icon = achieved >= score ? TaskIcon::Done : achieved > 0.0f ? TaskIcon::Partial : TaskIcon::Fail;
    else if (goal.score < 0)
        icon = achieved == 0.0f ? TaskIcon::Done : TaskIcon::Fail;
    mTasks.setTaskIcon(goal.id, icon);
}

void GoalTracker::addTotals(const GoalDefinition& goal, float achieved)
{
    const float score = static_cast<float>(goal.score);
    if (goal.isQuestion()) {
        mTotals.questionMaximum += score;
        mTotals.questionEarned += achieved;
        mTotals.questionLost += score - achieved;
        mTotals.goalEarned += achieved;
        return;
    }
    mTotals.goalMaximum += score;
    if (goal.score > 0)
        mTotals.goalEarned += achieved;
    else if (goal.score == 0)
        mTotals.instructionsFollowed += 1.0f;
    else
        mTotals.goalPenalties -= achieved;
}

void GoalTracker::activateChildren(const GoalDefinition& goal)
{
    for (const auto& child : goal.children) {
        if (child->id == kFinishingGoalId)
            continue;
        child->active = true;
        mTasks.addTaskEntry(child->id, child->score < 0 ? TaskIcon::Warn : TaskIcon::ToDo, child->description);
        mTasks.moveTaskEntry(child->id, kSectionLive, kHoldMs, kTransitionMs, "");
        updateGoalVisibility(*child);
        mEffects.setMarkerSetVisible(goal.id, child->id, true);
    }
}

bool GoalTracker::allDone() const
{
    for (const auto& [id, goal] : mIndex) {
        if (id == kFinishingGoalId || goal->optional || isOrderArea(goal->area))
            continue;
        if (!goal->achieved)
            return false;
    }
    return true;
}

void GoalTracker::applyFinishingRules(const GoalDefinition& goal)
{
    if (goal.id == kFinishingGoalId) {
        mTasks.removeTaskEntry(goal.id);
        judgeEnd();
        return;
    }
    GoalDefinition* finishing = findGoal(kFinishingGoalId);
    if (!finishing) {
        if (allDone())
            judgeEnd();
        return;
    }
    if (finishing->achieved) {
        judgeEnd();
        return;
    }
    if (finishing->active)
        return;
    const bool activate = mRules.activateScopeRemovedGoal == ScopeRemovedActivation::AllAchieved
                              ? allDone()
                              : !mAchievedOrder.empty();
    if (!activate)
        return;
    finishing->active = true;
    mTasks.addTaskEntry(finishing->id, TaskIcon::ToDo, finishing->description);
    mTasks.moveTaskEntry(finishing->id, kSectionLive, kHoldMs, kTransitionMs, "");
    updateGoalVisibility(*finishing);
}

void GoalTracker::judgeEnd()
{
    bool ordered = mAchievedOrder.size() >= 2;
    bool disordered = false;
    for (size_t i = 1; i < mAchievedOrder.size(); ++i) {
        if (mAchievedOrder[i] < mAchievedOrder[i - 1]) {
            ordered = false;
            disordered = true;
        }
    }
    for (auto& [id, goal] : mIndex) {
        if (!goal->active || goal->achieved || !isOrderArea(goal->area))
            continue;
        const bool satisfied = goal->area == kAreaCorrectOrder ? ordered : disordered;
        goal->active = false;
        mEvents.postGoalEvent(satisfied ? event::kGoalAchieved : event::kGoalFailed, id);
        return;
    }
    if (!mIndex.empty())
        mSessionComplete = true;
}

void GoalTracker::goalAchieved(int id, float fraction, const std::vector<ChosenAnswer>& answers)
{
    GoalDefinition* goal = findGoal(id);
    if (!goal)
        return;
    if (mPlayback)
        goal->active = false;
    const float achieved = static_cast<float>(goal->score) * fraction;

    if (id != kRootGoalId)
        updateTaskList(*goal, achieved);
    addTotals(*goal, achieved);
    if (!goal->sound.empty())
        mEffects.playGoalSound(goal->sound);

    if (!goal->achieved) {
        goal->achieved = true;
        if (!goal->answers.empty()) {
            mQuestionGoalId = -1;
            mEffects.closeQuestion();
            if (!(mPlayback && compareVersions(mRecordingVersion, kLastVersionWithoutReview) <= 0))
                mEffects.openQuestionReview(*goal, fraction, answers);
        }
        mEffects.setMarkerSetVisible(goal->parent ? goal->parent->id : kNoParentMarker, id, false);
    }
    activateChildren(*goal);
    if (goal->score > 0 && !isOrderArea(goal->area))
        mAchievedOrder.push_back(id);
    applyFinishingRules(*goal);

    updateGoalVisibility(*goal);
    if (goal->pauseScopeInputs)
        mEffects.resumeScopeInputs();
    checkGoalAreas(true);
}

void GoalTracker::updateGoalVisibility(const GoalDefinition& goal)
{
    if (goal.area.empty())
        return;
    bool visible = false;
    switch (goal.showMode) {
    case GoalShowMode::Always: visible = true; break;
    case GoalShowMode::WhenActive: visible = goal.active; break;
    case GoalShowMode::WhenComplete: visible = goal.achieved; break;
    case GoalShowMode::WhenNotComplete: visible = !goal.achieved; break;
    case GoalShowMode::Never: visible = false; break;
    case GoalShowMode::WhenUserAsks: visible = mRules.showAreasDefault; break;
    }
    mEffects.setAreaVisible(goal.area, visible, goal.colour);
    mEffects.setAttachedModelsVisible(goal.area, goal.active);
}

std::vector<GoalOutcome> GoalTracker::goalOutcomes() const
{
    std::vector<GoalOutcome> outcomes;
    outcomes.reserve(mIndex.size());
    for (const auto& [id, goal] : mIndex)
        outcomes.push_back({id, goal->score, goal->optional, isOrderArea(goal->area), goal->achieved});
    return outcomes;
}

}  // namespace zemora
