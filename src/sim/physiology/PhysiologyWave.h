// The shape every physiological channel is drawn from: a raised sine sharpened into a pulse and capped.
#pragma once

namespace zemora {

// A raised sine of period `period` at time `t`, shifted by `phase` periods, raised to `sharpness`, scaled by
// `scale` and capped at `cap`; `invert` returns cap minus that value. The period must be above 0.
float physiologyWave(bool invert, float t, float period, float sharpness, float phase, float scale, float cap);

} // namespace zemora
