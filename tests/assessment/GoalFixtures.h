/*
 * Builds goal trees in memory and records what a GoalTracker asks of its task list and its
 * effects, so tests can compare them afterwards. makeRoot and addGoal create GoalDefinition nodes;
 * each child is owned by its parent's children vector and points back through parent.
 * RecordingTaskList turns each call into a text line whose second word is the goal id, which
 * callsFor filters on, while RecordingEffects counts effects or keeps them in maps. GoalHarness
 * wires one tracker to its event queue and both recorders. Goals and areas are added first, then
 * start is called, and each frame delivers queued events before it checks areas.
 */
#pragma once
// Goal trees built in code, and task-list and effect sinks that record what the goals asked of them.
#include "assessment/GoalEffects.h"
#include "assessment/GoalEventFifo.h"
#include "assessment/GoalEvents.h"
#include "assessment/GoalIds.h"
#include "assessment/GoalTracker.h"
#include "assessment/TaskListSink.h"
#include "assessment/WorldAreas.h"
#include "content/GoalDefinition.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zemora::test {

// Root goal with the root id, reached through the scope-removed area, unannounced and marked as a
// start point; tests hang their goals under it.
inline std::unique_ptr<GoalDefinition> makeRoot()
{
    auto root = std::make_unique<GoalDefinition>();
    root->id = kRootGoalId;
    root->name = "Start Point";
    root->area = kAreaScopeRemoved;
    root->announce = false;
    root->startPoint = true;
    return root;
}

// Returns a reference into the parent's vector of unique_ptrs, so it stays valid when later
// siblings are pushed. The description reads "Reach A1" for area A1 and "Reach nothing" for an
// empty area, which the task-list add lines then show.
inline GoalDefinition& addGoal(GoalDefinition& parent, int id, const std::string& area, int score,
                               bool optional = false)
{
    auto goal = std::make_unique<GoalDefinition>();
    goal->id = id;
    goal->name = "Goal " + std::to_string(id);
    goal->description = "Reach " + (area.empty() ? std::string("nothing") : area);
    goal->area = area;
    goal->score = score;
    goal->optional = optional;
    goal->parent = &parent;
    parent.children.push_back(std::move(goal));
    return *parent.children.back();
}

// Logs each task-list call as one text line with the verb first and the goal id second, so tests
// compare exact strings; setTaskIcon keeps only the latest icon for each id instead of logging it.
class RecordingTaskList : public TaskListSink {
public:
    void addTaskEntry(int id, TaskIcon icon, const std::string& text) override
    {
        // The icon is written as its integer value, e.g. "add 2 icon2 Reach A2".
        calls.push_back("add " + std::to_string(id) + " icon" + std::to_string(int(icon)) + " " + text);
    }
    void moveTaskEntry(int id, int section, int hold, int transition, const std::string& text) override
    {
        // Hold and transition are joined with a slash; an empty text adds nothing after them,
        // giving e.g. "move 1 s1 3000/500".
        calls.push_back("move " + std::to_string(id) + " s" + std::to_string(section) + " " + std::to_string(hold) +
                        "/" + std::to_string(transition) + (text.empty() ? "" : " " + text));
    }
    void moveTaskEntryNow(int id, int section, const std::string& text) override
    {
        calls.push_back("now " + std::to_string(id) + " s" + std::to_string(section) + " " + text);
    }
    void setTaskIcon(int id, TaskIcon icon) override { icons[id] = icon; }
    void removeTaskEntry(int id) override { calls.push_back("remove " + std::to_string(id)); }
    void clearTaskList() override { calls.push_back("clear"); }

    // Reads the verb and then an integer; a line with no number after its verb, such as "clear",
    // fails the extraction and is skipped, so it is never returned for any id.
    std::vector<std::string> callsFor(int id) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            std::istringstream words(c);
            std::string verb;
            int callId = 0;
            if (words >> verb >> callId && callId == id)
                out.push_back(c);
        }
        return out;
    }

    std::vector<std::string> calls;
    std::map<int, TaskIcon> icons;
};

// Counts the effects that carry no goal and keeps goal ids, review fractions, sounds and
// visibility flags; in the maps a later call overwrites an earlier one.
class RecordingEffects : public GoalEffects {
public:
    void hideHint() override { ++hints; }
    void pauseScopeInputs() override { ++pauses; }
    void resumeScopeInputs() override { ++resumes; }
    void showQuestion(const GoalDefinition& goal) override { shownQuestions.push_back(goal.id); }
    void closeQuestion() override { ++closes; }
    void openQuestionReview(const GoalDefinition& goal, float fraction, const std::vector<ChosenAnswer>&) override
    {
        reviews.push_back({goal.id, fraction});
    }
    void playGoalSound(const std::string& sound) override { sounds.push_back(sound); }
    void setMarkerSetVisible(int parent, int goal, bool visible) override
    {
        // Keyed by parent and goal, e.g. parent 0 and goal 1 give "FlightPathMarkerSet_0:1".
        markers["FlightPathMarkerSet_" + std::to_string(parent) + ":" + std::to_string(goal)] = visible;
    }
    void setAreaVisible(const std::string& area, bool visible, const Colour&) override { areaVisible[area] = visible; }
    void setAttachedModelsVisible(const std::string& area, bool visible) override { modelsVisible[area] = visible; }

    int hints = 0;
    int pauses = 0;
    int resumes = 0;
    int closes = 0;
    std::vector<int> shownQuestions;
    std::vector<std::pair<int, float>> reviews;
    std::vector<std::string> sounds;
    std::map<std::string, bool> markers;
    std::map<std::string, bool> areaVisible;
    std::map<std::string, bool> modelsVisible;
};

// A tracker with its event queue, a goal tree and areas, pumped the way the frame loop applies events.
struct GoalHarness {
    GoalEventFifo events;
    RecordingTaskList tasks;
    RecordingEffects effects;
    // Declared after events, tasks and effects because members are built in declaration order, so
    // all three exist before the tracker is constructed from them.
    GoalTracker tracker{events, tasks, effects};
    // The harness owns the tree; the tracker only receives root.get() in start, so the harness
    // must outlive every use of the tracker.
    std::unique_ptr<GoalDefinition> root = makeRoot();
    WorldAreas areas;
    GoalRules rules;

    void addArea(const std::string& name, Vector3 centre, float radius)
    {
        WorldArea area;
        area.name = name;
        area.spheres.push_back({centre, radius});
        areas.set(area);
    }
    // Loads the tree, resets the goals and starts a running session with the scope outside.
    void start()
    {
        // The three frames let the queued events be delivered, so that when start returns the
        // root, reached with the scope outside, is achieved and its children are active, as the
        // tracker tests expect.
        tracker.setLesson(root.get(), rules, &areas);
        tracker.resetGoals();
        tracker.frame().sessionRunning = true;
        tracker.frame().scopeInserted = false;
        frames(3);
    }
    // One frame: apply queued events, then check the areas.
    void frame()
    {
        // Delivering first means events queued by the previous frame's area check take effect now,
        // one frame after they were posted.
        events.deliver(tracker);
        tracker.checkGoalAreas(false);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void moveTipTo(Vector3 p, int settleFrames = 4)
    {
        // Only SCOPE_REMOVED is reached while the scope is out, so the tip is marked inserted
        // before areas are tested; the four default frames give the entry's events time to be
        // delivered.
        tracker.frame().scopeInserted = true;
        tracker.frame().tipPosition = p;
        frames(settleFrames);
    }
    // Dereferences without a check, so only ids present in the tree may be passed.
    GoalDefinition& goal(int id) { return *tracker.findGoal(id); }
};

}  // namespace zemora::test
