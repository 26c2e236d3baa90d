/*
 * Wires one scene's display into the render loop: the frame listener is added on construction and
 * removed before the display is torn down.
 */
#include "ui/hud/SessionHud.h"

#include <OgreRoot.h>

namespace zemora {

SessionHud::SessionHud(Ogre::Root& root, GuiWindows& windows, HudSources sources,
                       std::function<void(const std::string&)> toolAction)
    : mRoot(root)
    , mHudWindows(std::move(toolAction))
    , mHud(windows, mHudWindows)
    , mFrames(mHud, std::move(sources))
{
    mRoot.addFrameListener(&mFrames);
}

SessionHud::~SessionHud()
{
    // The listener goes first, so no frame drives the display during or after its teardown.
    mRoot.removeFrameListener(&mFrames);
    mHud.teardownHud();
}

} // namespace zemora
