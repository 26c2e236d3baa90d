// The collision term of the tube energy for one chain point, with its exact gradient. Evaluated numerically at
// every evaluation (not in the expression graph) against the contacts gathered for the point's neighbourhood.
#include <algorithm>
#include <cmath>

#include "sim/Penalty.h"
#include "sim/TriangleDistance.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

// Collision energy of a point at p keyed to chain index i, and its gradient with respect to p.
double contactEnergy(const TubeState& s, const Vec3d& p, int i, Vec3d& grad)
{
    grad = Vec3d{};
    // Triangles: squared penetration of the tube radius into each nearby triangle.
    double triangleSum = 0.0;
    Vec3d triangleGrad;
    const auto& tris = s.mTriangleContacts;
    auto t = std::upper_bound(tris.begin(), tris.end(), static_cast<float>(i - 5),
                              [](float key, const TriangleContact& c) { return key < c.key; });
    for (; t != tris.end() && t->key <= i + 5; ++t) {
        // Two cheap exact rejections before the closest point: the distance to the triangle is at least the
        // distance to its plane (the normal has at most unit length), and at least the distance to the sphere
        // around its corners. Most nearby wall triangles fail one of them.
        const double r2 = static_cast<double>(t->radius) * t->radius;
        const double height = dot(t->normal, p - t->a);
        if (height * height >= r2)
            continue;
        const double bound = t->radius + t->reach;
        if (lengthSquared(p - t->centre) >= bound * bound)
            continue;
        const Vec3d q = closestPointOnTriangle(p, t->a, t->b, t->c);
        const Vec3d d = p - q;
        const double arg = r2 - lengthSquared(d);
        if (arg <= 0.0)
            continue;
        triangleSum += 4.0 * penalty(arg);
        triangleGrad += d * (-8.0 * penaltySlope(arg));
    }
    const double triangleDepth = penalty(triangleSum);
    const Vec3d triangleDepthGrad = triangleGrad * penaltySlope(triangleSum);

    // Planes: a weighted mean of the signed depths below the nearby vertex planes.
    double num = 0.0, den = 1e-4;
    Vec3d numGrad, denGrad;
    const auto& planes = s.mPlaneContacts;
    auto c = std::lower_bound(planes.begin(), planes.end(), static_cast<float>(i - 5),
                              [](const PlaneContact& pc, float key) { return pc.key < key; });
    for (; c != planes.end() && c->key <= i + 5; ++c) {
        const Vec3d r = p - c->point;
        const double q = lengthSquared(r);
        if (q >= 12.25)
            continue;
        const double near = 5.0 - std::fabs(c->key - i);
        const double k = near * near * c->weight;
        const double mu = k * (12.25 - q) * (12.25 - q);
        const Vec3d muGrad = r * (-4.0 * k * (12.25 - q));
        const double depth = c->offset - dot(c->normal, r);
        num += mu * depth;
        numGrad += muGrad * depth - c->normal * mu;
        den += mu;
        denGrad += muGrad;
    }
    double planeDepth = 0.0;
    Vec3d planeDepthGrad;
    if (num > 0.0) {
        planeDepth = num / den;
        planeDepthGrad = (numGrad * den - denGrad * num) * (1.0 / (den * den));
    }

    const double arg = 4.0 * (triangleDepth + planeDepth);
    grad = (triangleDepthGrad + planeDepthGrad) * (4.0 * penaltySlope(arg));
    return penalty(arg);
}

} // namespace

double TubeState::pointCollision(const std::vector<Vec3d>& points, int i, double w, Vec3d& gradPrevious,
                                 Vec3d& gradPoint, double& gradLength) const
{
    gradPrevious = gradPoint = Vec3d{};
    gradLength = 0.0;
    const double f = w / mSpacing - (i - 1);
    if (f <= 0.0 || i < 1)
        return -1.0;
    if (f >= 1.0)
        return contactEnergy(*this, points[i], i, gradPoint);
    // The distal end lies between points i - 1 and i: the blended point is the tip itself.
    const Vec3d segment = points[i] - points[i - 1];
    const Vec3d p = points[i - 1] + segment * f;
    Vec3d g;
    const double e = contactEnergy(*this, p, i, g);
    const double weight = 3.0 * f * f - 2.0 * f * f * f;
    const double weightSlope = 6.0 * f - 6.0 * f * f;
    gradPoint = g * (weight * f);
    gradPrevious = g * (weight * (1.0 - f));
    gradLength = (weightSlope * e + weight * dot(g, segment)) / mSpacing;
    return weight * e;
}

} // namespace zemora
