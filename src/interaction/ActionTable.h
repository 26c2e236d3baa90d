#pragma once
// Named actions (the handset's button functions, keys and GUI icons) and the rules that classify events.
#include "content/ContentServices.h"
#include "interaction/QueuedEvent.h"

#include <string>

namespace zemora {

// The frame listener's state that some actions read (toggles and steps relative to the current value).
struct ActionState {
    bool suctionOn = false;
    bool oxygenOn = false;
    float focus = 0.5f;
    float whiteBalance = 0.5f;
    float brightness = 0.5f;
    int entryPoint = 0;
    int entryPointCount = 0;
};

// The event for a named action; with no state the payloads that read it use false or 0. Returns null for
// "ENTRY_POINT" when the lesson allows no entry point, because there is no next one to select.
EventPtr makeActionEvent(const std::string& name, const ActionState* state, int source);

// The event code a lesson's `require_action` names: the code of the action's event ("" and "NONE" the no-action
// code, an unknown name the unknown-action code).
int actionCode(const std::string& name);

// The action table as the definition readers see it.
class ActionNameTable : public ActionNames {
public:
    int actionCode(const std::string& name) const override { return zemora::actionCode(name); }
};

// The button-function label shown in the GUI; "" for "NONE", "" and unknown names.
std::string actionDisplayName(const std::string& name);

// Codes handed to the goals after they are applied.
bool isGoalAction(int code);

// Codes that playback still accepts from the live queue.
bool isAcceptedInPlayback(int code);

} // namespace zemora
