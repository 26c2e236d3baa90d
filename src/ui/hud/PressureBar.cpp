/*
 * Maps a pressure reading to the bar's colour and fill in pixels, and holds the peak shown. New
 * readings raise that peak and each frame's fall lowers it.
 */
#include "ui/hud/PressureBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zemora {

namespace {

float clamp01(float x)
{
    return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f;
}

} // namespace

PressureBarShape pressureBarShape(float pressure, int barWidth)
{
    // 1.0526316 is 1 / 0.95, which stretches 0.05..1 over 0..1; a reading of 0.525 gives f = 0.5.
    const float f = std::min(std::max(clamp01(pressure) - 0.05f, 0.0f) * 1.0526316f, 1.0f);
    PressureBarShape shape;
    // Green runs from 204 down to 0, so f = 0.5 gives green 102 and the colour "FFFF6600".
    const int green = std::min(int(std::trunc((1.0f - f) * 204.0f)), 255);
    char colour[16];
    std::snprintf(colour, sizeof colour, "FF%02X%02X%02X", 255, green, 0);
    shape.colour = colour;
    shape.fill = int(std::floor(float(std::max(barWidth - 12, 0)) * f + 0.5f));
    shape.centreWidth = float(shape.fill) + 0.5f;
    shape.rightX = shape.fill + 6;
    return shape;
}

bool PressureBar::setPressure(float pressure, bool force)
{
    // The negated comparison also turns away a NaN reading unless forced; a forced NaN clamps to
    // 0.
    if (!(pressure > mShown) && !force)
        return false;
    mShown = clamp01(pressure);
    return true;
}

bool PressureBar::fall(float frameSeconds)
{
    if (!(mShown > 0.0f))
        return false;
    // A 16 ms frame drops the bar by 0.048.
    return setPressure(mShown - std::max(frameSeconds, 0.0f) * 3.0f, true);
}

} // namespace zemora
