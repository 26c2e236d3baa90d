// Lens fog in [0, 1] (0 clear, 1 fogged over): it builds up while the tip is deep in the warm, moist airway,
// clears while oxygen or suction blows over the lens, and is wiped. Each rule returns the new fog; the frame
// listener turns a change into the fog event.
#pragma once

#include <optional>

namespace zemora {

// Fog after one frame of clearing: rate 0.003 with oxygen on plus 0.004 with suction on; nothing without either.
std::optional<float> decayedFog(float fog, bool oxygenOn, bool suctionOn, float frameTime);

// Fog after one frame past the fog depth: the lesson's minutes to fog over completely are `minutesSlow` with
// anti-fog applied, else `minutesFast`; nothing when they are 0.
std::optional<float> builtUpFog(float fog, bool antiFog, float minutesSlow, float minutesFast, float frameTime);

// Fog after wiping with an amount in [0, 1] (clamped); 1 wipes it clean.
float wipedFog(float fog, float amount);

} // namespace zemora
