// Scoring as a table of cases: anchors, averages, the 99 cap, stars, penalties, version filter, completeness and
// the texts of counts.
#include "assessment/Metric_Goals.h"
#include "assessment/MetricValues.h"
#include "assessment/MetricsManager.h"
#include "assessment/ScoreText.h"
#include "assessment/Scoring.h"
#include "content/Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zemora;

namespace {

// NaN marks an anchor left to the metric's default.
constexpr float kDefault = std::numeric_limits<float>::quiet_NaN();  // "METRIC_DEFAULT"

ScoringComponent component(const char* metric, const char* value, float worst, float average, float best,
                           float weight, bool hideIfZero = false)
{
    ScoringComponent c;
    // The component name is "metric/value"; ComponentTable checks it against each result's name.
    c.name = std::string(metric) + "/" + value;
    c.metric = metric;
    c.value = value;
    c.worst = worst;
    c.average = average;
    c.best = best;
    c.weight = weight;
    c.hideIfZero = hideIfZero;
    return c;
}

// Insertion, rotation and bend distances as the measured values of three real metrics.
ScoringComponent insert(float w, float a, float b, float weight, bool hide = false)
{
    // Reads the total of DIST_INSERT, which driveDistances makes equal to the given insertion.
    return component("DIST_INSERT", "MV_DI_TOTAL", w, a, b, weight, hide);
}
ScoringComponent rotate(float w, float a, float b, float weight, bool hide = false)
{
    return component("DIST_ROTATE", "MV_DI_TOTAL", w, a, b, weight, hide);
}

void driveDistances(MetricsManager& m, float insertion, float rotation, float bend)
{
    // Registers all three distance metrics. Adding the same name twice returns the existing
    // metric.
    for (const char* name : {"DIST_INSERT", "DIST_ROTATE", "DIST_BEND"})
        m.addMetric(true, true, name);
    m.inputs().now = 0.0;
    // The first frame, at 0 with a zeroed scope, sets the start. The single 0.5 s frame then moves
    // straight to the given values, so each total equals the value given.
    m.updateMetrics();
    m.inputs().now = 0.5;
    m.inputs().scope.insertion = insertion;
    m.inputs().scope.rotation = rotation;
    m.inputs().scope.bend = bend;
    m.updateMetrics();
}

// The goal list passed wherever completeness must not affect the score; CompletenessTable shows
// what each field changes.
const std::vector<GoalOutcome> kComplete = {{0, 0, false, false, true}, {4242, 0, false, false, true}};
// The release version every computeFinalScore call is filtered against.
const Version kVersion = parseVersion("2.1.2.0");

}  // namespace

TEST(Scoring, ComponentTable)
{
    struct Row {
        const char* label;
        std::vector<ScoringComponent> components;
        float insertion;
        float rotation;
        int final;
        std::vector<int> percents;
        std::vector<std::string> texts;
        std::vector<bool> hidden;
    } rows[] = {
        {"average value scores 50", {insert(0, 5, 10, 1)}, 5, 0, 50, {50}, {"50%"}, {false}},
        {"best scores 100", {insert(0, 5, 10, 1)}, 10, 0, 100, {100}, {"100%"}, {false}},
        {"above best is clamped", {insert(0, 5, 10, 1)}, 12, 0, 100, {100}, {"100%"}, {false}},
        {"at worst scores 0", {insert(2, 5, 10, 1)}, 2, 0, 0, {0}, {"0%"}, {false}},
        {"below worst scores 0", {insert(2, 5, 10, 1)}, 1, 0, 0, {0}, {"0%"}, {false}},
        {"reversed anchors, parsed average 3", {insert(10, 3, 0, 1)}, 3, 0, 50, {50}, {"50%"}, {false}},
        {"power curve: average 2 of 10, value 5", {insert(0, 2, 10, 1)}, 5, 0, 74, {74}, {"74%"}, {false}},
        {"100 and 90 average to 95", {insert(0, 5, 10, 1), rotate(0, 5, 10, 1)}, 10, 9, 95, {100, 90},
         {"100%", "90%"}, {false, false}},
        {"two perfect components", {insert(0, 5, 10, 1), rotate(0, 5, 10, 1)}, 10, 10, 100, {100, 100},
         {"100%", "100%"}, {false, false}},
        {"99.6 rounds to a perfect 100", {insert(0, 5, 10, 1)}, 9.96f, 0, 100, {100}, {"100%"}, {false}},
        {"99.4 is capped at 99", {insert(0, 5, 10, 1)}, 9.94f, 0, 99, {99}, {"99%"}, {false}},
        {"total rounds to 100 but one is imperfect: 99", {insert(0, 5, 10, 3), rotate(0, 5, 10, 1)}, 10, 9.8f, 99,
         {100, 98}, {"100%", "98%"}, {false, false}},
        {"penalty -0.5 at 40 costs 30", {insert(0, 5, 10, 1), rotate(0, 5, 10, -0.5f)}, 10, 4, 70, {100, 40},
         {"100%", "-30%"}, {false, false}},
        {"penalty at 100 costs nothing", {insert(0, 5, 10, 1), rotate(0, 5, 10, -1)}, 10, 10, 100, {100, 100},
         {"100%", "0%"}, {false, false}},
        {"hide if zero: 0 percent is computed, not listed", {insert(0, 5, 10, 1, true), rotate(0, 5, 10, 1)}, 0,
         10, 50, {0, 100}, {"0%", "100%"}, {true, false}},
        {"hidden penalty at 100", {insert(0, 5, 10, 1), rotate(0, 5, 10, -1, true)}, 10, 10, 100, {100, 100},
         {"100%", "0%"}, {false, true}},
        {"no components scores 100", {}, 0, 0, 100, {}, {}, {}},
        {"only penalty weights: no components", {rotate(0, 5, 10, -1)}, 0, 0, 100, {}, {}, {}},
        {"unknown metric: incomplete", {component("NO_SUCH", "MV_DI_TOTAL", 0, 5, 10, 1)}, 0, 0, -1, {}, {}, {}},
        {"unknown value: incomplete", {component("DIST_INSERT", "MV_NOPE", 0, 5, 10, 1)}, 0, 0, -1, {}, {}, {}},
        {"average outside the anchors: incomplete", {insert(0, 12, 10, 1)}, 5, 0, -1, {}, {}, {}},
        {"worst equals best: incomplete", {insert(5, 5, 5, 1)}, 5, 0, -1, {}, {}, {}},
        {"no metric default: incomplete", {insert(kDefault, kDefault, kDefault, 1)}, 5, 0, -1, {}, {}, {}},
    };
    for (const Row& row : rows) {
        MetricsManager metrics;
        driveDistances(metrics, row.insertion, row.rotation, 0);
        // Seeded with a stale entry: each row must see the list replaced, and cleared for
        // incomplete rows.
        std::vector<ComponentResult> results{{"stale", "", 0, false, false}};
        EXPECT_EQ(computeFinalScore(row.components, metrics, kComplete, kVersion, &results), row.final) << row.label;
        // The 99 cap holds whether or not a component list is asked for.
        EXPECT_EQ(computeFinalScore(row.components, metrics, kComplete, kVersion), row.final) << row.label;
        ASSERT_EQ(results.size(), row.percents.size()) << row.label;
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].percent, row.percents[i]) << row.label << " #" << i;
            EXPECT_EQ(results[i].text, row.texts[i]) << row.label << " #" << i;
            EXPECT_EQ(results[i].hidden, row.hidden[i]) << row.label << " #" << i;
            // Each result's name is taken from the matching component.
            EXPECT_EQ(results[i].name, row.components[i].name);
        }
    }
}

TEST(Scoring, StarsTable)
{
    // 100 gives 3 stars, 50 to 99 give 2, 1 to 49 give 1, and 0 or the incomplete -1 give none.
    const std::pair<int, int> rows[] = {{100, 3}, {99, 2}, {50, 2}, {49, 1}, {1, 1}, {0, 0}, {-1, 0}};
    for (const auto& [percent, stars] : rows)
        EXPECT_EQ(starCount(percent), stars) << percent;
}

TEST(Scoring, VersionFilterTable)
{
    struct Row {
        const char* minimum;
        const char* maximum;
        const char* version;
        bool applies;
    } rows[] = {
        {"", "", "2.1.2.0", true},
        {"", "2.0.0.0", "2.1.2.0", false},
        {"", "2.1.2.0", "2.1.2.0", true},
        {"", "2.1.2.1", "2.1.2.0", true},
        {"2.1.3", "", "2.1.2.0", false},
        {"2.1.2.0", "", "2.1.2.0", true},
        {"1.0", "3.0", "2.1.2.0rc", true},
        {"4.5.0.0", "", "4.4.99.0", false},
    };
    for (const Row& r : rows) {
        ScoringComponent c;
        c.minReleaseVersion = parseVersion(r.minimum);
        c.maxReleaseVersion = parseVersion(r.maximum);
        EXPECT_EQ(componentApplies(c, parseVersion(r.version)), r.applies)
            << r.minimum << " " << r.maximum << " " << r.version;
    }

    // A component outside its range is neither scored nor listed.
    MetricsManager metrics;
    driveDistances(metrics, 10, 0, 0);
    // With its upper bound below kVersion, this component is filtered out.
    ScoringComponent old = insert(0, 5, 10, 1);
    old.maxReleaseVersion = parseVersion("2.0.0.0");
    const std::vector<ScoringComponent> components = {old, rotate(0, 5, 10, 1)};
    std::vector<ComponentResult> results;
    // Only the rotation component is scored. Rotation 0 sits at its worst anchor, so the final
    // score is 0.
    EXPECT_EQ(computeFinalScore(components, metrics, kComplete, kVersion, &results), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].name, "DIST_ROTATE/MV_DI_TOTAL");
}

TEST(Scoring, CompletenessTable)
{
    struct Row {
        const char* label;
        std::vector<GoalOutcome> goals;
        bool complete;
    } rows[] = {
        {"finishing goal not achieved", {{1, 5, false, false, true}, {4242, 0, false, false, false}}, false},
        {"finishing goal achieved", {{1, 5, false, false, false}, {4242, 0, false, false, true}}, true},
        {"mandatory scored goal missed", {{1, 5, false, false, false}}, false},
        {"optional scored goal missed", {{1, 5, false, false, true}, {2, 5, true, false, false}}, true},
        {"order pseudo-goal not achieved", {{1, 5, false, false, true}, {50, 2, false, true, false}}, true},
        {"instruction and penalty goals missed", {{1, 0, false, false, false}, {2, -3, false, false, false}}, true},
        {"no goals", {}, true},
    };
    MetricsManager metrics;
    driveDistances(metrics, 10, 0, 0);
    // Insertion 10 is the best anchor, so a complete scenario scores exactly 100.
    const std::vector<ScoringComponent> components = {insert(0, 5, 10, 1)};
    for (const Row& r : rows) {
        EXPECT_EQ(scenarioComplete(r.goals), r.complete) << r.label;
        std::vector<ComponentResult> results;
        // An incomplete scenario returns -1 and leaves the result list empty.
        EXPECT_EQ(computeFinalScore(components, metrics, r.goals, kVersion, &results), r.complete ? 100 : -1)
            << r.label;
        EXPECT_EQ(results.empty(), !r.complete) << r.label;
    }
}

TEST(Scoring, CountTexts)
{
    const std::pair<double, const char*> rows[] = {
        {2.5, "2.5"}, {2.97, "3"}, {3.0, "3"}, {0.0, "0"}, {2.94, "2.9"}, {3.04, "3"}, {-1.0, "-1"}, {12.25, "12.2"},
    };
    for (const auto& [x, text] : rows)
        EXPECT_EQ(formatCount(x), text) << x;

    const std::pair<float, const char*> times[] = {
        {65.0f, "1:05"}, {0.0f, "0:00"}, {3600.4f, "60:00"}, {std::nanf(""), "?"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(formatMinutesSeconds(seconds), text) << seconds;

    const std::pair<float, const char*> percents[] = {
        {0.5f, "50%"}, {1.3f, "100%"}, {-0.2f, "0%"}, {0.995f, "100%"}, {std::nanf(""), "?"},
    };
    for (const auto& [score, text] : percents)
        EXPECT_EQ(formatPercentScore(score), text) << score;
}

TEST(Scoring, GoalsTextsTable)
{
    struct Totals {
        const char* label;
        GoalTotals totals;
        std::vector<std::pair<int, const char*>> texts;
    } sets[] = {
        {"with penalties and questions",
         {0, 3, 1, 1, 4, 2.5f, 1.5f},
         {{kValueGoalsRegularTotal, "3/5 -1"},
          {kValueGoalsObjectives, "3/5"},
          {kValueGoalsAnyObjectives, "Yes"},
          {kValueGoalsMissedObjectives, "2/5"},
          {kValueGoalsAnyMissedObjectives, "Yes"},
          {kValueGoalsPenalties, "x1"},
          {kValueGoalsAnyPenalties, "Yes"},
          {kValueGoalsInstructions, "1/2"},
          {kValueGoalsMultichoiceTotal, "2.5/4"},
          {kValueGoalsMultichoiceRight, "2.5/4"},
          {kValueGoalsAnyMultichoiceRight, "Yes"},
          {kValueGoalsMultichoiceWrong, "-1.5"},
          {kValueGoalsAnyMultichoiceWrong, "Yes"},
          {kValueTimeTotal, "?"}}},
        {"everything earned, nothing lost",
         {0, 5, 0, 2, 4, 4, 0},
         {{kValueGoalsRegularTotal, "5/5"},
          {kValueGoalsAnyMissedObjectives, "No"},
          {kValueGoalsPenalties, "-"},
          {kValueGoalsAnyPenalties, "No"},
          {kValueGoalsMultichoiceWrong, "0"},
          {kValueGoalsAnyMultichoiceWrong, "No"}}},
    };
    for (const Totals& set : sets) {
        MetricInputs inputs;
        // The possible totals set the denominators, such as the 5 in "3/5".
        inputs.possible = {5, 5, 2, 2, 4};
        inputs.goals = set.totals;
        Metric_Goals goals;
        goals.bind(&inputs);
        // update() must run before formatScore so the values reflect `goals`; no sample is
        // recorded.
        goals.update(0.5f, true);
        for (const auto& [id, text] : set.texts)
            EXPECT_EQ(goals.formatScore(id, kDefault, kDefault, kDefault, std::nullopt), text) << set.label << id;
    }
}

TEST(Scoring, GoalsCountIsRebuiltFromARecordedScore)
{
    MetricInputs inputs;
    inputs.possible = {5, 5, 0, 0, 4};
    Metric_Goals goals;
    goals.bind(&inputs);
    // The vector runs from kValueGoalsRegularTotal to kValueGoalsAnyMultichoiceWrong inclusive,
    // indexed by id minus the first id.
    std::vector<float> values(kValueGoalsAnyMultichoiceWrong + 1 - kValueGoalsRegularTotal, 0.0f);
    values[kValueGoalsObjectives - kValueGoalsRegularTotal] = 3;
    values[kValueGoalsMultichoiceRight - kValueGoalsRegularTotal] = 2;
    // No update() runs, so the texts must come from this recorded sample and from `possible`.
    goals.addSample(10.0, values);
    EXPECT_EQ(goals.formatScore(kValueGoalsObjectives, kDefault, kDefault, kDefault, std::nullopt), "3/5");
    EXPECT_EQ(goals.formatScore(kValueGoalsMultichoiceRight, kDefault, kDefault, kDefault, std::nullopt), "2/4");
}

TEST(Scoring, GoalsDefaultAnchorsTable)
{
    MetricInputs inputs;
    inputs.possible = {7, 5, 2, 3, 4};  // regular, objectives, penalties, instruction goals, question points
    Metric_Goals goals;
    goals.bind(&inputs);
    struct Row {
        int id;
        float worst;
        float best;
    } rows[] = {
        {kValueGoalsRegularTotal, 0, 7},       {kValueGoalsObjectives, 0, 5},
        {kValueGoalsAnyObjectives, 0, 1},      {kValueGoalsMissedObjectives, 5, 0},
        {kValueGoalsAnyMissedObjectives, 1, 0}, {kValueGoalsPenalties, 2, 0},
        {kValueGoalsInstructions, 0, 3},       {kValueGoalsMultichoiceTotal, 0, 4},
        {kValueGoalsMultichoiceRight, 0, 4},   {kValueGoalsAnyMultichoiceRight, 0, 1},
        {kValueGoalsMultichoiceWrong, 4, 0},   {kValueGoalsAnyMultichoiceWrong, 1, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(goals.defaultWorst(r.id), r.worst) << r.id;
        EXPECT_EQ(goals.defaultBest(r.id), r.best) << r.id;
        // Each default average is the midpoint of worst and best. For objectives that is (0 + 5) /
        // 2 = 2.5; for missed objectives the anchors run from 5 down to 0.
        EXPECT_EQ(goals.defaultAverage(r.id), (r.worst + r.best) / 2) << r.id;
    }
    EXPECT_EQ(goals.defaultWorst(kValueGoalsAnyPenalties), 1.0f);
    // AnyPenalties has a default worst but no default best, which is NaN.
    EXPECT_TRUE(std::isnan(goals.defaultBest(kValueGoalsAnyPenalties)));
    float w = kDefault, a = kDefault, b = kDefault;
    // Resolving fails because the best anchor stays NaN.
    EXPECT_FALSE(goals.resolveDefaults(kValueGoalsAnyPenalties, w, a, b)) << "no default best";
}
