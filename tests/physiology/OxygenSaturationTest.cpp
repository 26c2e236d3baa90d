#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RecordingEvents.h"
#include "platform/LogCapture.h"
#include "sim/physiology/OxygenSaturationModel.h"

namespace zemora {
namespace {

constexpr std::int64_t kStep = OxygenSaturationModel::kStepPeriod;

struct Sample {
    float current;
    float displayed;
};

// Runs the model one step at a time over [fromStep, toStep) with fixed flags, returning each step's values.
std::vector<Sample> runSteps(OxygenSaturationModel& model, int fromStep, int toStep, bool restricted, bool supplied)
{
    std::vector<Sample> samples;
    for (int k = fromStep; k < toStep; ++k) {
        model.update((k + 1) * kStep, restricted, supplied);
        samples.push_back({model.current(), model.displayed()});
    }
    return samples;
}

TEST(OxygenSaturation, WithoutTheScopeTheSaturationStaysAtItsBest)
{
    OxygenSaturationModel model{OxygenSettings{}};
    for (std::int64_t now = 0; now < 600000000; now += 16667) {
        model.update(now, false, false);
        ASSERT_EQ(model.displayed(), 96.3f) << now;
    }
    EXPECT_EQ(model.current(), 96.3f);
    EXPECT_EQ(model.historySize(), 100);
}

TEST(OxygenSaturation, SteadyStatesOfObstructionSupplyAndRecovery)
{
    OxygenSaturationModel model{OxygenSettings{}};
    // Obstructed without oxygen the store drains for good: after 20 minutes the reading is at its floor of 0.
    const auto obstructed = runSteps(model, 0, 12000, true, false);
    EXPECT_LT(obstructed[600].displayed, 96.3f);
    EXPECT_EQ(obstructed.back().displayed, 0.0f);
    EXPECT_LT(obstructed.back().current, 0.0f);

    // Oxygen supplied through the obstruction refills the store to the best saturation and holds it there; the
    // reading settles within the last float steps of its ramp.
    const auto supplied = runSteps(model, 12000, 24000, true, true);
    EXPECT_NEAR(supplied.back().displayed, 96.3f, 1e-3f);
    EXPECT_EQ(model.store(), 96.3f);

    // Obstructed again, then the scope leaves: breathing alone restores the best saturation.
    runSteps(model, 24000, 25500, true, false);
    EXPECT_LT(model.displayed(), 90.0f);
    const auto recovered = runSteps(model, 25500, 37500, false, false);
    EXPECT_NEAR(recovered.back().displayed, 96.3f, 1e-3f);
    EXPECT_LE(recovered.back().displayed, 96.3f);
}

TEST(OxygenSaturation, TheReadingShowsTheSaturationOfNinePointEightSecondsEarlier)
{
    OxygenSaturationModel model{OxygenSettings{}};
    const auto samples = runSteps(model, 0, 3000, true, false);
    constexpr int kLag = 98;
    for (int k = 0; k < static_cast<int>(samples.size()); ++k) {
        const float expected = k >= kLag ? std::max(samples[k - kLag].current, 0.0f) : 96.3f;
        ASSERT_EQ(samples[k].displayed, expected) << "step " << k;
    }
    EXPECT_LT(samples.back().displayed, 90.0f);
}

TEST(OxygenSaturation, ADelayShorterThanTwoStepsShowsTheCurrentSaturation)
{
    struct Case {
        float delay;
        int slots;
        int lag;
    };
    const Case cases[] = {{-1.0f, 2, 0}, {0.0f, 2, 0}, {0.05f, 2, 0}, {0.15f, 2, 0}, {0.25f, 2, 0}, {0.3f, 3, 1}};
    for (const Case& c : cases) {
        OxygenSettings settings;
        settings.delay = c.delay;
        OxygenSaturationModel model(settings);
        EXPECT_EQ(model.historySize(), c.slots) << c.delay;
        const auto samples = runSteps(model, 0, 300, true, false);
        for (int k = c.lag; k < static_cast<int>(samples.size()); ++k)
            ASSERT_EQ(samples[k].displayed, std::max(samples[k - c.lag].current, 0.0f)) << c.delay << " step " << k;
    }
}

TEST(OxygenSaturation, UnusableSettingsAreLoggedAndReplaced)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OxygenSettings quick;
    quick.rampUpTime = 0.1f;
    OxygenSaturationModel reference(quick);
    const auto expected = runSteps(reference, 0, 200, true, false);
    for (float rampUp : {0.0f, -3.0f, nan}) {
        LogCapture log;
        OxygenSettings settings;
        settings.rampUpTime = rampUp;
        OxygenSaturationModel model(settings);
        EXPECT_TRUE(log.contains("ramp_up_time")) << rampUp;
        const auto samples = runSteps(model, 0, 200, true, false);
        for (std::size_t k = 0; k < samples.size(); ++k)
            ASSERT_EQ(samples[k].displayed, expected[k].displayed) << rampUp << " step " << k;
    }
    for (float delay : {nan, 1e9f}) {
        LogCapture log;
        OxygenSettings settings;
        settings.delay = delay;
        OxygenSaturationModel model(settings);
        EXPECT_TRUE(log.contains("delay")) << delay;
        EXPECT_EQ(model.historySize(), 100) << delay;
    }
}

TEST(OxygenSaturation, ALongFrameRunsEveryStepDue)
{
    OxygenSaturationModel model{OxygenSettings{}};
    model.update(999999, true, false);
    EXPECT_EQ(model.stepsTaken(), 9);
    model.update(1000000, true, false);
    EXPECT_EQ(model.stepsTaken(), 10);
    model.update(2000000, true, false);  // one frame of a second: ten steps
    EXPECT_EQ(model.stepsTaken(), 20);

    OxygenSaturationModel stepped{OxygenSettings{}};
    runSteps(stepped, 0, 20, true, false);
    EXPECT_EQ(stepped.current(), model.current());
}

TEST(OxygenSaturation, TheAlarmHoldsAtAndBelowTheLowAlarmValue)
{
    struct Case {
        float saturation;
        bool low;
    };
    const Case cases[] = {{96.3f, false}, {86.0f, false}, {85.99f, true}, {85.0f, true}, {84.2f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSaturationLow(85, c.saturation), c.low) << c.saturation;
        test::RecordingEvents events;
        for (int frame = 0; frame < 3; ++frame)
            checkOxygenAlarm(85, c.saturation, events);
        EXPECT_EQ(events.oxygenAlarms, c.low ? 3 : 0) << c.saturation;  // posted on every frame
    }
}

// The scripted session: the scope obstructs from 10 s to 130 s, oxygen flows from 90 s to 130 s.
std::vector<float> scriptedSeries(double framesPerSecond)
{
    OxygenSaturationModel model{OxygenSettings{}};
    std::vector<float> series;
    for (std::int64_t frame = 0;; ++frame) {
        const std::int64_t now = std::llround(frame * 1e6 / framesPerSecond);
        if (now > 200000000)
            break;
        const bool inside = now >= 10000000 && now < 130000000;
        const bool oxygen = now >= 90000000 && now < 130000000;
        const std::int64_t before = model.stepsTaken();
        model.update(now, inside, oxygen && inside);
        if (model.stepsTaken() != before) {
            EXPECT_EQ(model.stepsTaken(), before + 1);
            series.push_back(model.displayed());
        }
    }
    return series;
}

TEST(OxygenSaturation, TheSeriesDoesNotDependOnTheFrameRate)
{
    const std::vector<float> at20 = scriptedSeries(20.0);
    const std::vector<float> at60 = scriptedSeries(60.0);
    const std::vector<float> at144 = scriptedSeries(144.0);
    ASSERT_EQ(at20.size(), 2000u);
    EXPECT_EQ(at20, at60);
    EXPECT_EQ(at20, at144);
    EXPECT_LT(*std::min_element(at20.begin(), at20.end()), 95.0f);
}

} // namespace
} // namespace zemora
