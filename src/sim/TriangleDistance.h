// Closest point on a triangle, used by the collision queries and the tube's triangle contacts, and the two-sided
// ray/triangle test of the ray casts.
#pragma once

#include "sim/Vec3d.h"

namespace zemora {

Vec3d closestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);

inline double distanceSquaredToTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    return lengthSquared(p - closestPointOnTriangle(p, a, b, c));
}

// Two-sided ray/triangle test (Moeller-Trumbore); on a hit with 0 <= t <= maxT, t is the ray parameter.
bool rayTriangle(const Vec3d& origin, const Vec3d& direction, const Vec3d& a, const Vec3d& b, const Vec3d& c,
                 double maxT, double& t);

} // namespace zemora
