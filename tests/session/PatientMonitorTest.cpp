#include "app/session/PatientMonitor.h"

#include "content/EventCodes.h"
#include "interaction/ScopeViewControls.h"
#include "sim/physiology/PhysiologyEvents.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

class RecordedEvents : public PhysiologyEvents {
public:
    void postOxygenAlarm() override { ++alarms; }
    void postDeepBreathStart(std::int32_t) override {}
    void postBloodContact(const Vec3d&) override {}
    void postSalivaContact(const Vec3d&) override {}
    void deepBreathEnded() override {}
    int alarms = 0;
};

void applyEvent(ScopeViewControls& controls, int code, EventPayload payload)
{
    QueuedEvent e{code, kSourceUser, std::move(payload)};
    controls.apply(e);
}

struct PatientRun {
    LessonDefinition lesson;
    ScopeViewControls controls;
    RecordedEvents events;
    PatientFrame frame;

    PatientRun()
    {
        lesson.fogMinutesFast = 1.0f;
        lesson.fogMinutesSlow = 4.0f;
        frame.frameTime = 0.1f;
        frame.sessionClockZero = false;
        frame.hasScope = true;
        frame.fogDepth = 100.0f;
        frame.oxygenDepth = 150.0f;
    }

    void frames(PatientMonitor& monitor, int count)
    {
        for (int i = 0; i < count; ++i) {
            frame.sessionMicroseconds += 100000;
            monitor.update(frame, controls, events);
        }
    }
};

TEST(PatientMonitor, FogBuildsUpFrameByFrameOnlyPastTheFogDepth)
{
    PatientRun run;
    PatientMonitor monitor(run.lesson, 1.0f, nullptr);
    run.frame.insertionDepth = 99.0f;
    run.frames(monitor, 100);
    EXPECT_FLOAT_EQ(run.controls.latestFog(), 0.0f);

    // One minute to fog over completely: 30 s of frames give half, although no fog event has been applied.
    run.frame.insertionDepth = 120.0f;
    run.frames(monitor, 300);
    EXPECT_NEAR(run.controls.latestFog(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(run.controls.fog(), 0.0f);

    // Anti-fog clears the lens and slows the build-up to its own rate.
    applyEvent(run.controls, event::kAntiFog, true);
    run.frames(monitor, 300);
    EXPECT_NEAR(run.controls.latestFog(), 0.125f, 1e-3f);

    run.frames(monitor, 10000);
    EXPECT_FLOAT_EQ(run.controls.latestFog(), 1.0f);
}

TEST(PatientMonitor, FogClearsUnderOxygenAndFasterWithSuction)
{
    auto fogAfter = [](bool oxygen, bool suction) {
        PatientRun run;
        run.frame.insertionDepth = 0.0f;
        PatientMonitor monitor(run.lesson, 1.0f, nullptr);
        run.controls.setPendingFog(1.0f);
        applyEvent(run.controls, event::kOxygen, oxygen);
        applyEvent(run.controls, event::kSuction, suction);
        run.frame.frameTime = 1.0f / 60.0f;
        run.frames(monitor, 60);
        return run.controls.latestFog();
    };
    const float none = fogAfter(false, false);
    const float oxygen = fogAfter(true, false);
    const float both = fogAfter(true, true);
    EXPECT_FLOAT_EQ(none, 1.0f);
    EXPECT_LT(oxygen, 1.0f);
    EXPECT_LT(both, oxygen);
    EXPECT_GT(both, 0.0f);
}

TEST(PatientMonitor, SaturationFallsWhileTheScopeObstructsAndRecoversWithOxygen)
{
    PatientRun run;
    run.lesson.oxygen.delay = 1.0f;
    run.lesson.oxygen.rampUpTime = 1.0f;
    run.lesson.oxygen.lowAlarm = 92;
    PatientMonitor monitor(run.lesson, 1.0f, nullptr);
    run.frames(monitor, 50);
    const float resting = monitor.saturation();

    run.frame.insertionDepth = 200.0f;
    run.frames(monitor, 3000);
    const float obstructed = monitor.saturation();
    EXPECT_LT(obstructed, resting - 1.0f);

    applyEvent(run.controls, event::kOxygen, true);
    run.frames(monitor, 3000);
    EXPECT_GT(monitor.saturation(), obstructed);
}

TEST(PatientMonitor, NothingRunsWithAZeroClockOrFrameTime)
{
    PatientRun run;
    PatientMonitor monitor(run.lesson, 1.0f, nullptr);
    run.frame.insertionDepth = 500.0f;
    run.frame.frameTime = 0.0f;
    run.frames(monitor, 100);
    EXPECT_FLOAT_EQ(run.controls.latestFog(), 0.0f);
    run.frame.sessionClockZero = true;
    run.frame.frameTime = 0.1f;
    const float before = monitor.saturation();
    run.frames(monitor, 1000);
    EXPECT_FLOAT_EQ(monitor.saturation(), before);
}

} // namespace
} // namespace zemora
