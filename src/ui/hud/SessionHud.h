#pragma once
// The in-session display of one scene on the real GUI and render loop: its CEGUI windows, the display itself and
// the frame listener that drives it. Made with the scene after the GUI manager; destroyed before it, which tears
// the display down.
#include "ui/hud/CeguiHudWindows.h"
#include "ui/hud/Hud.h"
#include "ui/hud/HudFrameListener.h"

namespace Ogre {
class Root;
} // namespace Ogre

namespace zemora {

class GuiWindows;

class SessionHud {
public:
    SessionHud(Ogre::Root& root, GuiWindows& windows, HudSources sources,
               std::function<void(const std::string&)> toolAction);
    ~SessionHud();
    SessionHud(const SessionHud&) = delete;
    SessionHud& operator=(const SessionHud&) = delete;

    Hud& hud() { return mHud; }
    HudFrameListener& frames() { return mFrames; }

private:
    Ogre::Root& mRoot;
    CeguiHudWindows mHudWindows;
    Hud mHud;
    HudFrameListener mFrames;
};

} // namespace zemora
