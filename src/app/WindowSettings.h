#pragma once
// The render window's size, full-screen state and anti-aliasing, taken from the options "Quality.dat" set on the
// chosen render system and checked against what that render system offers, so that a file written on another
// machine, or edited by hand, still opens a window the display can show.
#include "app/RenderSystemCatalog.h"

#include <string>

namespace zemora {

// The window of a render system that offers no video modes, or names none that can be read.
constexpr unsigned int kDefaultWindowWidth = 1280;
constexpr unsigned int kDefaultWindowHeight = 800;
// A window smaller than this is no use to a trainee.
constexpr long kSmallestWindowWidth = 640;
constexpr long kSmallestWindowHeight = 480;

struct WindowSettings {
    unsigned int width = kDefaultWindowWidth;
    unsigned int height = kDefaultWindowHeight;
    bool fullScreen = false;
    std::string fsaa;  // "" when the render system has no "FSAA" option
};

// Reads "Video Mode", "Full Screen" and "FSAA" from the render system's current options. Full screen takes an
// offered mode only; a window may be any size up to the largest offered mode. A mode that does not fit becomes the
// nearest offered one, and an FSAA level not offered the highest offered level below it, each with a log line.
WindowSettings chooseWindowSettings(const RenderSystemInfo& system);

// After "Quality.dat" has set its options: puts the mode the file asked for (`requestedMode`), or the nearest one
// the render system offers, and an offered FSAA level into the render system's options, logging each change. A
// render system may quietly replace a full-screen mode it does not offer; this keeps the file's wish and says so.
void settleWindowOptions(RenderSystemCatalog& catalog, const std::string& renderSystem,
                         const std::string& requestedMode);

} // namespace zemora
