// The little vector arithmetic the assessment code needs on the content layer's plain vectors.
#pragma once

#include <cmath>

#include "content/MathTypes.h"

namespace zemora {

inline float distance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace zemora
