#pragma once
// The in-session display of one scene on the real GUI and render loop: its CEGUI windows, the display itself,
// the frame listener that drives it and the reference book's page. Made with the scene after the GUI manager;
// destroyed before it, which tears the display down.
#include "ui/book/ReferenceBook.h"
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
    book::ReferenceBook& referenceBook() { return mBook; }

private:
    Ogre::Root& mRoot;
    CeguiHudWindows mHudWindows;
    Hud mHud;
    HudFrameListener mFrames;
    // The reference view's page lives with the scene's display; its choice survives switching views.
    book::ReferenceBook mBook;
};

} // namespace zemora
