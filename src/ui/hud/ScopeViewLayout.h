#pragma once
// Where the camera picture goes: the free area between the toolbar, the top bar (or the open question panel),
// the right-hand panel (or the read-outs while the oxygen read-out shows) and the bottom of the read-out area;
// the picture keeps its aspect ratio, centred in that area, framed by up to four borders out to the screen edges.
#include "ui/hud/HudWindows.h"

namespace zemora {

struct ScopeViewFrame {
    PixelRect toolbar;
    PixelRect topBar;
    PixelRect question;
    bool questionVisible = false;
    PixelRect main;
    PixelRect statBars;
    bool oxygenVisible = false;
    PixelRect fullOsd;
    int screenWidth = 0;
    int screenHeight = 0;
    float ratio = 1.0f;  // width / height; anything not above 0 counts as 1
    bool operator==(const ScopeViewFrame& o) const;
    bool operator!=(const ScopeViewFrame& o) const { return !(*this == o); }
};

struct ScopeViewPlacement {
    PixelRect freeArea;
    PixelRect picture;  // empty when the free area has none
    PixelRect borderTop, borderBottom, borderLeft, borderRight;
};

ScopeViewPlacement placeScopeView(const ScopeViewFrame& frame);

// The HUD blocks under which the mouse does not steer the scope.
bool isOverAny(const PixelRect* rects, int count, int x, int y);

} // namespace zemora
