// Metric classes, the factory vocabulary, running statistics and the manager's pause rules.
#include "assessment/MetricFactory.h"
#include "assessment/MetricValues.h"
#include "assessment/Metric_CollisionCount.h"
#include "assessment/Metric_CollisionSeverity.h"
#include "assessment/Metric_DirectionChanges.h"
#include "assessment/Metric_Distance.h"
#include "assessment/Metric_ScopePressure.h"
#include "assessment/Metric_Speed.h"
#include "assessment/Metric_SpeedChange.h"
#include "assessment/Metric_Time.h"
#include "assessment/MetricsManager.h"
#include "assessment/RunningStat.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zemora;

namespace {

// A metric fed directly: `window` moves the scope to the given state and runs one update of that length.
struct DirectMetric {
    // The metric is bound to this member's address, so a copied or moved wrapper would leave the
    // metric reading the old inputs.
    MetricInputs inputs;
    Metric& metric;
    // Binding comes before start() so the metric has its inputs from the first call onward.
    explicit DirectMetric(Metric& m) : metric(m)
    {
        metric.bind(&inputs);
        metric.start();
    }
    // Steps run in a fixed order: advance the clock, set the scope, sample, update, then record.
    // The update flag is true only for windows of at least 0.5 s; a 0.4 s window passes false.
    void window(float seconds, const ScopeFrameState& s)
    {
        inputs.now += seconds;
        inputs.scope = s;
        metric.sample(seconds);
        metric.update(seconds, seconds >= 0.5f);
        metric.recordSample();
    }
    // Reads the recorded history through valueAt with no time, not the live value().
    // CurrentSeverityReadsZeroAfterAPause relies on the two differing.
    float value(int id) const { return metric.valueAt(id); }
};

// Builds a frame from the four given fields; every other field of ScopeFrameState keeps its
// default.
ScopeFrameState at(float insertion, float rotation = 0, float bend = 0, Vector3 tip = {})
{
    ScopeFrameState s;
    s.insertion = insertion;
    s.rotation = rotation;
    s.bend = bend;
    s.tipPosition = tip;
    return s;
}

// Runs the manager from its current time for `seconds` at a fixed frame time; the scope follows `state(t)`.
void run(MetricsManager& m, double seconds, double h, const std::function<ScopeFrameState(double)>& state,
         const std::function<void(double)>& afterFrame = nullptr)
{
    // The half-frame margin keeps rounding in the summed `now` from adding or dropping a frame.
    // With seconds 10 and h 1/64, exactly 640 frames run even if the sum lands just under or over
    // the exact end.
    const double end = m.inputs().now + seconds - h / 2;
    while (m.inputs().now < end) {
        // Time is advanced before `state` is called, so each frame's state is evaluated at the end
        // time of that frame.
        m.inputs().now += h;
        m.inputs().scope = state(m.inputs().now);
        m.updateMetrics();
        // The callback runs after updateMetrics, so it sees the manager's state for the frame just
        // processed.
        if (afterFrame)
            afterFrame(m.inputs().now);
    }
}

}  // namespace

// The expected deviation uses n - 1. For 2,4,4,4,5,5,7,9 the squared distances from the mean 5 sum
// to 32, giving sqrt(32/7). For -3,3 they sum to 18 over one degree of freedom. An empty stat
// reports zero for every field.
TEST(Metrics, RunningStatisticsTable)
{
    struct Row {
        std::vector<double> values;
        double mean, deviation, min, max;
    } rows[] = {
        {{}, 0, 0, 0, 0},
        {{5}, 5, 0, 5, 5},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5, std::sqrt(32.0 / 7.0), 2, 9},
        {{-3, 3}, 0, std::sqrt(18.0), -3, 3},
    };
    for (const Row& r : rows) {
        // A fresh stat per row, so no values carry over between rows.
        RunningStatMinMax s;
        for (double v : r.values)
            s.push(v);
        EXPECT_EQ(s.count(), static_cast<long>(r.values.size()));
        EXPECT_NEAR(s.mean(), r.mean, 1e-12);
        EXPECT_NEAR(s.standardDeviation(), r.deviation, 1e-12);
        EXPECT_EQ(s.min(), r.min);
        EXPECT_EQ(s.max(), r.max);
    }
}

// Each name must give a metric of the listed kind and value-id range. `end` is one past the last
// id: GOALS ends at 10154, while MV_GO_ANY_MULTICHOICE_WRONG is 10153. Names of one kind share a
// range.
TEST(Metrics, FactoryVocabularyTable)
{
    struct Row {
        const char* name;
        int kind, first, end;
    } rows[] = {
        {"TIME_TOTAL", 1, 10021, 10026},
        {"DIST_INSERT", 4, 10061, 10063},
        {"DIST_ROTATE", 4, 10061, 10063},
        {"DIST_BEND", 4, 10061, 10063},
        {"DIR_CHANGE_INSERT", 7, 10121, 10122},
        {"SPEED_FORWARD", 2, 10041, 10044},
        {"SPEED_ROTATE_NORR", 2, 10041, 10044},
        {"SPEEDCHANGE_INSERT_NORR_NOSTILL", 2, 10041, 10044},
        {"SPEEDCHANGE_ROTATE_NORR", 2, 10041, 10044},
        {"COLLISION_COUNT", 6, 10101, 10103},
        {"PRESSURE_NORR_NOSTILL", 5, 10081, 10085},
        {"PRESSURE_NORR_NOSTILL_NOBACK_SQRT_SQ", 5, 10081, 10085},
        {"GOALS", 8, 10141, 10154},
        {"COL_SEV", 8, 10161, 10168},
        {"COL_SEV_NOBACK_SA_STATIC!!!!", 8, 10161, 10168},
        {"SEGMENTS_SEEN", 9, 10181, 10201},
        {"SEGMENT_PROGRESSION", 10, 10221, 10224},
        {"INTERSEGMENT_TIME", 11, 10241, 10244},
        {"MID_LUMEN", 12, 10261, 10264},
    };
    for (const Row& r : rows) {
        const auto metric = createMetric(r.name);
        ASSERT_NE(metric, nullptr) << r.name;
        EXPECT_EQ(metric->kind(), r.kind) << r.name;
        EXPECT_EQ(metric->firstValueId(), r.first) << r.name;
        EXPECT_EQ(metric->endValueId(), r.end) << r.name;
    }
    // Every listed name must build a metric; exactly 30 names are expected.
    EXPECT_EQ(metricNames().size(), 30u);
    for (const std::string& name : metricNames())
        EXPECT_NE(createMetric(name), nullptr) << name;
    // Lookup is exact and case-sensitive. An empty name, a bare prefix, a lower-case name and a
    // near-miss of a real name all give nullptr.
    for (const char* unknown : {"", "TIME", "time_total", "COL_SEV_STATIC"})
        EXPECT_EQ(createMetric(unknown), nullptr) << unknown;
}

TEST(Metrics, ValueNamesTable)
{
    const std::pair<const char*, int> ids[] = {
        {"MV_TI_TOTAL", 10021}, {"MV_SP_STANDARD_DEVIATION", 10043}, {"MV_CC_PUSH_THROUGH_VOCALS", 10102},
        {"MV_GO_ANY_MULTICHOICE_WRONG", 10153}, {"MV_CS_COUNT_THROUGH_VOCALS", 10167}, {"MV_NOPE", 0}, {"", 0},
    };
    // Unknown and empty names both map to id 0.
    for (const auto& [name, id] : ids)
        EXPECT_EQ(valueIdByName(name), id) << name;
    const std::pair<int, const char*> shorts[] = {
        {10024, "NO_INSERT_TIP_MOVE"}, {10102, "PUSH_THROUGH_VOCALS"}, {10165, "CURRENT"}, {10030, "#10030"},
    };
    // Known ids give their name without the prefix; an id with no name falls back to '#' followed
    // by the number.
    for (const auto& [id, name] : shorts)
        EXPECT_EQ(shortValueName(id), name) << id;
}

TEST(Metrics, ValueAtFindsTheSampleAtOrAfterATime)
{
    Metric_Distance distance(0);
    DirectMetric d(distance);
    // Before any recording, a value of this metric reads 0, while an id outside its range reads
    // NaN.
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal), 0.0f) << "no samples";
    EXPECT_TRUE(std::isnan(distance.valueAt(kValueTimeTotal))) << "not a value of this metric";
    EXPECT_TRUE(std::isnan(distance.value(0)));
    // The insertion goes 0 to 3 to 5 to 4, so the recorded totals are 3, 5 and 6 at t 0.5, 1.0 and
    // 1.5.
    d.window(0.5f, at(3));   // t 0.5
    d.window(0.5f, at(5));   // t 1.0
    d.window(0.5f, at(4));   // t 1.5
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal), 6.0f);
    // 0.7 falls between samples, so the sample at 1.0 (total 5) is returned.
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal, 0.7), 5.0f);
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal, 1.0), 5.0f);
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal, 0.0), 3.0f);
    EXPECT_EQ(distance.valueAt(kValueDistanceTotal, 9.0), 6.0f) << "after the last sample: the last";
    // The current value is the last insertion, 4, not a distance.
    EXPECT_EQ(distance.valueAt(kValueDistanceCurrent), 4.0f);
}

// Movement per window: insertion 0 to 2, then 2 to 1, then 1 to 1.2 while the tip moves 2, then
// the tip moves only 0.5 in a second. This gives 0.5 s each of forwards, backwards and tip-only
// movement, and 1 s still, 2.5 s in all.
TEST(Metrics, TimeSplitsWindowsByMovement)
{
    Metric_Time time(1.0f);
    DirectMetric d(time);
    d.window(0.5f, at(2));                          // forwards: 4 per s
    d.window(0.5f, at(1));                          // backwards: 2 per s
    d.window(0.5f, at(1.2f, 0, 0, {0, 0, 2}));      // insertion 0.4 per s, tip 4 per s
    d.window(1.0f, at(1.2f, 0, 0, {0, 0, 2.5f}));   // tip 0.5 per s: still
    EXPECT_FLOAT_EQ(d.value(kValueTimeTotal), 2.5f);
    EXPECT_FLOAT_EQ(d.value(kValueTimeForwards), 0.5f);
    EXPECT_FLOAT_EQ(d.value(kValueTimeBackwards), 0.5f);
    EXPECT_FLOAT_EQ(d.value(kValueTimeNoInsertTipMove), 0.5f);
    EXPECT_FLOAT_EQ(d.value(kValueTimeStill), 1.0f);
    // 2.5 s is shown as "0:02", so the half second is not rounded up.
    EXPECT_EQ(time.formatScore(kValueTimeTotal, 0, 1, 2, std::nullopt), "0:02");
}

TEST(Metrics, DistanceAndDirectionChanges)
{
    Metric_Distance distance(1);
    Metric_DirectionChanges changes(0, 1.0f);
    DirectMetric dd(distance);
    DirectMetric dc(changes);
    // The direction-change metric runs on insertion, the distance metric on rotation, each through
    // its own DirectMetric.
    const float insertions[] = {2, 4, 4.2f, 2, 1.9f, 3};  // up, up, slow, down, slow, up
    const float rotations[] = {10, -10, -5, -5, 0, 0};
    for (int i = 0; i < 6; ++i) {
        dd.window(0.5f, at(0, rotations[i]));
        dc.window(0.5f, at(insertions[i]));
    }
    // Rotation steps from 0 are |10|, 20, 5, 0, 5 and 0, which sum to 40. The final rotation 0 is
    // the current value.
    EXPECT_FLOAT_EQ(dd.value(kValueDistanceTotal), 40.0f);
    EXPECT_FLOAT_EQ(dd.value(kValueDistanceCurrent), 0.0f);
    // The moves run up, up, slow, down, slow, up. Only up-to-down and down-to-up count, so the
    // slow windows neither count as a change nor break a run.
    EXPECT_EQ(dc.value(kValueDirectionChanges), 2.0f);
}

TEST(Metrics, SpeedPushesOneSamplePerFullHalfSecond)
{
    Metric_Speed speed(0, 'F');
    DirectMetric d(speed);
    // Speeds are 0 to 12 in 1.2 s, then 12 to 32 in 0.5 s.
    d.window(1.2f, at(12));  // 10 per s, pushed int(1.2 / 0.5) = 2 times
    d.window(0.5f, at(32));  // 40 per s, once
    d.window(0.4f, at(40));  // a short window pushes nothing
    d.window(0.5f, at(20));  // backwards: not counted forward
    // The pushed samples are 10, 10 and 40, and the backwards window adds no sample at all (a 0
    // would make the mean 15). The mean is 20 and the deviation is sqrt((100 + 100 + 400) / 2) =
    // sqrt(300).
    EXPECT_FLOAT_EQ(d.value(kValueSpeedMax), 40.0f);
    EXPECT_FLOAT_EQ(d.value(kValueSpeedMean), 20.0f);
    EXPECT_NEAR(d.value(kValueSpeedDeviation), std::sqrt(300.0f), 1e-4);
}

TEST(Metrics, SpeedChangeComparesConsecutiveWindows)
{
    Metric_SpeedChange change(0, '-');
    DirectMetric d(change);
    d.window(0.5f, at(5));   // 10 per s; no previous window
    d.window(0.5f, at(20));  // 30 per s: change 20
    d.window(0.5f, at(20));  // 0 per s: change 30
    // Only the two later windows yield changes, 20 and 30, so the max is 30 and the mean 25.
    EXPECT_FLOAT_EQ(d.value(kValueSpeedMax), 30.0f);
    EXPECT_FLOAT_EQ(d.value(kValueSpeedMean), 25.0f);
}

TEST(Metrics, CollisionCountThresholdRisesAfterEachHit)
{
    Metric_CollisionCount count;
    MetricInputs inputs;
    count.bind(&inputs);
    count.start();
    // Drives sample() alone, without update(), so counting happens during sampling. Inside the
    // cords and closed cords are always set together.
    auto frame = [&](float seconds, float insertion, float pressure, bool insideCords = false) {
        inputs.scope.insertion = insertion;
        inputs.scope.tipPressure = pressure;
        inputs.scope.tipInsideVocalCords = insideCords;
        inputs.scope.vocalCordsClosed = insideCords;
        count.sample(seconds);
    };
    // The first frame moves the insertion by 1, so the scope is inserting.
    frame(0.1f, 1, 0.6f);  // counted; threshold 1.2
    frame(0.1f, 2, 0.8f);  // 0.1 s later below the threshold 1.1
    EXPECT_EQ(count.value(kValueCollisionTotal), 1.0f);
    // The insertion stays at 2, so even a pressure above the decayed threshold is not counted.
    frame(1.0f, 2, 0.9f);  // not inserting
    EXPECT_EQ(count.value(kValueCollisionTotal), 1.0f);
    frame(0.1f, 3, 0.9f, true);  // the threshold has decayed; pushed through closed cords
    EXPECT_EQ(count.value(kValueCollisionTotal), 2.0f);
    EXPECT_EQ(count.value(kValueCollisionThroughVocals), 1.0f);
    frame(0.1f, 4, 0.2f);  // below the floor of 0.25
    EXPECT_EQ(count.value(kValueCollisionTotal), 2.0f);
}

TEST(Metrics, ScopePressureTable)
{
    // Each row builds its own metric and inputs. The flags are passed to the constructor in the
    // order listed.
    struct Row {
        bool rootSpeed, squared, forwardOnly;
        float insertionAfter;
        float expected;
    } rows[] = {
        {false, false, false, 1, 0.5f * 20 * 0.2f},
        {false, true, false, 1, 0.25f * 20 * 0.2f},
        {true, true, false, 1, 0.25f * std::sqrt(20.0f) * 0.2f},
        {false, false, true, 1, 0.5f * 20 * 0.2f},
        {false, false, true, -1, 0.0f},  // withdrawing: ignored when forward only
    };
    // Every row uses the same window: pressure 0.5 with the tip moving 10 in 0.5 s, i.e. speed 20.
    // Squaring turns 0.5 into 0.25, and the root-speed flag replaces 20 with sqrt(20).
    for (const Row& r : rows) {
        Metric_ScopePressure pressure(r.rootSpeed, r.squared, r.forwardOnly);
        MetricInputs inputs;
        pressure.bind(&inputs);
        pressure.start();
        inputs.scope.insertion = r.insertionAfter;
        inputs.scope.tipPosition = {0, 0, 10};  // moved 10 in a 0.5 s window: speed 20
        inputs.scope.tipPressure = 0.5f;
        pressure.sample(0.5f);
        pressure.update(0.5f, true);
        // A second window with zero pressure and no tip movement pushes a zero sample. That makes
        // the mean half the max, while the total equals the max.
        inputs.scope.tipPressure = 0.0f;
        pressure.sample(0.5f);
        pressure.update(0.5f, true);
        EXPECT_NEAR(pressure.value(kValuePressureMax), r.expected, 1e-5);
        EXPECT_NEAR(pressure.value(kValuePressureMean), r.expected / 2, 1e-5);
        EXPECT_NEAR(pressure.value(kValuePressureTotal), r.expected, 1e-5);
    }
}

TEST(Metrics, CollisionSeverityTable)
{
    struct Row {
        const char* name;
        float touchAngle, factor, impactAngle, tipSpeed;
        float insertionDelta;
        float severity;
        int count;
    } rows[] = {
        {"COL_SEV", 45, 1, 0, 40, 1, 1.0f, 1},
        {"COL_SEV", 45, 0.5f, 0, 40, 1, 0.5f, 1},
        {"COL_SEV", 9, 1, 0, 40, 1, 0.2f, 0},  // not above 0.25: not counted
        {"COL_SEV_SS_SA", 22.5f, 1, 0, 20, 1, 1.0f, 1},
        {"COL_SEV_SA", 22.5f, 1, 0, 20, 1, 0.5f, 1},
        {"COL_SEV_NOBACK_SA", 22.5f, 1, 0, 20, -1, 0.0f, 0},  // pure withdrawal
        {"COL_SEV_NOBACK_SA_STATIC!!!!", 45, 0.1f, 22.5f, 20, 1, 0.5f, 1},  // impact angle, weight 1
    };
    // Each row gets one 0.5 s window. The tip moves tipSpeed * 0.5, so its speed is tipSpeed per
    // second.
    for (const Row& r : rows) {
        // Only factory names are used here, so the metric is never null.
        auto metric = createMetric(r.name);
        MetricInputs inputs;
        metric->bind(&inputs);
        metric->start();
        // `now` matches the window's end, so recordSample stamps the sample at 0.5.
        inputs.now = 0.5;
        inputs.scope.insertion = r.insertionDelta;
        inputs.scope.largestTouchAngle = r.touchAngle;
        inputs.scope.largestTouchFactor = r.factor;
        inputs.scope.tipImpactAngle = r.impactAngle;
        inputs.scope.tipPosition = {r.tipSpeed * 0.5f, 0, 0};
        metric->sample(0.5f);
        metric->update(0.5f, true);
        metric->recordSample();
        // For plain COL_SEV, a 45 degree touch at full factor gives 1.0. Halving the factor halves
        // it, and 9 degrees gives 0.2, too low to count. The _SA rows use 22.5 degrees at speed
        // 20; with _SS that reaches 1.0, without it 0.5.
        EXPECT_NEAR(metric->valueAt(kValueSeverityCurrent), r.severity, 1e-5) << r.name;
        EXPECT_NEAR(metric->valueAt(kValueSeverityMax), r.severity, 1e-5) << r.name;
        // The count is an int compared with the float value; 0 or 1 here.
        EXPECT_EQ(metric->valueAt(kValueSeverityCount), r.count) << r.name;
    }
}

TEST(Metrics, StillSessionCountsOnlyStillTime)
{
    MetricsManager m;
    // The first updateMetrics at time 0 sets the starting frame. Every later frame is identical,
    // so no movement is ever seen.
    m.createSessionMetrics();
    m.inputs().scope = at(100, 30, 5, {1, 2, 3});
    m.updateMetrics();
    run(m, 10.0, 1.0 / 64, [](double) { return at(100, 30, 5, {1, 2, 3}); });
    const Metric* time = m.findMetric("TIME_TOTAL");
    // All 640 frames are still, so the total and the still time both reach 10 s.
    EXPECT_FLOAT_EQ(time->valueAt(kValueTimeTotal), 10.0f);
    EXPECT_FLOAT_EQ(time->valueAt(kValueTimeStill), 10.0f);
    const Metric* speed = m.findMetric("SPEED_FORWARD");
    for (int id : {kValueSpeedMax, kValueSpeedMean, kValueSpeedDeviation})
        EXPECT_EQ(speed->valueAt(id), 0.0f) << id;
    EXPECT_TRUE(m.stationary());
    EXPECT_LT(speed->sampleCount(), time->sampleCount()) << "the paused group stops sampling at rest";
}

TEST(Metrics, QuickWithdrawalPausesTheDetectingGroupsAfterHalfASecond)
{
    struct Row {
        double withdrawSeconds;
        bool pauses;
    } rows[] = {{0.4, false}, {0.6, true}};
    // h is the frame time; the tolerances on the pause times below are 1.5 frames.
    const double h = 0.02;
    for (const Row& r : rows) {
        MetricsManager m;
        m.createSessionMetrics();
        m.updateMetrics();
        // Shared by reference with the state callbacks. Each call moves it by speed * h, because
        // run calls the callback once per frame.
        float insertion = 100;
        // Insert steadily (never stationary), withdraw at 60 per second, then insert again.
        auto advance = [&](double seconds, float speed) {
            run(m, seconds, h, [&](double) {
                insertion += speed * static_cast<float>(h);
                return at(insertion);
            });
        };
        advance(2.0, 20);
        const double withdrawStart = m.inputs().now;
        double pausedAt = -1;
        double resumedAt = -1;
        // Records the first frame at which retracting() turns on, and the first later frame at
        // which it turns off.
        auto watch = [&](double t) {
            if (m.retracting() && pausedAt < 0)
                pausedAt = t;
            if (!m.retracting() && pausedAt >= 0 && resumedAt < 0)
                resumedAt = t;
        };
        run(m, r.withdrawSeconds, h, [&](double) {
            insertion -= 60 * static_cast<float>(h);
            return at(insertion);
        }, watch);
        const double withdrawEnd = m.inputs().now;
        run(m, 2.0, h, [&](double) {
            insertion += 20 * static_cast<float>(h);
            return at(insertion);
        }, watch);
        // A 0.4 s withdrawal must never pause the group; a 0.6 s one must.
        EXPECT_EQ(pausedAt >= 0, r.pauses) << r.withdrawSeconds;
        if (!r.pauses)
            continue;
        // The pause must start about 0.5 s after the withdrawal starts and end about 0.5 s after
        // the insertion resumes.
        EXPECT_NEAR(pausedAt - withdrawStart, 0.5, 1.5 * h);
        EXPECT_NEAR(resumedAt - withdrawEnd, 0.5, 1.5 * h);
        // While paused the speed metric records nothing; the always-running time metric goes on.
        const Metric* speed = m.findMetric("SPEED_FORWARD");
        const Metric* time = m.findMetric("TIME_TOTAL");
        auto samplesBetween = [&](const Metric* metric) {
            int n = 0;
            for (double t : metric->sampleTimes())
                n += (t > pausedAt + 1e-9 && t < resumedAt - 1e-9) ? 1 : 0;
            return n;
        };
        EXPECT_EQ(samplesBetween(speed), 0);
        EXPECT_GT(samplesBetween(time), 0);
    }
}

TEST(Metrics, CurrentSeverityReadsZeroAfterAPause)
{
    Metric_CollisionSeverity severity(false, false, false, false);
    DirectMetric d(severity);
    // Insertion 0 to 1 with the tip moving 20 in 0.5 s, i.e. 40 per second, at 45 degrees. This
    // gives severity 1.0, as in the COL_SEV row of CollisionSeverityTable.
    ScopeFrameState s = at(1, 0, 0, {20, 0, 0});
    s.largestTouchAngle = 45;
    d.window(0.5f, s);
    EXPECT_NEAR(d.value(kValueSeverityCurrent), 1.0f, 1e-5);
    // Resumed after a pause of more than two sample intervals: its first sample reports the idle value.
    d.inputs.now += 3.0;
    s.insertion = 2;
    s.tipPosition = {40, 0, 0};
    d.window(0.5f, s);
    // The recorded current value, read through valueAt, is 0 after the gap.
    EXPECT_EQ(d.value(kValueSeverityCurrent), 0.0f);
    EXPECT_GT(severity.value(kValueSeverityCurrent), 0.0f) << "the live value is still the window's";
}

TEST(Metrics, ManagerFilesMetricsByNameAndGroup)
{
    MetricsManager m;
    m.createSessionMetrics();
    std::vector<std::string> names;
    // Metrics must be listed in the order of registration.
    for (const NamedMetric& n : m.listMetrics())
        names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"TIME_TOTAL", "DIST_INSERT", "DIST_ROTATE", "DIR_CHANGE_INSERT",
                                               "SPEED_FORWARD", "COL_SEV_NOBACK_SA", "COL_SEV_NOBACK_SA_STATIC!!!!",
                                               "GOALS"}));
    EXPECT_EQ(m.valueIdRange("GOALS"), std::make_pair(10141, 10154));
    // COLLISION_COUNT is a factory name but is not registered here, so its range reads as (0, 0).
    EXPECT_EQ(m.valueIdRange("COLLISION_COUNT"), std::make_pair(0, 0));
    // Adding an already registered name returns the existing metric instead of a second one, so
    // the count below stays 8.
    EXPECT_EQ(m.addMetric(false, false, "TIME_TOTAL"), m.findMetric("TIME_TOTAL"));
    LogCapture log;
    // An unknown name returns nullptr and writes one log line naming it.
    EXPECT_EQ(m.addMetric(false, false, "BOGUS"), nullptr);
    EXPECT_TRUE(log.contains("unknown metric name \"BOGUS\""));
    EXPECT_EQ(m.listMetrics().size(), 8u);

    m.updateMetrics();
    // Insertion 10 * t for one second at 0.25 s frames ends at insertion 10, t 1.0.
    run(m, 1.0, 0.25, [](double t) { return at(static_cast<float>(10 * t)); });
    const size_t before = m.findMetric("DIST_INSERT")->sampleCount();
    m.inputs().now += 0.25;
    m.inputs().scope = at(20);
    // finishMetrics processes the frame left pending at t 1.25, so one more sample is recorded.
    // The jump from 10 to 20 is included, giving a total of 20.
    m.finishMetrics();
    EXPECT_EQ(m.findMetric("DIST_INSERT")->sampleCount(), before + 1);
    EXPECT_FLOAT_EQ(m.findMetric("DIST_INSERT")->valueAt(kValueDistanceTotal), 20.0f);
}

TEST(Metrics, NonFiniteScopeFramesAreSkippedWithOneLogLine)
{
    MetricsManager m;
    m.createSessionMetrics();
    m.updateMetrics();
    LogCapture log;
    // Frames are 0.1 s apart. The bounds lie halfway between frames, so the NaN tip hits the
    // frames near 1.0, 1.1 and 1.2, and the infinite insertion hits the frame near 1.5, whatever
    // the rounding in `now`.
    run(m, 2.0, 0.1, [](double t) {
        ScopeFrameState s = at(static_cast<float>(10 * t));
        if (t > 0.95 && t < 1.25)
            s.tipPosition.x = std::nanf("");
        if (t > 1.45 && t < 1.55)
            s.insertion = INFINITY;
        return s;
    });
    m.finishMetrics();
    // The skipped frames lose no insertion: the total is the full 10 * 2. The time total still
    // covers the 2 s.
    EXPECT_FLOAT_EQ(m.findMetric("DIST_INSERT")->valueAt(kValueDistanceTotal), 20.0f);
    EXPECT_FLOAT_EQ(m.findMetric("TIME_TOTAL")->valueAt(kValueTimeTotal), 2.0f);
    EXPECT_FALSE(std::isnan(m.findMetric("COL_SEV_NOBACK_SA")->valueAt(kValueSeverityMean)));
    int lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("non-finite scope state") != std::string::npos ? 1 : 0;
    // Four bad frames in two separate runs produce a single log line.
    EXPECT_EQ(lines, 1);
}
