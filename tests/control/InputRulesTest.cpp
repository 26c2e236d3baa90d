// The rule tables of input handling: key bindings, held keys, the service code, the hardware messages, what a
// handset button does, the lever's question selection and the captured mouse.
#include "interaction/control/ButtonRules.h"
#include "interaction/control/HardwareMessages.h"
#include "interaction/control/HardwareMode.h"
#include "interaction/control/KeyBindings.h"
#include "interaction/control/KeyboardState.h"
#include "interaction/control/LeverSelect.h"
#include "interaction/control/MouseCapture.h"
#include "interaction/control/MouseRules.h"
#include "interaction/control/ServiceCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

TEST(KeyBindings, Table)
{
    using K = KeyCommand;
    const struct {
        int code;
        KeyCommand command;
    } cases[] = {
        {1, K::Back},          {28, K::Confirm},        {17, K::InsertForward},   {200, K::InsertForward},
        {31, K::InsertBackward}, {208, K::InsertBackward}, {30, K::TwistLeft},     {203, K::TwistLeft},
        {32, K::TwistRight},   {205, K::TwistRight},    {12, K::BendUp},          {74, K::BendUp},
        {13, K::BendDown},     {78, K::BendDown},       {29, K::EngageMouse},     {157, K::EngageMouse},
        {57, K::NextCameraMode}, {16, K::PreviousPoint}, {51, K::PreviousPoint},   {18, K::NextPoint},
        {52, K::NextPoint},    {15, K::TogglePanel},    {21, K::FocusDown},       {22, K::FocusUp},
        {35, K::WhiteBalanceDown}, {36, K::WhiteBalanceUp}, {49, K::BrightnessDown}, {50, K::BrightnessUp},
        {24, K::ToggleOxygen}, {25, K::ToggleSuction},  {38, K::Lidocaine},       {68, K::ShowScoreTab},
        {87, K::ShowControlsTab}, {88, K::ShowInfoTab}, {183, K::Snapshot},       {2, K::None},
        {42, K::None},         {0, K::None},            {-5, K::None},            {999, K::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCommand(c.code), c.command) << c.code;
}

TEST(KeyBindings, MovementKeys)
{
    const struct {
        KeyCommand command;
        int axis;
        float direction;
    } cases[] = {{KeyCommand::InsertForward, 0, 1},  {KeyCommand::InsertBackward, 0, -1},
                 {KeyCommand::TwistLeft, 1, -1},     {KeyCommand::TwistRight, 1, 1},
                 {KeyCommand::BendUp, 2, 1},         {KeyCommand::BendDown, 2, -1},
                 {KeyCommand::Snapshot, -1, 0},      {KeyCommand::None, -1, 0}};
    for (const auto& c : cases) {
        const KeyMotion m = keyMotion(c.command);
        EXPECT_EQ(m.axis, c.axis);
        EXPECT_EQ(m.direction, c.direction);
    }
}

TEST(KeyboardState, ModifiersAndFocusLoss)
{
    KeyboardState keys;
    keys.pressed(key::kLeftCtrl);
    keys.pressed(key::kRightShift);
    keys.pressed(key::kW);
    keys.pressed(999); // out of range: ignored
    EXPECT_TRUE(keys.ctrl());
    EXPECT_TRUE(keys.shift());
    EXPECT_FALSE(keys.alt());
    EXPECT_TRUE(keys.isHeld(key::kW));
    keys.released(key::kLeftCtrl);
    EXPECT_FALSE(keys.ctrl());
    keys.pressed(key::kRightAlt);
    EXPECT_TRUE(keys.alt());
    keys.clear();
    EXPECT_FALSE(keys.anyHeld());
    EXPECT_FALSE(keys.shift());
    EXPECT_FALSE(keys.alt());
}

TEST(ServiceCode, Entry)
{
    using R = ServiceCodeEntry::Result;
    const struct {
        const char* keys; // letters typed, then Enter
        R result;
    } cases[] = {{"KBMODE", R::Accepted}, {"kbmode", R::Accepted}, {"KBMOD", R::Rejected},
                 {"KBMODEE", R::Rejected}, {"", R::Rejected},      {"XKBMODE", R::Rejected}};
    for (const auto& c : cases) {
        ServiceCodeEntry entry;
        for (const char* k = c.keys; *k; ++k)
            EXPECT_EQ(entry.key(30, std::string(1, *k)), R::Edited);
        EXPECT_EQ(entry.key(key::kEnter, "Return"), c.result) << c.keys;
        EXPECT_EQ(entry.typedText(), "") << "emptied in every case";
    }

    ServiceCodeEntry entry;
    for (char k : std::string("KBMOX"))
        entry.key(30, std::string(1, k));
    EXPECT_EQ(entry.key(key::kBackspace, "BackSpace"), R::Edited);
    EXPECT_EQ(entry.typedText(), "KBMO");
    EXPECT_EQ(entry.key(key::kSpace, "space"), R::Ignored);
    EXPECT_EQ(entry.key(key::kLeftShift, "Shift_L"), R::Ignored);
    EXPECT_EQ(entry.key(key::kCapsLock, "Caps_Lock"), R::Ignored);
    EXPECT_EQ(entry.typedText(), "KBMO");
    entry.key(32, "D");
    entry.key(18, "E");
    EXPECT_EQ(entry.key(key::kNumpadEnter, "KP_Enter"), R::Accepted);
    EXPECT_EQ(entry.key(key::kBackspace, "BackSpace"), R::Edited) << "backspace on nothing";
    EXPECT_EQ(entry.key(key::kEscape, "Escape"), R::Quit);
}

TEST(HardwareMessages, Table)
{
    using M = MessageChange;
    const struct {
        HandsetFlags flags; // hardware, connected, calibrated, unplugged, tube out, access denied, wanted
        bool unpluggedVisible;
        M notCalibrated, unplugged, removeScope, permission;
    } cases[] = {
        {{true, false, false, false, false}, false, M::Hide, M::Keep, M::Hide, M::Hide}, // no handset yet
        {{true, false, false, true, false}, false, M::Hide, M::Show, M::Hide, M::Hide},  // lost
        {{true, false, false, true, false}, true, M::Hide, M::Keep, M::Hide, M::Hide},   // already shown
        {{true, true, false, true, false}, true, M::Show, M::Hide, M::Hide, M::Hide},    // back, not calibrated
        {{true, true, true, false, false}, false, M::Hide, M::Keep, M::Hide, M::Hide},   // ready
        {{true, true, true, false, true}, false, M::Hide, M::Keep, M::Show, M::Hide},    // tuning firmware, tube in
        {{false, false, false, true, false}, true, M::Hide, M::Hide, M::Hide, M::Hide},  // mouse and keyboard mode
        {{false, true, false, false, false}, false, M::Hide, M::Keep, M::Hide, M::Hide},
        // A handset this user may not open: its own message, never "unplugged", in any mode but "off".
        {{true, false, false, true, false, true}, true, M::Hide, M::Hide, M::Hide, M::Show},
        {{false, false, false, true, false, true}, false, M::Hide, M::Keep, M::Hide, M::Show},
        {{false, false, false, true, false, true, false}, false, M::Hide, M::Keep, M::Hide, M::Hide},
    };
    for (const auto& c : cases) {
        const HardwareMessageChanges ch = hardwareMessageChanges(c.flags, c.unpluggedVisible);
        EXPECT_EQ(ch.notCalibrated, c.notCalibrated);
        EXPECT_EQ(ch.unplugged, c.unplugged);
        EXPECT_EQ(ch.removeScope, c.removeScope);
        EXPECT_EQ(ch.permission, c.permission);
    }
    EXPECT_TRUE(isServiceCodeEntry({true, false, false, false, false}));
    EXPECT_TRUE(isServiceCodeEntry({true, true, false, false, false}));
    EXPECT_FALSE(isServiceCodeEntry({true, true, true, false, false}));
    EXPECT_FALSE(isServiceCodeEntry({false, false, false, false, false}));
}

TEST(HardwareMode, SettingsAndTheServiceCode)
{
    using S = HardwareModeSetting;
    const struct {
        const char* text;
        S setting;
        bool atStart, afterAHandset;
    } cases[] = {
        {"auto", S::Auto, false, true},       // mouse and keyboard until a handset has been connected
        {"required", S::Required, true, true}, // the handset is expected from start-up
        {"off", S::Off, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        S parsed = S::Off;
        ASSERT_TRUE(parseHardwareModeSetting(c.text, parsed));
        EXPECT_EQ(parsed, c.setting);
        EXPECT_STREQ(hardwareModeSettingName(c.setting), c.text);
        HardwareMode mode(c.setting);
        EXPECT_EQ(mode.isOn(), c.atStart);
        mode.handsetFound();
        EXPECT_EQ(mode.isOn(), c.afterAHandset);
        mode.force(false); // the service code
        EXPECT_FALSE(mode.isOn());
        mode.handsetFound();
        EXPECT_FALSE(mode.isOn()) << "the service code holds for the rest of the run";
    }
    S unchanged = S::Required;
    EXPECT_FALSE(parseHardwareModeSetting("Auto", unchanged));
    EXPECT_FALSE(parseHardwareModeSetting("", unchanged));
    EXPECT_EQ(unchanged, S::Required);
}

TEST(ButtonRules, Table)
{
    using A = ButtonDownAction;
    const struct {
        int button;
        ButtonContext c; // service, paused, playback, question, choice results, session results
        ButtonDownAction action;
    } cases[] = {
        {1, {false, false, false, false, false, false}, A::TriggerAction},
        {2, {false, false, false, false, false, false}, A::TriggerAction},
        {2, {true, false, false, false, false, false}, A::Nothing},
        {2, {false, false, false, true, false, false}, A::StartQuestionSelection},
        {2, {false, false, true, true, false, false}, A::Nothing},
        {1, {false, false, false, true, false, false}, A::TriggerAction},
        {2, {false, false, false, false, true, false}, A::PostChoiceResultsOk},
        {2, {false, false, true, false, true, false}, A::Nothing},
        {2, {false, false, false, false, false, true}, A::CloseSessionResults},
        {2, {false, true, false, true, false, false}, A::ActivateQuestionSelection},
        {2, {false, true, true, true, false, false}, A::Nothing},
        {3, {false, true, false, true, false, false}, A::Nothing},
        {2, {false, true, false, false, false, false}, A::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonDownAction(c.button, c.c), c.action) << "button " << c.button;
}

TEST(LeverSelect, StepsEveryQuarterSecondBeyondTheDeadBand)
{
    LeverSelect select;
    const struct {
        float lever;
        std::int64_t ms;
        int step;
    } steps[] = {{0.1f, 0, 0}, {0.5f, 10, 1}, {0.5f, 100, 0}, {0.5f, 259, 0}, {0.5f, 260, 1},
                 {-0.3f, 520, -1}, {-0.2f, 1000, 0}, {0.21f, 1001, 1}};
    for (const auto& s : steps)
        EXPECT_EQ(select.step(s.lever, s.ms), s.step) << s.ms;
}


TEST(MouseCapture, JumpsBackToThePinCancelNoMotion)
{
    // M: the trainee moves the pointer; J: the frame jumps it back to the pin; R: the input library reports
    // every displacement since its last report (the trainee's and the jumps' alike).
    struct Step {
        char kind;
        int dx = 0, dy = 0;
    };
    const std::vector<std::vector<Step>> cases = {
        {{'M', 5, -3}, {'R'}, {'J'}, {'R'}},                              // echo reported alone
        {{'M', 5, -3}, {'R'}, {'J'}, {'M', 0, -7}, {'R'}, {'J'}, {'R'}},  // echo together with new motion
        {{'M', 5, -3}, {'J'}, {'R'}, {'M', 1, 1}, {'R'}},                 // jump before the motion was reported
        {{'M', 2, 0}, {'J'}, {'M', -4, 6}, {'J'}, {'R'}, {'R'}},          // two jumps in one report
        {{'R'}, {'J'}, {'R'}},                                            // no motion at all
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        MouseCapture capture;
        capture.engage(200, 150);
        int x = 200, y = 150, unreportedX = 0, unreportedY = 0, movedX = 0, movedY = 0, seenX = 0, seenY = 0;
        for (const Step& s : cases[c]) {
            if (s.kind == 'M') {
                x += s.dx, y += s.dy, unreportedX += s.dx, unreportedY += s.dy;
                movedX += s.dx, movedY += s.dy;
            } else if (s.kind == 'J') {
                const MouseCapture::Motion jump = capture.jumpBack(x, y);
                capture.jumped(jump);
                x += jump.x, y += jump.y, unreportedX += jump.x, unreportedY += jump.y;
                EXPECT_EQ(x, capture.pinX());
                EXPECT_EQ(y, capture.pinY());
            } else {
                const MouseCapture::Motion user = capture.reported(unreportedX, unreportedY);
                seenX += user.x, seenY += user.y;
                unreportedX = unreportedY = 0;
            }
        }
        EXPECT_EQ(seenX, movedX) << "case " << c;
        EXPECT_EQ(seenY, movedY) << "case " << c;
    }

    MouseCapture capture;
    capture.engage(10, 10);
    capture.jumped({4, 4});
    capture.disengage();
    EXPECT_FALSE(capture.engaged());
    const MouseCapture::Motion after = capture.reported(3, 4);
    EXPECT_EQ(after.x, 3) << "a released capture forgets the echo";
    EXPECT_EQ(after.y, 4);
}

TEST(LeftPress, OnlyAClickOnThePictureItselfEngagesTheMouse)
{
    // A running live session in scope mode, the click inside the viewport: the base every row changes one thing of.
    const auto base = [] {
        LeftPressContext c;
        c.insideViewport = true;
        c.scopeMode = true;
        c.sessionRunning = true;
        return c;
    };
    struct Row {
        const char* rule;
        void (*change)(LeftPressContext&);
        LeftPress expected;
    } rows[] = {
        {"a click on the picture engages", [](LeftPressContext&) {}, LeftPress::EngageMouse},
        {"a button the GUI used keeps it", [](LeftPressContext& c) { c.guiUsed = true; }, LeftPress::Nothing},
        {"the in-session panel keeps it", [](LeftPressContext& c) { c.overGui = true; }, LeftPress::Nothing},
        {"a modal window takes every click", [](LeftPressContext& c) { c.modalOpen = true; }, LeftPress::Nothing},
        {"the window's border is not the picture", [](LeftPressContext& c) { c.insideViewport = false; },
         LeftPress::Nothing},
        {"no session, nothing to steer", [](LeftPressContext& c) { c.sessionRunning = false; }, LeftPress::Nothing},
        {"playback in scope mode toggles its control",
         [](LeftPressContext& c) {
             c.playback = true;
             c.sessionRunning = false;
         },
         LeftPress::TogglePlaybackControl},
        {"playback over the panel does not",
         [](LeftPressContext& c) {
             c.playback = true;
             c.overGui = true;
         },
         LeftPress::Nothing},
        {"playback in orbit mode does nothing",
         [](LeftPressContext& c) {
             c.playback = true;
             c.scopeMode = false;
             c.sessionRunning = false;
         },
         LeftPress::Nothing},
        {"orbit mode engages for dragging", [](LeftPressContext& c) { c.scopeMode = false; }, LeftPress::EngageMouse},
    };
    for (const Row& row : rows) {
        LeftPressContext c = base();
        row.change(c);
        EXPECT_EQ(leftPressAction(c), row.expected) << row.rule;
    }
}

TEST(LeftPress, TheViewportExcludesItsOuterPixels)
{
    EXPECT_TRUE(isInsideViewport(1, 1, 100, 50));
    EXPECT_TRUE(isInsideViewport(98, 48, 100, 50));
    for (const auto& [x, y] : {std::pair{0, 10}, {10, 0}, {99, 10}, {10, 49}, {-5, 10}, {10, 200}})
        EXPECT_FALSE(isInsideViewport(x, y, 100, 50)) << x << "," << y;
}

} // namespace
} // namespace zemora
