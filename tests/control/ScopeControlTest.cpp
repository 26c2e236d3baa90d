// The integrator and the scope events: key rates and the frame-time clamp, the depth limits and the inserted
// events, mouse and handset motion, the handset angle sync, lever, pressure, inserted state and the mended
// cases (zero scaling, a scope without bend, a zero frame time, focus loss).
#include "content/EventCodes.h"
#include "interaction/control/ScopeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zemora {
namespace {

class ScopeControlTest : public ::testing::Test {
protected:
    ScopeControlTest()
        : control([this](EventPtr e) { posted.push_back(std::move(e)); })
    {
        control.setScaling(config);
        control.setScope(&limits);
    }

    // Applies the posted events the way the frame does: inserted states and motions, in order.
    void applyPosted()
    {
        std::vector<EventPtr> events;
        events.swap(posted);
        for (EventPtr& e : events) {
            if (e->code == event::kInserted)
                control.applyInserted(std::get<bool>(e->payload), e->source == kSourceHandset, false);
            else if (e->code == event::kScopeMotion)
                control.applyScopeMotion(std::get<ScopeMotionPayload>(e->payload), e->source);
        }
    }

    void insert()
    {
        control.applyInserted(true, false, false);
        posted.clear();
    }

    std::optional<ScopeInput> frame(float seconds = 0.02f) { return control.integrate(seconds, {}); }

    static ScopeMotionPayload motion(float insertion, float rotation, int angle = -1)
    {
        return ScopeMotionPayload{insertion, rotation, static_cast<std::int16_t>(angle)};
    }

    GlobalConfig config;
    ScopeLimits limits;
    std::vector<EventPtr> posted;
    ScopeControl control;
};

TEST_F(ScopeControlTest, KeyRatesIntegrateWithTheClampedFrameTime)
{
    const struct {
        int axis;
        float direction, scaling, seconds;
        int frames;
        float depth, twist, bend;
    } cases[] = {
        // W held 2 s at 0.5 s frames: 15 x 0.1 per frame, the frame time is clamped to 0.1 s.
        {0, 1, 1.0f, 0.5f, 4, 6.0f, 0, 0},
        {0, 1, 2.0f, 0.05f, 10, 15.0f, 0, 0},
        {1, 1, 1.0f, 0.05f, 10, 0, 10.0f, 0},    // D: 20 degrees per second
        {1, -1, 0.5f, 0.1f, 5, 0, -5.0f, 0},     // A with keyboard rotate 0.5
        {2, 1, 1.0f, 0.1f, 10, 0, 0, 20.0f},     // Minus: 20 per second, linear bend
        {2, -1, 1.0f, 0.1f, 100, 0, 0, -90.0f},  // Equals held: stops at the down bend
    };
    for (const auto& c : cases) {
        ScopeControl control([](EventPtr) {});
        GlobalConfig cfg;
        cfg.keyboardScope = {c.scaling, c.scaling, c.scaling};
        control.setScaling(cfg);
        control.setScope(&limits);
        control.applyInserted(true, false, false);
        control.resetScopeMotion(c.axis == 1 ? 10.0f : 0.0f); // twist needs depth above 0 to stay
        control.setKeyMotion(c.axis, c.direction);
        for (int i = 0; i < c.frames; ++i)
            ASSERT_TRUE(control.integrate(c.seconds, {}).has_value());
        EXPECT_NEAR(control.insertDepth() - (c.axis == 1 ? 10.0f : 0.0f), c.depth, 1e-3f) << "axis " << c.axis;
        EXPECT_NEAR(control.totalTwist(), c.twist, 1e-3f) << "axis " << c.axis;
        EXPECT_NEAR(control.bendAngle(), c.bend, 1e-3f) << "axis " << c.axis;
    }
}

TEST_F(ScopeControlTest, FramesThatHandNothingOn)
{
    control.setKeyMotion(0, 1);
    for (float seconds : {0.0f, -0.01f, 5.5f, std::nanf("")})
        EXPECT_FALSE(frame(seconds).has_value()) << seconds;
    EXPECT_EQ(control.insertDepth(), 0.0f);
    // A long frame adds no motion; the next normal frame does.
    ASSERT_TRUE(frame(5.0f).has_value());
    EXPECT_NEAR(control.insertDepth(), 1.5f, 1e-4f);

    control.setScope(nullptr);
    EXPECT_FALSE(frame().has_value());
}

TEST_F(ScopeControlTest, DepthStaysBetweenZeroAndTheLengthAndPostsInsertedStates)
{
    // Withdrawn, backwards: the depth never goes below 0 and nothing is posted.
    control.setKeyMotion(0, -1);
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    EXPECT_EQ(control.insertDepth(), 0.0f);
    EXPECT_TRUE(posted.empty());

    // Forwards: the first frame above 0 posts "inserted" (source 2).
    control.setKeyMotion(0, 1);
    const std::optional<ScopeInput> in = frame(0.1f);
    ASSERT_TRUE(in.has_value());
    EXPECT_NEAR(in->depth, 1.5f, 1e-5f);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->code, event::kInserted);
    EXPECT_EQ(posted[0]->source, kSourceUser);
    EXPECT_TRUE(std::get<bool>(posted[0]->payload));
    applyPosted();
    EXPECT_TRUE(control.scopeInserted());
    EXPECT_EQ(control.insertRate(), 15.0f) << "the held key still drives after the scope went in";

    // Capped at the scope's length.
    for (int i = 0; i < 400; ++i)
        frame(0.1f);
    EXPECT_EQ(control.insertDepth(), limits.length);

    // Back out: at 0 "withdrawn" is posted; applying it resets the motion with depth 0 and twist 0.
    control.setKeyMotion(1, 1);
    frame(0.1f);
    control.setKeyMotion(1, 0);
    EXPECT_GT(control.totalTwist(), 0.0f);
    control.resetScopeMotion(1.0f);
    control.setKeyMotion(0, -1);
    const std::optional<ScopeInput> out = frame(0.1f);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->depth, 0.0f); // handed on as 0 even for the frame before the withdrawal is applied
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(std::get<bool>(posted[0]->payload));
    applyPosted();
    EXPECT_FALSE(control.scopeInserted());
    EXPECT_EQ(control.insertDepth(), 0.0f);
    EXPECT_EQ(control.totalTwist(), 0.0f);
}

TEST_F(ScopeControlTest, FirstForwardMouseMotionInsertsThenMoves)
{
    // Mouse up (negative vertical delta) pushes the scope in: -move x 15 x delta.
    control.applyScopeMotion(motion(-2, 0), kSourceUser);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->code, event::kInserted);
    EXPECT_EQ(posted[1]->code, event::kScopeMotion);
    EXPECT_EQ(posted[1]->source, kSourceUser);
    EXPECT_EQ(frame()->depth, 0.0f); // nothing pending yet
    applyPosted();
    EXPECT_TRUE(control.scopeInserted());
    const std::optional<ScopeInput> in = frame();
    ASSERT_TRUE(in.has_value());
    EXPECT_NEAR(in->depth, 30.0f, 1e-4f);
    EXPECT_TRUE(in->inserted);

    // Many mouse events in a frame add up once.
    for (int i = 0; i < 10; ++i)
        control.applyScopeMotion(motion(-0.1f, 1.0f), kSourceUser);
    const std::optional<ScopeInput> next = frame();
    ASSERT_TRUE(next.has_value());
    EXPECT_NEAR(next->depth, 45.0f, 1e-3f);
    EXPECT_NEAR(next->twist, 200.0f, 1e-3f);
}

TEST_F(ScopeControlTest, MouseScalingOfZeroMovesNothing)
{
    config.mouseScope = {0, 0, 0};
    control.setScaling(config);
    insert();
    control.applyScopeMotion(motion(-5, 5), kSourceUser);
    control.applyLever(3, kSourceUser);
    const std::optional<ScopeInput> in = frame();
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->depth, 0.0f);
    EXPECT_EQ(in->twist, 0.0f);
    EXPECT_EQ(in->bend, 0.0f);
}

TEST_F(ScopeControlTest, HandsetAngleSync)
{
    const struct {
        int angle;
        bool inverted;
        float twist; // after the first synchronising motion
    } cases[] = {
        {340, false, 0},   // target 20, snapped to 0 before the sync
        {10, false, 0},    // target 350, snapped to 0
        {170, false, 180}, // target 190, snapped to 180
        {90, false, -90},  // target 270: within 180 of 0 it is -90
        {270, false, 90},
        {90, true, 90},    // read turned by 180 degrees
    };
    for (const auto& c : cases) {
        ScopeControl control([](EventPtr) {});
        control.setScope(&limits);
        control.applyInserted(true, true, false);
        control.setScopeInverted(c.inverted);
        control.applyScopeMotion(motion(0, 0, -1), kSourceHandset); // no angle yet: ignored
        EXPECT_FALSE(control.angleSynced());
        control.applyScopeMotion(motion(0, 0, c.angle), kSourceHandset);
        EXPECT_TRUE(control.angleSynced());
        EXPECT_EQ(control.angleError(), 0.0f);
        const std::optional<ScopeInput> in = control.integrate(0.02f, {});
        ASSERT_TRUE(in.has_value());
        EXPECT_NEAR(in->twist, c.twist, 1e-3f) << c.angle;
        EXPECT_NEAR(in->depth, 10.0f, 1e-5f) << "the sync pushes the scope 10 in";
    }
}

TEST_F(ScopeControlTest, AngleErrorAfterSyncIsWorkedOffWhileMoving)
{
    control.applyInserted(true, true, false);
    control.applyScopeMotion(motion(0, 0, 0), kSourceHandset); // synchronised at 0
    frame();
    // 340 after the sync is used as it is: target 20, 20 degrees off.
    control.applyScopeMotion(motion(0, 0, 340), kSourceHandset);
    EXPECT_NEAR(control.angleError(), -20.0f, 1e-4f);
    frame();
    EXPECT_NEAR(control.totalTwist(), 0.0f, 1e-4f) << "no motion, no correction";

    // A rotation step of -10 turns by +10 and works off |10 x 0.5| = 5 of the error.
    control.applyScopeMotion(motion(0, -10, 340), kSourceHandset);
    frame();
    EXPECT_NEAR(control.totalTwist(), 15.0f, 1e-3f);
    // Now 5 off; an insertion of 30 could work off 10, so the rest goes.
    control.applyScopeMotion(motion(30, 0, 340), kSourceHandset);
    frame();
    EXPECT_NEAR(control.totalTwist(), 20.0f, 1e-3f) << "error fully worked off";
    EXPECT_NEAR(control.angleError(), 0.0f, 1e-4f);
}

TEST_F(ScopeControlTest, MotionWithoutAngleKeepsTheInvertedReading)
{
    control.setScopeInverted(true);
    control.applyInserted(true, true, false);
    control.applyScopeMotion(motion(0, 0, 90), kSourceHandset); // read as 270: target 90
    frame();
    EXPECT_NEAR(control.totalTwist(), 90.0f, 1e-3f);
    // Without an angle the last reading stands: still on target, no error.
    control.applyScopeMotion(motion(3, 0, -1), kSourceHandset);
    EXPECT_NEAR(control.angleError(), 0.0f, 1e-4f);
    frame();
    EXPECT_NEAR(control.totalTwist(), 90.0f, 1e-3f);
}

TEST_F(ScopeControlTest, LeverSetsTheBendAbsolutelyAndTheWheelAddsToIt)
{
    limits.upBend = 90;
    limits.downBend = 60;
    control.setScope(&limits);
    insert();
    const struct {
        float value;
        int source;
        float bend;
    } steps[] = {
        {-0.5f, kSourceHandset, 45},  // d = 0.5 of the up bend
        {0.5f, kSourceHandset, -30},  // d = -0.5 of the down bend, whatever the bend was
        {-2.0f, kSourceHandset, 90},  // clamped to the full up bend
        {0.0f, kSourceHandset, 0},
        {-1.0f, kSourceUser, 20},     // the wheel adds -20 x value
        {-1.0f, kSourceUser, 40},
        {3.0f, kSourceUser, -20},
    };
    for (const auto& s : steps) {
        control.applyLever(s.value, s.source);
        frame();
        EXPECT_NEAR(control.bendAngle(), s.bend, 1e-3f) << s.value << " from " << s.source;
    }
}

TEST_F(ScopeControlTest, ScopeWithoutBendKeepsTheTipStraight)
{
    limits.upBend = 0;
    limits.downBend = 0;
    control.setScope(&limits);
    insert();
    control.applyLever(-1, kSourceHandset);
    control.setKeyMotion(2, 1);
    const std::optional<ScopeInput> in = frame();
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->bend, 0.0f);
    EXPECT_FALSE(std::isnan(control.bendAccumulator()));
}

TEST_F(ScopeControlTest, PausedInputsSelectWithTheLeverAndKeepTheInsertedState)
{
    insert();
    control.setInputsPaused(true);
    control.applyLever(0.4f, kSourceHandset);
    EXPECT_NEAR(control.leverSelect(), -0.4f, 1e-6f);
    control.applyLever(0.3f, kSourceUser);
    EXPECT_NEAR(control.leverSelect(), 0.3f, 1e-6f);
    control.applyScopeMotion(motion(-3, 0), kSourceUser);
    EXPECT_EQ(control.applyPressure(0.9f), ScopeControl::Button5::None);
    EXPECT_FALSE(control.applyInserted(false, true, false).changed);
    EXPECT_TRUE(control.scopeInserted());
    control.setInputsPaused(false);
    EXPECT_EQ(control.takePendingInserted(), std::optional<bool>(false));
    EXPECT_FALSE(control.takePendingInserted().has_value());
    EXPECT_EQ(frame()->depth, 0.0f) << "motion while paused is dropped";
}

TEST_F(ScopeControlTest, PressureActsAsButtonFive)
{
    using B = ScopeControl::Button5;
    const struct {
        float pressure;
        B result;
    } steps[] = {{0.2f, B::None}, {0.5f, B::Pressed}, {0.7f, B::None}, {0.5f, B::None},
                 {0.49f, B::Released}, {0.3f, B::None}, {0.9f, B::Pressed}};
    for (const auto& s : steps)
        EXPECT_EQ(control.applyPressure(s.pressure), s.result) << s.pressure;
}

TEST_F(ScopeControlTest, ServiceCodeEntryWithholdsEveryInput)
{
    control.setServiceCodeEntry(true);
    control.applyScopeMotion(motion(-3, 2), kSourceUser);
    control.applyLever(-1, kSourceHandset);
    EXPECT_EQ(control.applyPressure(1.0f), ScopeControl::Button5::None);
    EXPECT_FALSE(control.applyInserted(true, true, false).changed);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(frame()->bend, 0.0f);
}

TEST_F(ScopeControlTest, FocusLossClearsTheKeyRates)
{
    insert();
    control.setKeyMotion(0, 1);
    control.setKeyMotion(1, 1);
    control.setKeyMotion(2, 1);
    frame(0.1f);
    const float depth = control.insertDepth();
    control.clearKeyRates();
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    EXPECT_EQ(control.insertDepth(), depth);
    EXPECT_EQ(control.insertRate(), 0.0f);
    EXPECT_EQ(control.twistRate(), 0.0f);
    EXPECT_EQ(control.bendRate(), 0.0f);
}

TEST_F(ScopeControlTest, JoystickAxes)
{
    insert();
    control.resetScopeMotion(100);
    JoystickAxes axes;
    axes.insert = -32768; // full forward: response -1, +64 per second
    axes.twist = 32767;   // ~+128 per second
    axes.bend = -16384;   // response -0.140625: +18 per second
    ASSERT_TRUE(control.integrate(0.1f, axes).has_value());
    EXPECT_NEAR(control.insertDepth(), 106.4f, 1e-3f);
    EXPECT_NEAR(control.totalTwist(), 12.799f, 1e-2f);
    EXPECT_NEAR(control.bendAngle(), 1.8f, 1e-3f);
}

TEST_F(ScopeControlTest, NonFiniteMotionIsIgnored)
{
    insert();
    control.applyScopeMotion(motion(std::nanf(""), 1), kSourceHandset);
    control.applyScopeMotion(motion(1, INFINITY), kSourceUser);
    control.applyLever(std::nanf(""), kSourceUser);
    const std::optional<ScopeInput> in = frame();
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->depth, 0.0f);
    EXPECT_EQ(in->twist, 0.0f);
    EXPECT_EQ(in->bend, 0.0f);
}

} // namespace
} // namespace zemora
