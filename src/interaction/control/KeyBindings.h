#pragma once
// The keyboard table: the command each key (OIS key code) stands for. Key codes are those of the
// input library, so the table is free of it.
namespace zemora {

enum class KeyCommand {
    None,
    Back,           // Escape: the menus' back action outside a session
    Confirm,        // Enter: the pop-over's confirm action outside a session
    InsertForward,  // W, Up
    InsertBackward, // S, Down
    TwistLeft,      // A, Left
    TwistRight,     // D, Right
    BendUp,         // Minus, keypad minus
    BendDown,       // Equals, keypad plus
    EngageMouse,    // left or right Ctrl
    NextCameraMode, // Space
    PreviousPoint,  // Q, comma
    NextPoint,      // E, period
    TogglePanel,    // Tab
    FocusDown, FocusUp,
    WhiteBalanceDown, WhiteBalanceUp,
    BrightnessDown, BrightnessUp,
    ToggleOxygen,   // O
    ToggleSuction,  // P
    Lidocaine,      // L
    ShowScoreTab, ShowControlsTab, ShowInfoTab, // F10, F11, F12
    Snapshot,       // Print Screen
};

KeyCommand keyCommand(int oisKeyCode);

// The scope axis a movement key drives and its direction; axis -1 for every other command.
struct KeyMotion {
    int axis = -1; // 0 insertion, 1 twist, 2 bend
    float direction = 0;
};
KeyMotion keyMotion(KeyCommand command);

namespace key {
constexpr int kEscape = 1, kEnter = 28, kNumpadEnter = 156, kBackspace = 14, kSpace = 57, kTab = 15;
constexpr int kLeftCtrl = 29, kRightCtrl = 157, kLeftShift = 42, kRightShift = 54, kLeftAlt = 56, kRightAlt = 184;
constexpr int kCapsLock = 58;
constexpr int kW = 17, kA = 30, kS = 31, kD = 32;
} // namespace key

} // namespace zemora
