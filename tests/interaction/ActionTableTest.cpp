/*
 * Checks how action names become events: makeActionEvent looks up each name's event code and takes
 * toggle and step payloads from the ActionState it is given, or from zero and off when that state
 * is null. actionDisplayName gives the label for a name, or an empty string for names without one.
 * isGoalAction marks which event codes count as goal actions. Names match only as written, so a
 * lowercase or unknown name gives the unknown-action code.
 */
#include "interaction/ActionTable.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(ActionTable, NamesBecomeEventsWithPayloadsFromTheListenerState)
{
    // Toggles invert these flags and steps move these values by 0.2; entry point 2 of 3 is the
    // last allowed one, so the next wraps to 0.
    ActionState state;
    state.suctionOn = true;
    state.oxygenOn = false;
    state.focus = 0.5f;
    state.whiteBalance = 0.3f;
    state.brightness = 0.7f;
    state.entryPoint = 2;
    state.entryPointCount = 3;

    struct Case {
        const char* name;
        int code;
        EventPayload payload;
    };
    // An empty {} expects the payload's first alternative, as for events that carry no value; the
    // empty name maps to no action like NONE.
    const Case cases[] = {
        {"", event::kNoAction, {}},
        {"NONE", event::kNoAction, {}},
        {"SNAPSHOT", event::kSnapshot, {}},
        {"DEEP_BREATH", event::kDeepBreath, {}},
        {"OXYGEN_ALARM", event::kOxygenAlarm, {}},
        {"SUCTION", event::kSuction, false}, // toggles: suction is on
        {"SUCTION_ON", event::kSuction, true},
        {"SUCTION_OFF", event::kSuction, false},
        {"OXYGEN", event::kOxygen, true},
        {"OXYGEN_ON", event::kOxygen, true},
        {"OXYGEN_OFF", event::kOxygen, false},
        {"ANTIFOG", event::kAntiFog, true},
        {"SHOW_TAB_SCORE", event::kShowTab, std::int16_t(1)},
        {"SHOW_TAB_CONTROLS", event::kShowTab, std::int16_t(2)},
        {"SHOW_TAB_INFO", event::kShowTab, std::int16_t(3)},
        {"ENTRY_POINT", event::kEntryPoint, std::int32_t(0)}, // (2 + 1) mod 3
        {"FOCUS_DOWN", event::kFocus, 0.5f - 0.2f},
        {"FOCUS_UP", event::kFocus, 0.5f + 0.2f},
        {"WHITE_BALANCE_DOWN", event::kWhiteBalance, 0.3f - 0.2f},
        {"WHITE_BALANCE_UP", event::kWhiteBalance, 0.3f + 0.2f},
        {"BRIGHTNESS_DOWN", event::kBrightness, 0.7f - 0.2f},
        {"BRIGHTNESS_UP", event::kBrightness, 0.7f + 0.2f},
        {"WIPE_LENS", event::kWipeLens, 1.0f},
        {"LIDOCAINE", event::kLidocaine, std::string("LIDOCAINE:2%:2cc")},
        {"BLOOD_COLLISION", event::kBloodCollision, EventVector3{}},
        {"suction", event::kUnknownAction, {}},
        {"TELEPORT", event::kUnknownAction, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source given is carried into the event unchanged, here the handset.
        EventPtr e = makeActionEvent(c.name, &state, kSourceHandset);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->source, kSourceHandset);
        // Comparing the alternative index first catches a payload of the wrong type; the branches
        // then compare values, floats with EXPECT_FLOAT_EQ so that 0.5f + 0.2f rounding does not
        // matter, while the vector payload is checked only by its type.
        EXPECT_EQ(e->payload.index(), c.payload.index());
        if (const float* expected = std::get_if<float>(&c.payload)) {
            EXPECT_FLOAT_EQ(std::get<float>(e->payload), *expected);
        } else if (const bool* b = std::get_if<bool>(&c.payload)) {
            EXPECT_EQ(std::get<bool>(e->payload), *b);
        } else if (const std::int16_t* s = std::get_if<std::int16_t>(&c.payload)) {
            EXPECT_EQ(std::get<std::int16_t>(e->payload), *s);
        } else if (const std::int32_t* i = std::get_if<std::int32_t>(&c.payload)) {
            EXPECT_EQ(std::get<std::int32_t>(e->payload), *i);
        } else if (const std::string* text = std::get_if<std::string>(&c.payload)) {
            EXPECT_EQ(std::get<std::string>(e->payload), *text);
        }
    }
}

TEST(ActionTable, WithoutListenerStateTogglesAndStepsStartFromZero)
{
    // With no state, suction and oxygen count as off, so both toggles turn on, and FOCUS_UP steps
    // from 0 to 0.2.
    EXPECT_TRUE(std::get<bool>(makeActionEvent("SUCTION", nullptr, kSourceUser)->payload));
    EXPECT_TRUE(std::get<bool>(makeActionEvent("OXYGEN", nullptr, kSourceUser)->payload));
    EXPECT_FLOAT_EQ(std::get<float>(makeActionEvent("FOCUS_UP", nullptr, kSourceUser)->payload), 0.2f);
    // No allowed entry point: there is no next one, so nothing is posted.
    EXPECT_EQ(makeActionEvent("ENTRY_POINT", nullptr, kSourceUser), nullptr);
}

TEST(ActionTable, DisplayNames)
{
    // ON and OFF variants share the base label, as SUCTION_OFF shows; SHOW_TAB_INFO, OXYGEN_ALARM,
    // NONE, the empty name and a wrong-case name all give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"SNAPSHOT", "Snapshot"},       {"DEEP_BREATH", "Deep Breath"},    {"SUCTION_OFF", "Suction"},
        {"OXYGEN", "Oxygen"},           {"ANTIFOG", "Anti-Fog"},           {"SHOW_TAB_SCORE", "Score"},
        {"SHOW_TAB_CONTROLS", "Controls"}, {"ENTRY_POINT", "Entry Point"}, {"FOCUS_DOWN", "Focus -"},
        {"FOCUS_UP", "Focus +"},        {"WHITE_BALANCE_DOWN", "Color -"}, {"WHITE_BALANCE_UP", "Color +"},
        {"BRIGHTNESS_DOWN", "Light -"}, {"BRIGHTNESS_UP", "Light +"},      {"WIPE_LENS", "Wipe Lens"},
        {"LIDOCAINE", "Lidocaine"},     {"SHOW_TAB_INFO", ""},             {"OXYGEN_ALARM", ""},
        {"NONE", ""},                   {"", ""},                          {"Snapshot", ""},
    };
    for (const auto& [name, display] : cases)
        EXPECT_EQ(actionDisplayName(name), display) << name;
}

TEST(ActionTable, GoalActionCodes)
{
    // Scanning every code from 1 to 11000 means every code outside the 17 listed must report
    // false, not just the listed ones true.
    for (int code = 1; code <= 11000; ++code) {
        const bool expected = code == 1003 || code == 1004 || code == 1005 || code == 2001 || code == 2002 ||
                              code == 2007 || code == 2008 || code == 2010 || code == 4006 || code == 4007 ||
                              code == 5001 || code == 5002 || code == 5003 || code == 5004 || code == 7001 ||
                              code == 8001 || code == 8002;
        EXPECT_EQ(isGoalAction(code), expected) << code;
    }
}

} // namespace
} // namespace zemora
