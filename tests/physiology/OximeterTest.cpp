#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Log.h"
#include "resources/NullAudioOutput.h"
#include "sim/physiology/Oximeter.h"

namespace zemora {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real sound device over the clocked null output, its clock set to the session time of each frame.
class OximeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDebugOutputEnabled(false);
        auto output = std::make_unique<NullAudioOutput>([this] { return mNow; });
        mOutput = output.get();
        mSound = std::make_unique<SoundDevice>(std::move(output), false);
        // Missing files leave empty sounds; the output still notes every play.
        mSound->loadSound(Oximeter::kBeepSound, "/no/such/OximeterBeep.wav");
        mSound->loadSound(Oximeter::kAlarmSound, "/no/such/OximeterAlarm.wav");
        mOximeter = std::make_unique<Oximeter>(*mSound);
    }
    void TearDown() override { setDebugOutputEnabled(true); }

    // Frames at 60 per second over [from, to) seconds.
    void run(int fromFrame, int toFrame, float saturation, float period, float volume = 1.0f, bool enabled = true)
    {
        for (int frame = fromFrame; frame < toFrame; ++frame) {
            mNow = frame * kFrame;
            mOximeter->update(mNow, saturation, 85, period, volume, enabled);
        }
    }

    double mNow = 0.0;
    NullAudioOutput* mOutput = nullptr;
    std::unique_ptr<SoundDevice> mSound;
    std::unique_ptr<Oximeter> mOximeter;
};

TEST_F(OximeterTest, BeepsOncePerHeartbeatAtAPitchThatFollowsTheSaturation)
{
    run(1, 239, 96.3f, 0.8f, 0.5f);
    const auto plays = mOutput->plays();
    ASSERT_EQ(plays.size(), 4u);  // after 0.8, 1.6, 2.4 and 3.2 s
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].name, "OximeterBeep");
        EXPECT_FLOAT_EQ(plays[i].volume, 0.5f);
        EXPECT_NEAR(plays[i].pitch, 1.852f, 1e-5f);
        EXPECT_GE(plays[i].time, 0.8 * (i + 1));  // the first frame of each heartbeat
        EXPECT_LE(plays[i].time, 0.8 * (i + 1) + kFrame + 1e-9);
    }
    EXPECT_DOUBLE_EQ(mOximeter->lastBeepTime(), plays.back().time);
}

TEST_F(OximeterTest, ALessonWithoutAHeartbeatBeepsOnceASecond)
{
    run(1, 200, 96.3f, 1.0f);
    const auto plays = mOutput->plays();
    ASSERT_EQ(plays.size(), 3u);
    for (std::size_t i = 0; i < plays.size(); ++i)
        EXPECT_NEAR(plays[i].time, 1.0 * (i + 1), kFrame);
}

TEST_F(OximeterTest, PitchFallsWithSaturationToOneOctaveDown)
{
    const std::pair<float, float> cases[] = {{100.0f, 2.0f}, {96.3f, 1.852f}, {90.0f, 1.6f}, {75.0f, 1.0f}, {40.0f, 1.0f}};
    for (const auto& [saturation, pitch] : cases)
        EXPECT_NEAR(oximeterPitch(saturation), pitch, 1e-5f) << saturation;
}

TEST_F(OximeterTest, AtTheLowAlarmValueTheAlarmSoundsTwiceASecond)
{
    run(1, 180, 85.0f, 0.8f);
    auto plays = mOutput->plays();
    ASSERT_EQ(plays.size(), 5u);
    double previous = 0.0;
    for (const auto& play : plays) {
        EXPECT_EQ(play.name, "OximeterAlarm");
        EXPECT_FLOAT_EQ(play.pitch, 1.0f);
        EXPECT_GT(play.time - previous, 0.5);
        EXPECT_LE(play.time - previous, 0.5 + kFrame + 1e-9);
        previous = play.time;
    }

    // One percent above the alarm value the beeps return.
    run(180, 300, 86.0f, 0.8f);
    plays = mOutput->plays();
    ASSERT_GT(plays.size(), 5u);
    for (std::size_t i = 5; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].name, "OximeterBeep");
        EXPECT_NEAR(plays[i].pitch, 1.44f, 1e-5f);
    }
}

TEST_F(OximeterTest, WithSoundDisabledNothingPlaysAndTheBeepTimeStandsStill)
{
    run(1, 60, 96.3f, 0.8f);
    ASSERT_EQ(mOutput->plays().size(), 1u);
    const double lastBeep = mOximeter->lastBeepTime();
    run(60, 300, 96.3f, 0.8f, 1.0f, false);
    EXPECT_EQ(mOutput->plays().size(), 1u);
    EXPECT_EQ(mOximeter->lastBeepTime(), lastBeep);

    // Re-enabled, the first frame beeps because the last beep lies more than a heartbeat back.
    run(300, 301, 96.3f, 0.8f);
    ASSERT_EQ(mOutput->plays().size(), 2u);
    EXPECT_DOUBLE_EQ(mOutput->plays().back().time, 300 * kFrame);
}

} // namespace
} // namespace zemora
