#include "interaction/control/HardwareMessages.h"

namespace zemora {

HardwareMessageChanges hardwareMessageChanges(const HandsetFlags& f, bool unpluggedVisible)
{
    HardwareMessageChanges c;
    c.notCalibrated = f.hardwareMode && f.connected && !f.calibrated ? MessageChange::Show : MessageChange::Hide;
    // A handset that cannot be opened is not unplugged: its own message names the fix instead.
    const bool permission = f.accessDenied && f.handsetWanted && !f.connected;
    c.permission = permission ? MessageChange::Show : MessageChange::Hide;
    if (!f.hardwareMode || f.connected || permission)
        c.unplugged = unpluggedVisible ? MessageChange::Hide : MessageChange::Keep;
    else if (f.unplugged && !unpluggedVisible)
        c.unplugged = MessageChange::Show;
    c.removeScope = f.needsTubeRemoved ? MessageChange::Show : MessageChange::Hide;
    return c;
}

} // namespace zemora
