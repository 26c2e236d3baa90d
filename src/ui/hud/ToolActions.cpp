/*
 * Maps a toolbar icon name to its effect: the other known names build an event from the user and
 * post it to the listener's queue, the volume is stepped directly, and an unknown name is only
 * logged.
 */
#include "ui/hud/ToolActions.h"

#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"

namespace zemora {

void performToolAction(VelmorFrameListener& listener, const std::string& name)
{
    EventPtr e;
    if (name == "Entry")
        e = listener.makeActionEvent("ENTRY_POINT", kSourceUser);
    else if (name == "ScopeInverted")
        e = makeEvent(event::kScopeInverted, kSourceUser, !listener.scopeControl().scopeInverted());
    else if (name == "DeepBreath")
        e = listener.makeActionEvent("DEEP_BREATH", kSourceUser);
    else if (name == "SnapShot")
        e = makeEvent(event::kSnapshot, kSourceUser);
    else if (name == "Volume")
        listener.stepVolume();
    else
        logFormat("Warning: no action for the tool icon \"%s\"", name.c_str());
    if (e)
        listener.postEvent(std::move(e));
}

} // namespace zemora
