/*
 * Keeps an exponentially smoothed frame time and formats it together with the physics and deform
 * times.
 */
#include "interaction/FrameTiming.h"

#include <cstdio>

namespace zemora {

void FrameTiming::addFrame(float seconds)
{
    // This also rejects NaN, since every comparison with NaN is false.
    if (!(seconds < 10.0f) || seconds < 0.0f)
        return;
    // The first frame seeds the average, so the blend below leaves it at that frame's time.
    if (mAverage == 0)
        mAverage = seconds;
    mAverage = seconds * 0.0625f + mAverage * 0.9375f;
}

std::string FrameTiming::text(float physicsMs, float deformMs) const
{
    if (!(mAverage > 0))
        return {};
    char buffer[160];
    // An average of 0.016 s gives "16.0ms(62)".
    std::snprintf(buffer, sizeof buffer, "%s Render: %0.1fms(%d) Physics: %0.1fms, Deform: %0.1fms%s", "",
                  mAverage * 1000.0f, static_cast<int>(1.0f / mAverage), physicsMs, deformMs, "");
    return buffer;
}

} // namespace zemora
