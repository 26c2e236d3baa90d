// What follows the scope view overlay outside the cameras: the main view's scene pass, limited while the overlay
// covers the window so the scene is not drawn twice, and the in-session display's layout of the overlay, which
// then gives the main view its free rectangle.
#pragma once

namespace zemora {

class ScopeViewDisplay {
public:
    virtual ~ScopeViewDisplay() = default;
    // `overlayVisible`: the overlay shows the scope picture; `scopeView`: the main view looks through the scope
    // (scope mode with the scope in, or the developer wireframe view).
    virtual void scopeViewOverlayChanged(bool overlayVisible, bool scopeView) = 0;
};

} // namespace zemora
