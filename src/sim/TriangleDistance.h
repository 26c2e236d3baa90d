// Closest point on a triangle, used by the collision queries and the tube's triangle contacts.
#pragma once

#include "sim/Vec3d.h"

namespace zemora {

Vec3d closestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);

inline double distanceSquaredToTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    return lengthSquared(p - closestPointOnTriangle(p, a, b, c));
}

} // namespace zemora
