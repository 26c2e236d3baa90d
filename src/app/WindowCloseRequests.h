#pragma once
// The window manager's close button for the render window. Debian's Ogre 1.12 registers an uninterned (zero)
// WM_DELETE_WINDOW protocol on its GLX window, so window managers never send the close request and the
// library's message pump would not recognise it. This registers the real protocol and picks the requests up
// before the pump runs.
namespace Ogre {
class RenderWindow;
} // namespace Ogre

namespace zemora {

class WindowCloseRequests {
public:
    explicit WindowCloseRequests(Ogre::RenderWindow* window);

    // True when a close request arrived since the last call.
    bool poll();

private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
    unsigned long mDeleteAtom = 0;
};

} // namespace zemora
