/*
 * Turns named actions into events and classifies event codes. makeActionEvent maps each name to
 * its event code and builds the payload from an ActionState: a toggle sends the opposite of the
 * current state, a step adds or subtracts 0.2 from the current value, and an entry point advances
 * cyclically. actionCode runs makeActionEvent with a default state whose entry-point count is 1
 * and keeps only the code. actionDisplayName, isGoalAction and isAcceptedInPlayback are fixed
 * lookups that read no state.
 */
#include "interaction/ActionTable.h"

#include "content/EventCodes.h"

#include <algorithm>
#include <unordered_map>

namespace zemora {

EventPtr makeActionEvent(const std::string& name, const ActionState* s, int source)
{
    // Without a state every field reads false or 0, unlike ActionState's own defaults of 0.5:
    // FOCUS_UP with a null state sends 0.2, not 0.7.
    const ActionState none{false, false, 0.0f, 0.0f, 0.0f, 0, 0};
    const ActionState& st = s ? *s : none;
    using namespace event;
    if (name.empty() || name == "NONE")
        return makeEvent(kNoAction, source);
    if (name == "SNAPSHOT")
        return makeEvent(kSnapshot, source);
    if (name == "DEEP_BREATH")
        return makeEvent(kDeepBreath, source);
    if (name == "OXYGEN_ALARM")
        return makeEvent(kOxygenAlarm, source);
    // A toggle sends the opposite of the current state, so suction that is on gives false.
    if (name == "SUCTION")
        return makeEvent(kSuction, source, !st.suctionOn);
    // The explicit forms set the state whatever it is now.
    if (name == "SUCTION_ON" || name == "SUCTION_OFF")
        return makeEvent(kSuction, source, name == "SUCTION_ON");
    if (name == "OXYGEN")
        return makeEvent(kOxygen, source, !st.oxygenOn);
    if (name == "OXYGEN_ON" || name == "OXYGEN_OFF")
        return makeEvent(kOxygen, source, name == "OXYGEN_ON");
    if (name == "ANTIFOG")
        return makeEvent(kAntiFog, source, true);
    if (name == "SHOW_TAB_SCORE")
        return makeEvent(kShowTab, source, std::int16_t(1));
    if (name == "SHOW_TAB_CONTROLS")
        return makeEvent(kShowTab, source, std::int16_t(2));
    if (name == "SHOW_TAB_INFO")
        return makeEvent(kShowTab, source, std::int16_t(3));
    if (name == "ENTRY_POINT") {
        // This guards the modulo below against a zero count. A null state also lands here, because
        // its count is 0.
        if (st.entryPointCount <= 0)
            return nullptr;
        // The entry point advances cyclically: point 2 of 3 gives (2 + 1) % 3 = 0.
        return makeEvent(kEntryPoint, source, std::int32_t((st.entryPoint + 1) % st.entryPointCount));
    }
    // Steps are relative to the current value: focus 0.5 with FOCUS_DOWN sends 0.3. The sum is
    // sent as computed, with no limit applied here.
    if (name == "FOCUS_DOWN" || name == "FOCUS_UP")
        return makeEvent(kFocus, source, st.focus + (name == "FOCUS_UP" ? 0.2f : -0.2f));
    if (name == "WHITE_BALANCE_DOWN" || name == "WHITE_BALANCE_UP")
        return makeEvent(kWhiteBalance, source, st.whiteBalance + (name == "WHITE_BALANCE_UP" ? 0.2f : -0.2f));
    if (name == "BRIGHTNESS_DOWN" || name == "BRIGHTNESS_UP")
        return makeEvent(kBrightness, source, st.brightness + (name == "BRIGHTNESS_UP" ? 0.2f : -0.2f));
    if (name == "WIPE_LENS")
        return makeEvent(kWipeLens, source, 1.0f);
    if (name == "LIDOCAINE")
        return makeEvent(kLidocaine, source, std::string("LIDOCAINE:2%:2cc"));
    if (name == "BLOOD_COLLISION")
        return makeEvent(kBloodCollision, source, EventVector3{});
    // Any other name still makes an event, so callers can tell an unknown name apart from the null
    // of ENTRY_POINT.
    return makeEvent(kUnknownAction, source);
}

int actionCode(const std::string& name)
{
    // With an entry point to go to, every known name makes its event.
    ActionState any;
    // A count of 1 stops ENTRY_POINT from returning null, so it maps to its code like every other
    // known name.
    any.entryPointCount = 1;
    const EventPtr e = makeActionEvent(name, &any, kSourceUser);
    return e ? e->code : event::kUnknownAction;
}

std::string actionDisplayName(const std::string& name)
{
    // The map is built once, on the first call. OXYGEN_ALARM, SHOW_TAB_INFO and BLOOD_COLLISION
    // have no entry and get "", as NONE does.
    static const std::unordered_map<std::string, std::string> names = {
        {"SNAPSHOT", "Snapshot"},
        {"DEEP_BREATH", "Deep Breath"},
        {"SUCTION", "Suction"},
        {"SUCTION_ON", "Suction"},
        {"SUCTION_OFF", "Suction"},
        {"OXYGEN", "Oxygen"},
        {"OXYGEN_ON", "Oxygen"},
        {"OXYGEN_OFF", "Oxygen"},
        {"ANTIFOG", "Anti-Fog"},
        {"SHOW_TAB_SCORE", "Score"},
        {"SHOW_TAB_CONTROLS", "Controls"},
        {"ENTRY_POINT", "Entry Point"},
        {"FOCUS_DOWN", "Focus -"},
        {"FOCUS_UP", "Focus +"},
        {"WHITE_BALANCE_DOWN", "Color -"},
        {"WHITE_BALANCE_UP", "Color +"},
        {"BRIGHTNESS_DOWN", "Light -"},
        {"BRIGHTNESS_UP", "Light +"},
        {"WIPE_LENS", "Wipe Lens"},
        {"LIDOCAINE", "Lidocaine"},
    };
    auto it = names.find(name);
    return it == names.end() ? std::string() : it->second;
}

bool isGoalAction(int code)
{
    using namespace event;
    // The list includes codes that no named action makes, such as kInserted and kFluidContact. The
    // code is checked by a linear search over this short array.
    static const int codes[] = {kSnapshot, kDeepBreath, kOxygenAlarm, kSuction,   kOxygen,        kInserted,
                                kAntiFog,  kScopeInverted, kEntryPoint, kDeepBreathStart, kFocus, kWhiteBalance,
                                kBrightness, kWipeLens, kLidocaine, kBloodCollision, kFluidContact};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

bool isAcceptedInPlayback(int code)
{
    using namespace event;
    // Besides snapshots, only GUI and display codes pass. Everything that would move the scope or
    // change the session is left to the recording.
    return code == kSnapshot || code == kLabels || code == kRetired2005 || code == kMap || code == kPanel || code == kShowTab ||
           code == kViewTab;
}

} // namespace zemora
