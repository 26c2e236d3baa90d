/*
 * Tests the physiology weights: the raised-sine wave each channel follows, the check that switches
 * off a channel with an unusable period, and Physiology's per-frame update, which turns the
 * channels into channel and working weights. The cases cover magnitude, stopped sessions,
 * freezing, the free clock, lidocaine phases and a deep breath that waits for rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordingEvents.h"
#include "platform/LogCapture.h"
#include "sim/physiology/ChannelCheck.h"
#include "sim/physiology/Physiology.h"
#include "sim/physiology/PhysiologyWave.h"

namespace zemora {
namespace {

using test::RecordingEvents;

// One frame at 60 frames per second, passed as each update's step.
constexpr float kFrame = 1.0f / 60.0f;

PhysiologyChannels makeChannels(float heartMagnitude, float heartPeriod, float breathMagnitude, float breathPeriod,
                                float swallowMagnitude, float swallowPeriod)
{
    // Index 0 is the heartbeat, 1 breathing and 2 swallowing, as the name in the log and
    // channel("Breathing") show; other channels keep their defaults.
    PhysiologyChannels channels = defaultChannels();
    channels[0].magnitude = heartMagnitude;
    channels[0].cycleSeconds = heartPeriod;
    channels[1].magnitude = breathMagnitude;
    channels[1].cycleSeconds = breathPeriod;
    channels[2].magnitude = swallowMagnitude;
    channels[2].cycleSeconds = swallowPeriod;
    return channels;
}

void runFrame(Physiology& physiology, RecordingEvents& events, std::int64_t sessionMilliseconds, bool running = true)
{
    // Session time goes in as microseconds, 1400 ms as 1400000, with a step of kFrame and the
    // third flag off.
    physiology.updatePhysiology({sessionMilliseconds * 1000, kFrame, false, running}, events);
}

TEST(PhysiologyWave, FollowsTheRaisedSineSharpenedScaledAndCapped)
{
    struct Case {
        bool invert;
        float t, period, sharpness, phase, scale, cap, expected;
    };
    // The cases fit 0.5 - 0.5 sin(2π(t/period + phase)), raised to sharpness, times scale, capped:
    // at t = 0 the base 0.5 squared is 0.25, times 4 is 1.0, capped to 0.6, and inverted 0.6 - 0.6
    // = 0.
    const Case cases[] = {
        {false, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f},     // start of the period: half way up
        {false, 0.25f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},    // trough
        {false, 0.75f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},    // crest
        {false, 1.75f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},    // wraps with the period
        {false, 0.5f, 2.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},     // a longer period stretches it
        {false, 0.0f, 1.0f, 2.0f, 0.0f, 1.0f, 1.0f, 0.25f},    // sharpness raises it to a power
        {false, 0.0f, 1.0f, 1.0f, 0.25f, 1.0f, 1.0f, 0.0f},    // the phase shifts it by periods
        {false, 0.0f, 1.0f, 2.0f, 0.0f, 4.0f, 0.6f, 0.6f},     // scaled and capped
        {true, 0.0f, 1.0f, 2.0f, 0.0f, 4.0f, 0.6f, 0.0f},      // inverted: cap minus value
        {true, 0.25f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(physiologyWave(c.invert, c.t, c.period, c.sharpness, c.phase, c.scale, c.cap), c.expected, 1e-5f)
            << "t=" << c.t << " period=" << c.period << " sharpness=" << c.sharpness << " phase=" << c.phase;
}

TEST(ChannelCheck, AnUnusablePeriodIsLoggedAndTurnsTheChannelOff)
{
    // Zero, negative, NaN and infinite heartbeat periods must each log the channel's name, set
    // magnitude 0 and period 1, and leave breathing as given.
    const float bad[] = {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float period : bad) {
        LogCapture log;
        const PhysiologyChannels checked = checkChannels(makeChannels(0.7f, period, 1.0f, 4.0f, 1.0f, 10.0f));
        EXPECT_TRUE(log.contains("\"Heartbeat\"")) << period;
        EXPECT_EQ(checked[0].magnitude, 0.0f) << period;
        EXPECT_EQ(checked[0].cycleSeconds, 1.0f) << period;
        EXPECT_EQ(checked[1].magnitude, 1.0f);
        EXPECT_EQ(checked[1].cycleSeconds, 4.0f);
    }
    LogCapture log;
    const PhysiologyChannels good = checkChannels(makeChannels(0.7f, 0.8f, 1.0f, 4.0f, 1.0f, 10.0f));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(good[0].cycleSeconds, 0.8f);
    EXPECT_EQ(good[0].magnitude, 0.7f);
}

TEST(Physiology, AChannelWithABrokenPeriodStaysStillAndFinite)
{
    LogCapture log;
    Physiology physiology(makeChannels(1.0f, 0.8f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 10.0f));
    RecordingEvents events;
    // About 300 frames 17 ms apart: the NaN breathing period must never reach the weights, which
    // stay finite with breathing at 0.
    for (int ms = 0; ms < 5000; ms += 17) {
        runFrame(physiology, events, ms);
        const WeightVector w = physiology.weights().working();
        EXPECT_EQ(w[1], 0.0f);
        for (float v : w)
            ASSERT_TRUE(std::isfinite(v));
    }
    // The constructor's check replaced the NaN period with 1; an unknown name gives nullptr.
    EXPECT_EQ(physiology.channel("Breathing")->cycleSeconds, 1.0f);
    EXPECT_EQ(physiology.channel("Nothing"), nullptr);
}

TEST(Physiology, MagnitudeScalesTheChannelWeightOnceAndTheWorkingWeightTwice)
{
    // At three quarters of the 0.8 s heartbeat the strong beat is at its crest: h = 1.
    Physiology physiology(makeChannels(0.5f, 0.8f, 0.0f, 4.0f, 0.0f, 10.0f));
    RecordingEvents events;
    // 1.4 s / 0.8 s = 1.75 periods; magnitude 0.5 gives a channel weight of 0.5 × 1 and a working
    // weight of 0.5 × 0.5 = 0.25.
    runFrame(physiology, events, 1400);
    EXPECT_NEAR(physiology.weights().channel()[0], 0.5f, 1e-4f);
    EXPECT_NEAR(physiology.weights().working()[0], 0.25f, 1e-4f);
    EXPECT_EQ(physiology.weights().working()[3], 0.0f);

    const WeightVector before = physiology.weights().channel();
    runFrame(physiology, events, 1800);
    // previous() holds the channel weights of the frame before.
    EXPECT_EQ(physiology.weights().previous(), before);
}

TEST(Physiology, WeightsHoldOutsideARunningSessionAndFreezeToZero)
{
    Physiology physiology(makeChannels(1.0f, 0.8f, 1.0f, 4.0f, 1.0f, 10.0f));
    RecordingEvents events;
    runFrame(physiology, events, 3000);
    const WeightVector working = physiology.weights().working();
    EXPECT_GT(working[1], 0.5f);
    // Frames with the session not running leave the working weights as they were at the breathing
    // crest of 3 s.
    for (int ms = 3100; ms < 4000; ms += 100)
        runFrame(physiology, events, ms, false);
    EXPECT_EQ(physiology.weights().working(), working);

    // Frozen, the same frame yields all-zero weights and open vocal cords.
    physiology.setFrozen(true);
    runFrame(physiology, events, 3000);
    EXPECT_EQ(physiology.weights().channel(), WeightVector{});
    EXPECT_EQ(physiology.weights().working(), WeightVector{});
    EXPECT_FALSE(physiology.vocalCordsClosed());
}

TEST(Physiology, TheFreeClockDrivesTheWavesWhileTheSessionClockReadsZero)
{
    Physiology live(makeChannels(1.0f, 0.8f, 0.0f, 4.0f, 0.0f, 10.0f));
    Physiology playback(makeChannels(1.0f, 0.8f, 0.0f, 4.0f, 0.0f, 10.0f));
    RecordingEvents events;
    for (int i = 0; i < 2; ++i) {
        // With session time 0, the flag-off update advances by its 0.3 s steps to t = 0.6 s, the
        // heartbeat crest at three quarters of 0.8 s; the flag-on one stays at t = 0.
        live.updatePhysiology({0, 0.3f, false, true}, events);
        playback.updatePhysiology({0, 0.3f, true, true}, events);
    }
    EXPECT_NEAR(live.weights().channel()[0], 1.0f, 1e-4f);  // t = 0.6 s: the crest of the beat
    EXPECT_LT(playback.weights().channel()[0], 0.1f);       // t = 0: between beats
}

TEST(Physiology, LidocaineNumbsSwallowingAndLeavesShallowBreathing)
{
    // Breathing crests at 3, 7, 11 s (three quarters of its 4 s period).
    Physiology physiology(makeChannels(0.0f, 1.0f, 1.0f, 4.0f, 1.0f, 10.0f));
    RecordingEvents events;
    // Sprayed in the area at 1 s; the second spray does not move the phases, so the times below
    // count from 1 s.
    physiology.sprayLidocaine(1000000, true);
    physiology.sprayLidocaine(1500000, true);  // a later spray does not restart numbing

    // Numbing: swallowing runs at full weight, breathing is held at 0 and the vocal cords are
    // closed.
    runFrame(physiology, events, 3000);  // 2 s after the spray: numbing
    EXPECT_EQ(physiology.lidocainePhase(), LidocainePhase::Numbing);
    EXPECT_EQ(physiology.weights().working()[2], 1.0f);
    EXPECT_EQ(physiology.weights().working()[1], 0.0f);
    EXPECT_TRUE(physiology.vocalCordsClosed());

    // Fading half way: the swallowing channel weight is 0.5, and working breathing is half its
    // channel weight.
    runFrame(physiology, events, 5000);  // 4 s: fading half way
    EXPECT_EQ(physiology.lidocainePhase(), LidocainePhase::Fading);
    EXPECT_NEAR(physiology.weights().channel()[2], 0.5f, 1e-6f);
    const float breath = physiology.weights().channel()[1];
    EXPECT_NEAR(physiology.weights().working()[1], breath * 0.5f, 1e-6f);

    // Numb at a breathing crest: swallowing is 0 and breathing works at 0.3 of its channel weight
    // of 1.
    runFrame(physiology, events, 7000);  // 6 s: numb, at the breathing crest
    EXPECT_EQ(physiology.lidocainePhase(), LidocainePhase::Numb);
    EXPECT_EQ(physiology.weights().working()[2], 0.0f);
    EXPECT_NEAR(physiology.weights().channel()[1], 1.0f, 1e-5f);
    EXPECT_NEAR(physiology.weights().working()[1], 0.3f, 1e-5f);
    EXPECT_FALSE(physiology.vocalCordsClosed());

    // resetSession ends the lidocaine phase, so the crest at 11 s gives full breathing again.
    physiology.resetSession();
    runFrame(physiology, events, 11000);  // a breathing crest between swallows
    EXPECT_EQ(physiology.lidocainePhase(), LidocainePhase::None);
    EXPECT_NEAR(physiology.weights().working()[1], 1.0f, 1e-2f);
}

TEST(Physiology, ASprayOutsideTheAreaLeavesSwallowingAlone)
{
    const PhysiologyChannels channels = makeChannels(1.0f, 0.8f, 1.0f, 4.0f, 1.0f, 3.0f);
    Physiology sprayed(channels), untouched(channels);
    RecordingEvents events;
    // Outside the area the spray time is still recorded, yet across 12 s, with a swallow every 3
    // s, the weights match an unsprayed patient frame by frame.
    sprayed.sprayLidocaine(500000, false);
    EXPECT_EQ(sprayed.lidocaineLastTime(), 500000);
    EXPECT_FALSE(sprayed.lidocaineInArea());
    for (int ms = 0; ms < 12000; ms += 16) {
        runFrame(sprayed, events, ms);
        runFrame(untouched, events, ms);
        ASSERT_EQ(sprayed.weights().working(), untouched.weights().working()) << ms;
    }
    EXPECT_EQ(sprayed.lidocainePhase(), LidocainePhase::None);
}

// A deep breath requested in a swallow starts at the next rest, runs 6 s, then holds still until the regular
// cycle rests, and only then releases the button.
TEST(Physiology, ADeepBreathWaitsForRestRunsSixSecondsAndEndsAtRest)
{
    // The regular patient gets the same frames but no request, as the reference cycle.
    const PhysiologyChannels channels = makeChannels(0.0f, 1.0f, 1.0f, 4.0f, 1.0f, 10.0f);
    Physiology patient(channels), regular(channels);
    RecordingEvents events, ignored;

    int ms = 0;
    for (; ms <= 7500; ms += 16) {
        runFrame(patient, events, ms);
        runFrame(regular, ignored, ms);
    }
    ASSERT_GT(regular.weights().channel()[2], 0.5f) << "the request must fall in a swallow";
    patient.requestDeepBreath();

    std::int32_t start = -1;
    // The start is posted on a frame where the regular cycle rests, its breathing and swallowing
    // both below 0.01; the 20 s cap ends the search if it never comes.
    for (; start < 0 && ms < 20000; ms += 16) {
        runFrame(patient, events, ms);
        runFrame(regular, ignored, ms);
        if (!events.deepBreathStarts.empty()) {
            start = events.deepBreathStarts.front();
            EXPECT_EQ(start, ms);
            EXPECT_LT(regular.weights().channel()[1], 0.01f);
            EXPECT_LT(regular.weights().channel()[2], 0.01f);
        }
    }
    ASSERT_GT(start, 7500);
    // The test stands in for the frame that handles the posted start; handling it clears the
    // request.
    patient.startDeepBreath(start);  // the queued start event, processed on the next frame
    EXPECT_FALSE(patient.deepBreathRequested());

    float peak = 0.0f;
    for (; ms <= start + 6000; ms += 16) {
        runFrame(patient, events, ms);
        runFrame(regular, ignored, ms);
        peak = std::max(peak, patient.weights().working()[1]);
        EXPECT_EQ(patient.weights().working()[2], 0.0f);
        if (std::abs(ms - (start + 3000)) < 8) {
            EXPECT_NEAR(patient.weights().working()[1], 1.0f, 1e-3f);
        }
    }
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
    EXPECT_EQ(events.deepBreathStarts.size(), 1u);
    // The deep breath is still running after its 6 s, and only one start was posted.
    EXPECT_EQ(events.deepBreathEnds, 0);

    // After the 6 s, breathing and swallowing hold at 0 until the deep breath ends; the 30 s cap
    // stops the loop if it never does.
    for (; patient.deepBreathRunning() && ms < start + 30000; ms += 16) {
        runFrame(patient, events, ms);
        runFrame(regular, ignored, ms);
        if (patient.deepBreathRunning()) {
            EXPECT_EQ(patient.weights().working()[1], 0.0f);
            EXPECT_EQ(patient.weights().working()[2], 0.0f);
        }
    }
    EXPECT_FALSE(patient.deepBreathRunning());
    EXPECT_EQ(events.deepBreathEnds, 1);
    EXPECT_LT(regular.weights().channel()[1], 0.01f);
    // Ending at the regular cycle's rest leaves both patients in step, with equal working weights.
    EXPECT_EQ(patient.weights().working(), regular.weights().working());
}

} // namespace
} // namespace zemora
