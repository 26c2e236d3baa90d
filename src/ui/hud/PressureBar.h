#pragma once
// The scope pressure bar: shows peaks. A reading only moves the bar up (or when forced), and the bar then falls
// back at three full bars a second, so a full bar empties in a third of a second.
#include <string>

namespace zemora {

struct PressureBarShape {
    std::string colour;  // "FFRRGGBB", from FFFFCC00 (empty) to FFFF0000 (full)
    int fill = 0;        // pixels of the centre piece
    float centreWidth = 0.5f;
    int rightX = 6;
};

// The shape of the bar for a reading `pressure` on a bar `barWidth` pixels wide (6-pixel caps at both ends);
// readings up to 0.05 show an empty bar.
PressureBarShape pressureBarShape(float pressure, int barWidth);

class PressureBar {
public:
    // False when the reading changes nothing (below the shown peak and not forced).
    bool setPressure(float pressure, bool force);
    // The fall of one frame; false when the bar is already empty.
    bool fall(float frameSeconds);
    float shown() const { return mShown; }

private:
    float mShown = 0.0f;
};

} // namespace zemora
