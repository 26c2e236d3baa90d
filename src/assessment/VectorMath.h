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

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(const Vector3& a) { return std::sqrt(dot(a, a)); }

// The unit vector along `a`; the zero vector stays zero.
inline Vector3 normalised(const Vector3& a)
{
    const float n = length(a);
    return n > 0.0f ? a * (1.0f / n) : Vector3{};
}

// Distance from `p` to the line segment a-b.
inline float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float len2 = dot(ab, ab);
    const float t = len2 > 0.0f ? std::fmin(std::fmax(dot(p - a, ab) / len2, 0.0f), 1.0f) : 0.0f;
    return distance(p, a + ab * t);
}

}  // namespace zemora
