#include "interaction/control/MouseRules.h"

namespace zemora {

LeftPress leftPressAction(const LeftPressContext& c)
{
    if (c.guiUsed || c.modalOpen || c.overGui || !c.insideViewport)
        return LeftPress::Nothing;
    if (c.playback && c.scopeMode)
        return LeftPress::TogglePlaybackControl;
    return c.sessionRunning ? LeftPress::EngageMouse : LeftPress::Nothing;
}

bool isInsideViewport(int x, int y, int width, int height)
{
    return x > 0 && y > 0 && x < width - 1 && y < height - 1;
}

} // namespace zemora
