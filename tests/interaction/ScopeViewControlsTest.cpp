#include "interaction/ScopeViewControls.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

class ScopeViewControlsTest : public ::testing::Test {
protected:
    void apply(int code, EventPayload payload)
    {
        QueuedEvent e{code, kSourceUser, std::move(payload)};
        ASSERT_TRUE(controls.apply(e));
        lastApplied = e;
    }
    // Runs the slots at the given session time and applies what they post, as the next frame would.
    std::vector<EventPtr> frame(std::int64_t now)
    {
        std::vector<EventPtr> posted;
        controls.postDueEvents(now, [&](EventPtr e) { posted.push_back(std::move(e)); });
        for (EventPtr& e : posted)
            controls.apply(*e);
        return posted;
    }
    float pendingFog() const { return std::get<float>(controls.pendingFog()->payload); }

    ScopeViewControls controls;
    QueuedEvent lastApplied;
};

TEST_F(ScopeViewControlsTest, SlotsPostSaturationAndFogOncePerSecond)
{
    EXPECT_TRUE(frame(500000).empty());
    const std::vector<EventPtr> posted = frame(1000000);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->code, event::kSaturation);
    EXPECT_EQ(posted[1]->code, event::kFog);
    EXPECT_TRUE(frame(1500000).empty());
}

TEST_F(ScopeViewControlsTest, WipeLensClampsItsValue)
{
    struct Case {
        float wipe;
        float stored;
        float fogAfter;
    };
    const Case cases[] = {
        {1.5f, 1.0f, 0.0f},   // clears the fog completely
        {-0.5f, 0.0f, 0.8f},  // acts as 0: the fog stays
        {0.25f, 0.25f, 0.6f}, // a quarter wiped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wipe);
        controls = ScopeViewControls();
        controls.setPendingFog(0.8f);
        frame(1000000);
        ASSERT_FLOAT_EQ(controls.fog(), 0.8f);
        apply(event::kWipeLens, c.wipe);
        EXPECT_FLOAT_EQ(std::get<float>(lastApplied.payload), c.stored);
        EXPECT_NEAR(pendingFog(), c.fogAfter, 1e-6);
        // The slot is due at once: the very next check posts the new fog.
        frame(1000001);
        EXPECT_NEAR(controls.fog(), c.fogAfter, 1e-6);
    }
}

TEST_F(ScopeViewControlsTest, WipeUsesTheFogOfThePendingEventAndEndsAntiFog)
{
    apply(event::kAntiFog, true);
    EXPECT_TRUE(controls.antiFog());
    EXPECT_FLOAT_EQ(pendingFog(), 0.0f);
    apply(event::kFog, 0.5f); // applied, but the pending event still says 0
    apply(event::kWipeLens, 0.5f);
    EXPECT_FALSE(controls.antiFog());
    EXPECT_FLOAT_EQ(pendingFog(), 0.0f);

    apply(event::kAntiFog, true);
    apply(event::kWipeLens, 0.0f); // a zero wipe keeps anti-fog on
    EXPECT_TRUE(controls.antiFog());
}

TEST_F(ScopeViewControlsTest, TogglesFeedTheActionTable)
{
    apply(event::kSuction, true);
    ActionState state;
    controls.fillActionState(state);
    EventPtr toggle = makeActionEvent("SUCTION", &state, kSourceUser);
    EXPECT_FALSE(std::get<bool>(toggle->payload)); // suction on: the toggle turns it off
    apply(event::kOxygen, true);
    EXPECT_TRUE(controls.oxygenOn());

    controls.setPictureControls(42.0f);
    controls.fillActionState(state);
    EXPECT_FLOAT_EQ(std::get<float>(makeActionEvent("FOCUS_DOWN", &state, kSourceUser)->payload), 41.8f);

    QueuedEvent other{event::kSnapshot, kSourceUser, {}};
    EXPECT_FALSE(controls.apply(other));
}

} // namespace
} // namespace zemora
