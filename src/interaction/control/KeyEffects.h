#pragma once
// What a pressed key does in the state it is pressed in: the rows of the keyboard table as effects that the frame
// listener carries out. Free of the input library and the GUI, so every row is checked without a window.
#include "interaction/QueuedEvent.h"
#include "interaction/control/KeyBindings.h"

namespace zemora {

// The state a key press is judged in, taken at the moment of the press.
struct KeyContext {
    bool sessionRunning = false;      // a lesson's session (live or played back) is on screen
    bool scopeControlAllowed = false; // mouse and keyboard may drive the scope now
    bool orbitMode = false;
    bool popOverVisible = false;      // "Root/Menu3/BodyPopOver"
    bool panelShown = false;          // the right-hand panel is at its place
    bool oxygenOn = false;
    bool suctionOn = false;
    float focus = 0.5f;
    float whiteBalance = 0.5f;
    float brightness = 0.5f;
};

enum class KeyEffectKind {
    None,
    MenuBack,       // the menus' back action
    ConfirmPopOver, // the menu pop-over's confirm action
    SetRate,        // a scope axis moves while the key is held
    EngageMouse,
    NextCameraMode,
    StepPoint,      // the previous or next point of interest
    Post,           // an event from the keyboard (source 2)
};

struct KeyEffect {
    KeyEffectKind kind = KeyEffectKind::None;
    KeyMotion motion; // SetRate
    int step = 0;     // StepPoint: -1 or +1
    EventPtr event;   // Post
};

KeyEffect keyPressEffect(KeyCommand command, const KeyContext& context);

} // namespace zemora
