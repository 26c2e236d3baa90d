#include "sim/physiology/LensFog.h"

#include <algorithm>

namespace zemora {

namespace {

constexpr float kOxygenClearing = 0.003f;
constexpr float kSuctionClearing = 0.004f;
constexpr float kPerMinute = 0.016666668f;

// Fog stays in [0, 1]; a frame long enough to overshoot (clearing beyond 1.4 s) leaves a clear lens, and a
// value that is not a number clears it too.
float clampFog(float fog)
{
    return fog > 0.0f ? std::min(fog, 1.0f) : 0.0f;
}

} // namespace

std::optional<float> decayedFog(float fog, bool oxygenOn, bool suctionOn, float frameTime)
{
    const float rate = (oxygenOn ? kOxygenClearing : 0.0f) + (suctionOn ? kSuctionClearing : 0.0f);
    if (rate <= 0.0f)
        return std::nullopt;
    return clampFog((1.0f - rate / (0.01f / frameTime)) * fog);
}

std::optional<float> builtUpFog(float fog, bool antiFog, float minutesSlow, float minutesFast, float frameTime)
{
    const float minutes = antiFog ? minutesSlow : minutesFast;
    if (minutes == 0.0f)
        return std::nullopt;
    return clampFog(fog + (kPerMinute / minutes) * frameTime);
}

float wipedFog(float fog, float amount)
{
    return clampFog((1.0f - std::clamp(amount, 0.0f, 1.0f)) * fog);
}

} // namespace zemora
