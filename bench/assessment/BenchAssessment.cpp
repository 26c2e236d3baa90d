// Per-frame cost of goals and metrics: 200 goals with three area spheres each, every metric of the vocabulary
// running, the tip sweeping through the areas so that goals are entered, left and achieved; then the segment
// inspection metrics on the demo airway (CoverageBench.cpp).
#include "CoverageBench.h"

#include "assessment/AssessmentSession.h"
#include "assessment/GoalEffects.h"
#include "assessment/GoalIds.h"
#include "assessment/MetricFactory.h"
#include "assessment/TaskListSink.h"
#include "assessment/WorldAreas.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace zemora;

namespace {

// kWarmFrames run before the clock starts, so the first entries into areas are not timed;
// kTimedFrames are then averaged into one per-frame figure.
constexpr int kGoals = 200;
constexpr int kWarmFrames = 600;
constexpr int kTimedFrames = 20000;
constexpr double kFrame = 1.0 / 60.0;

class DiscardResults : public SessionResultSink {
public:
    void sessionEnded(const SessionResult&) override {}
};

// Lays the goal areas on a grid 20 wide with 20 units between centres; for example, i = 23 gives
// (60, 20, 0). Goals 1 to 200 span x 0 to 380 and y 0 to 200.
Vector3 areaCentre(int i) { return {20.0f * (i % 20), 20.0f * (i / 20), 0.0f}; }

}  // namespace

int main()
{
    // Every benchmark goal is a child of this root and points back to it through parent, so root
    // has to stay alive as long as the session does.
    auto root = std::make_unique<GoalDefinition>();
    root->area = kAreaScopeRemoved;
    WorldAreas areas;
    for (int i = 1; i <= kGoals; ++i) {
        auto goal = std::make_unique<GoalDefinition>();
        goal->id = i;
        goal->name = "Goal " + std::to_string(i);
        goal->area = "Area" + std::to_string(i);
        goal->score = 1;
        goal->showMode = GoalShowMode::WhenActive;
        goal->parent = root.get();
        const Vector3 c = areaCentre(i);
        // Three overlapping spheres per area: radius 4 at the centre, and radius 3 at 3 units
        // along x and along y.
        areas.set({goal->area, {{c, 4.0f}, {{c.x + 3, c.y, c.z}, 3.0f}, {{c.x, c.y + 3, c.z}, 3.0f}}});
        root->children.push_back(std::move(goal));
    }

    NullTaskList tasks;
    NullGoalEffects effects;
    DiscardResults results;
    AssessmentSession session(tasks, effects, results);
    const std::vector<ScoringComponent> components;
    session.loadLesson(root.get(), GoalRules{}, &areas, &components, Version{});
    session.start();
    for (const std::string& name : metricNames())
        session.metrics().addMetric(true, true, name);

    ScopeFrameState scope;
    GoalFrameInputs inputs;
    inputs.tubeRadius = 1.0f;
    double now = 0.0;
    // Each call moves the clock on by 1/60 s and drives every scope value as a sine of t = i *
    // 0.01, each at its own rate. The tip's x runs over 0 to 380 and y over 0 to 200, the span of
    // the grid, so goals keep being entered and left. The scope counts as inserted only from frame
    // 11 on.
    auto frame = [&](int i) {
        now += kFrame;
        const float t = static_cast<float>(i) * 0.01f;
        inputs.scopeInserted = i > 10;
        scope.insertion = 200.0f + 150.0f * std::sin(t);
        scope.rotation = 90.0f * std::sin(0.7f * t);
        scope.bend = 60.0f * std::sin(1.3f * t);
        scope.tipPosition = {190.0f + 190.0f * std::sin(0.37f * t), 100.0f + 100.0f * std::sin(0.23f * t), 0.0f};
        scope.tipPressure = 0.5f + 0.5f * std::sin(3.0f * t);
        scope.largestTouchAngle = 45.0f + 45.0f * std::sin(2.0f * t);
        scope.tipImpactAngle = scope.largestTouchAngle * 0.5f;
        inputs.tipPosition = scope.tipPosition;
        session.frame(now, scope, inputs);
    };
    for (int i = 0; i < kWarmFrames; ++i)
        frame(i);
    const auto start = std::chrono::steady_clock::now();
    // The index carries on from kWarmFrames, so the sines continue instead of starting over.
    for (int i = kWarmFrames; i < kWarmFrames + kTimedFrames; ++i)
        frame(i);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;

    int achieved = 0;
    for (const auto& goal : root->children)
        achieved += goal->achieved ? 1 : 0;
    // The elapsed microseconds over kTimedFrames give the mean cost of one frame.
    std::printf("frame_us_200_goals: %.2f us\n", elapsed.count() / kTimedFrames);
    std::printf("goals_achieved_during_run: %d count\n", achieved);
    std::printf("metrics_active: %zu count\n", session.metrics().listMetrics().size());
    // The exit code is 1 when the coverage figures cannot be printed.
    return printCoverageFigures() ? 0 : 1;
}
