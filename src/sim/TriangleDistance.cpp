/*
 * Point and ray tests against a single triangle: the closest point on the triangle to a query
 * point, and a ray hit with its distance. Both work directly on the three corners and share no
 * state.
 */
#include "sim/TriangleDistance.h"

#include <cmath>

namespace zemora {

// Voronoi-region walk: vertex regions, then edge regions, then the face.
Vec3d closestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    // p lies behind both edges that meet at a, so a is the closest point.
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const Vec3d bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    // A non-positive vc with p between a and b along ab puts p in the region of edge ab, and it is
    // projected onto that edge.
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    const Vec3d cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = va + vb + vc;
    // A zero total weight means collinear or coincident corners, and a is returned rather than
    // dividing by zero.
    if (denom == 0.0)
        return a;  // degenerate triangle
    // Inside the face, vb and vc over their sum are the barycentric weights of b and c.
    const double v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

bool rayTriangle(const Vec3d& origin, const Vec3d& direction, const Vec3d& a, const Vec3d& b, const Vec3d& c,
                 double maxT, double& t)
{
    const Vec3d e1 = b - a, e2 = c - a;
    const Vec3d pv = cross(direction, e2);
    const double det = dot(e1, pv);
    // A ray parallel to the triangle's plane (near-zero determinant) is counted as a miss.
    if (std::abs(det) < 1e-14)
        return false;
    const double inv = 1.0 / det;
    const Vec3d tv = origin - a;
    const double u = dot(tv, pv) * inv;
    // u and v are the barycentric coordinates of the hit; either one below 0 or a sum above 1
    // falls outside the triangle.
    if (u < 0.0 || u > 1.0)
        return false;
    const Vec3d qv = cross(tv, e1);
    const double v = dot(direction, qv) * inv;
    if (v < 0.0 || u + v > 1.0)
        return false;
    t = dot(e2, qv) * inv;
    // t is written even when the hit is rejected for lying behind the origin or beyond maxT.
    return t >= 0.0 && t <= maxT;
}

} // namespace zemora
