// Every row of the keyboard table as the effect a key press has, in and out of a session, with scope control
// allowed or not, in orbit mode or not; and the menu stand-in that logs the menus' key actions.
#include "content/EventCodes.h"
#include "interaction/control/KeyEffects.h"
#include "interaction/control/MenuActions.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zemora {
namespace {

using Kind = KeyEffectKind;

// The key table posts no payload, flags, tab numbers, picture values and text.
bool samePayload(const EventPayload& a, const EventPayload& b)
{
    if (a.index() != b.index())
        return false;
    if (const bool* x = std::get_if<bool>(&a))
        return *x == std::get<bool>(b);
    if (const std::int16_t* x = std::get_if<std::int16_t>(&a))
        return *x == std::get<std::int16_t>(b);
    if (const float* x = std::get_if<float>(&a))
        return *x == std::get<float>(b);
    if (const std::string* x = std::get_if<std::string>(&a))
        return *x == std::get<std::string>(b);
    return std::holds_alternative<std::monostate>(a);
}

enum Situation {
    Menus,         // no session on screen
    MenusPopOver,  // no session, the menu pop-over is shown
    ScopeSession,  // a session in scope camera mode with mouse-and-keyboard control
    HandsetSession,// a session where the keys may not drive the scope (hardware mode, or orbit without Ctrl+Shift)
    OrbitSession,  // a session in orbit camera mode
};

KeyContext contextFor(Situation s)
{
    KeyContext c;
    c.sessionRunning = s == ScopeSession || s == HandsetSession || s == OrbitSession;
    c.scopeControlAllowed = s == ScopeSession;
    c.orbitMode = s == OrbitSession;
    c.popOverVisible = s == MenusPopOver;
    c.panelShown = true;
    c.oxygenOn = true;
    c.suctionOn = false;
    c.focus = 0.4f;
    c.whiteBalance = 0.6f;
    c.brightness = 0.7f;
    return c;
}

struct Row {
    int key;
    Situation situation;
    Kind kind;
    int axis = -1;           // SetRate
    float direction = 0.0f;  // SetRate
    int step = 0;            // StepPoint
    int code = 0;            // Post
    EventPayload payload = {};
};

TEST(KeyEffects, EveryRowOfTheKeyboardTable)
{
    const Row rows[] = {
        // Escape and Enter serve the menus, Enter only while the pop-over shows; in a session they do nothing.
        {1, Menus, Kind::MenuBack},
        {1, MenusPopOver, Kind::MenuBack},
        {1, ScopeSession, Kind::None},
        {28, MenusPopOver, Kind::ConfirmPopOver},
        {28, Menus, Kind::None},
        {28, ScopeSession, Kind::None},
        // Movement keys drive the scope where scope control is allowed, and nothing elsewhere.
        {17, ScopeSession, Kind::SetRate, 0, 1.0f},
        {200, ScopeSession, Kind::SetRate, 0, 1.0f},
        {31, ScopeSession, Kind::SetRate, 0, -1.0f},
        {208, ScopeSession, Kind::SetRate, 0, -1.0f},
        {30, ScopeSession, Kind::SetRate, 1, -1.0f},
        {203, ScopeSession, Kind::SetRate, 1, -1.0f},
        {32, ScopeSession, Kind::SetRate, 1, 1.0f},
        {205, ScopeSession, Kind::SetRate, 1, 1.0f},
        {12, ScopeSession, Kind::SetRate, 2, 1.0f},
        {74, ScopeSession, Kind::SetRate, 2, 1.0f},
        {13, ScopeSession, Kind::SetRate, 2, -1.0f},
        {78, ScopeSession, Kind::SetRate, 2, -1.0f},
        {17, HandsetSession, Kind::None},
        {13, OrbitSession, Kind::None},
        {17, Menus, Kind::None},
        // Ctrl engages the mouse, Space steps the camera mode, in any session.
        {29, ScopeSession, Kind::EngageMouse},
        {157, OrbitSession, Kind::EngageMouse},
        {29, Menus, Kind::None},
        {57, ScopeSession, Kind::NextCameraMode},
        {57, OrbitSession, Kind::NextCameraMode},
        {57, Menus, Kind::None},
        // Points of interest only in orbit mode.
        {16, OrbitSession, Kind::StepPoint, -1, 0.0f, -1},
        {51, OrbitSession, Kind::StepPoint, -1, 0.0f, -1},
        {18, OrbitSession, Kind::StepPoint, -1, 0.0f, 1},
        {52, OrbitSession, Kind::StepPoint, -1, 0.0f, 1},
        {16, ScopeSession, Kind::None},
        {52, HandsetSession, Kind::None},
        // Events: inverses of the current toggles, picture controls a tenth down or up.
        {15, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kPanel, false},
        {21, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kFocus, 0.4f - 0.1f},
        {22, OrbitSession, Kind::Post, -1, 0.0f, 0, event::kFocus, 0.4f + 0.1f},
        {35, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kWhiteBalance, 0.6f - 0.1f},
        {36, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kWhiteBalance, 0.6f + 0.1f},
        {49, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kBrightness, 0.7f - 0.1f},
        {50, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kBrightness, 0.7f + 0.1f},
        {24, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kOxygen, false},
        {25, HandsetSession, Kind::Post, -1, 0.0f, 0, event::kSuction, true},
        {38, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kLidocaine, std::string("LIDOCAINE:2%:2cc")},
        {68, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kShowTab, std::int16_t(1)},
        {87, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kShowTab, std::int16_t(2)},
        {88, OrbitSession, Kind::Post, -1, 0.0f, 0, event::kShowTab, std::int16_t(3)},
        {183, ScopeSession, Kind::Post, -1, 0.0f, 0, event::kSnapshot},
        {24, Menus, Kind::None},
        {183, Menus, Kind::None},
        // Keys outside the table.
        {2, ScopeSession, Kind::None},
        {42, OrbitSession, Kind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("key " + std::to_string(row.key) + " situation " + std::to_string(row.situation));
        const KeyEffect effect = keyPressEffect(keyCommand(row.key), contextFor(row.situation));
        EXPECT_EQ(effect.kind, row.kind);
        EXPECT_EQ(effect.motion.axis, row.axis);
        EXPECT_EQ(effect.motion.direction, row.direction);
        EXPECT_EQ(effect.step, row.step);
        ASSERT_EQ(effect.event != nullptr, row.kind == Kind::Post);
        if (effect.event) {
            EXPECT_EQ(effect.event->code, row.code);
            EXPECT_EQ(effect.event->source, kSourceUser);
            EXPECT_TRUE(samePayload(effect.event->payload, row.payload));
        }
    }
}

TEST(KeyEffects, TogglesPostTheInverseOfTheCurrentState)
{
    KeyContext c = contextFor(ScopeSession);
    c.panelShown = false;
    c.oxygenOn = false;
    c.suctionOn = true;
    const struct {
        int key;
        int code;
        bool value;
    } cases[] = {{15, event::kPanel, true}, {24, event::kOxygen, true}, {25, event::kSuction, false}};
    for (const auto& k : cases) {
        const KeyEffect effect = keyPressEffect(keyCommand(k.key), c);
        ASSERT_NE(effect.event, nullptr) << k.key;
        EXPECT_EQ(effect.event->code, k.code);
        EXPECT_TRUE(samePayload(effect.event->payload, EventPayload(k.value))) << k.key;
    }
}

TEST(MenuActions, StandInLogsEachRequest)
{
    LogCapture log;
    LoggedMenuActions menus;
    MenuActions& actions = menus;
    actions.back();
    actions.confirmPopOver();
    EXPECT_TRUE(log.contains("menu back requested"));
    EXPECT_TRUE(log.contains("menu pop-over confirm requested"));
}

} // namespace
} // namespace zemora
