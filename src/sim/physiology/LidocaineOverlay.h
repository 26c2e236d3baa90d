// The lidocaine spray as the scope sees it: two puffs over 900 ms, each rising from the bottom edge of the scope
// view and fading. The overlay shows only on the scope view, so it is decided once per frame after both views
// have rendered, from whether the scope view rendered this frame.
#pragma once

#include <cstdint>

namespace zemora {

struct LidocaineOverlayState {
    bool visible = false;
    float alpha = 0.0f;
    float y = 0.0f;  // relative vertical position (scale) of the overlay window; x stays 0
};

// The overlay at `now` for the last spray at `lastSpray` (both microseconds of session time; 0: never sprayed).
LidocaineOverlayState lidocaineOverlayAt(std::int64_t now, std::int64_t lastSpray);

class LidocaineOverlay {
public:
    // Called by the scope view's render hook when it renders.
    void noteScopeViewRendered() { mScopeViewRendered = true; }
    // Once per frame after both views: hidden unless the scope view rendered; starts the next frame afresh.
    LidocaineOverlayState updateLidocaineOverlay(std::int64_t now, std::int64_t lastSpray);

private:
    bool mScopeViewRendered = false;
};

} // namespace zemora
