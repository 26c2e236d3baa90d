#include "sim/physiology/PhysiologyWave.h"

#include <algorithm>
#include <cmath>

namespace zemora {

float physiologyWave(bool invert, float t, float period, float sharpness, float phase, float scale, float cap)
{
    constexpr float kPi = 3.14159265358979f;
    const float f = std::fmod(t, period);
    const float s = (std::sin((2.0f * f / period - 1.0f + 2.0f * phase) * kPi) + 1.0f) * 0.5f;
    const float v = std::min(std::pow(s, sharpness) * scale, cap);
    return invert ? cap - v : v;
}

} // namespace zemora
