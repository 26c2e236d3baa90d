#include "app/WindowCloseRequests.h"

#include "platform/Log.h"

#include <OgreRenderWindow.h>
#include <X11/Xlib.h>

namespace zemora {

WindowCloseRequests::WindowCloseRequests(Ogre::RenderWindow* window)
{
    Display* display = nullptr;
    Window xid = 0;
    window->getCustomAttribute("XDISPLAY", &display);
    window->getCustomAttribute("WINDOW", &xid);
    if (!display || !xid) {
        logMessage("Error: the render window has no X11 window; its close button is not watched");
        return;
    }
    mDisplay = display;
    mWindow = xid;
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    mDeleteAtom = deleteAtom;
    XSetWMProtocols(display, xid, &deleteAtom, 1);
    XFlush(display);
}

bool WindowCloseRequests::poll()
{
    if (!mDisplay)
        return false;
    Display* display = static_cast<Display*>(mDisplay);
    bool closeRequested = false;
    XEvent event;
    while (XCheckTypedWindowEvent(display, Window(mWindow), ClientMessage, &event)) {
        if (event.xclient.format == 32 && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
            closeRequested = true;
    }
    return closeRequested;
}

} // namespace zemora
