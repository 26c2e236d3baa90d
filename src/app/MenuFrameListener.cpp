#include "app/MenuFrameListener.h"

#include "ui/menus/GUIGeneral.h"

namespace zemora {

bool MenuFrameListener::frameStarted(const Ogre::FrameEvent& frame)
{
    const bool shown = mMenusShown();
    if (shown)
        mMenus.animateGrid(frame.timeSinceLastFrame);
    else if (mWasShown)
        mMenus.leaveMenus();
    else
        mMenus.sessionFrame();
    mWasShown = shown;
    return true;
}

} // namespace zemora
