#include "sim/physiology/LidocaineOverlay.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {
constexpr float kPerMillisecond = 0.0011111111f;  // the overlay lasts 900 ms
constexpr float kMaxAlpha = 1.2f;
}

LidocaineOverlayState lidocaineOverlayAt(std::int64_t now, std::int64_t lastSpray)
{
    LidocaineOverlayState state;
    if (lastSpray == 0)
        return state;
    const float c = static_cast<float>((now - lastSpray) / 1000) * kPerMillisecond;
    if (c < 0.0f || c > 1.0f)
        return state;
    const float d = std::fmod(2.0f * c, 1.0f);  // two puffs
    state.visible = true;
    state.alpha = std::min(d < 0.75f ? d * 1.3333333333333333f : (1.0f - d) * 4.0f, kMaxAlpha);
    state.y = std::max(1.0f - 2.0f * d, 0.0f);
    return state;
}

LidocaineOverlayState LidocaineOverlay::updateLidocaineOverlay(std::int64_t now, std::int64_t lastSpray)
{
    const bool rendered = mScopeViewRendered;
    mScopeViewRendered = false;
    return rendered ? lidocaineOverlayAt(now, lastSpray) : LidocaineOverlayState{};
}

} // namespace zemora
