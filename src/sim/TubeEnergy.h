// The tube's smooth energy (bending, gravity, self-contact, length target, entry anchor) written once over a
// scalar type: plain doubles for the line search and the measures, expression-graph nodes for the optimiser's
// exact gradient. The collision term is evaluated separately (TubeCollision.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

struct EnergySettings {
    int pointCount = 0;
    int first = 2;  // first joint whose terms count (>= 2)
    double spacing = 1.0;
    double radius = 1.0;
    double neck = 0.0;
    double tip = 0.0;
    double restCurvature = 0.0;
    double targetLength = 0.0;
    Vec3d gravity;
    Vec3d anchor;           // the anchor position gravity is measured from
    Vec3d startNormal;      // the current chain's normal at joint first - 2, where the frame transport starts
    bool includeEntry = false;
    Vec3d entryPosition;
    const std::vector<std::vector<float>>* selfContacts = nullptr;
};

// Rest value of the bending term at joint h for inserted length w: the full value inside the bending section,
// falling smoothly to 0 about one joint beyond each end. The soft minimum of the distances to both ends is
// written in a form that cannot overflow far from the section: min(a, b) - ln(1 + e^(-8|a - b|)) / 8.
template <class S>
S restCurvatureWindow(const EnergySettings& e, int h, const S& w)
{
    const S a = (e.neck - w) * (1.0 / e.spacing) + (h - 1.5);
    const S b = (w - e.tip) * (1.0 / e.spacing) + (-h - 0.5);
    const S d = a - b;
    const S absD = sAbs(d);
    const S softMin = (a + b - absD) * 0.5 - sLog(sExp(absD * -8.0) + 1.0) * 0.125;
    return (sErf(softMin * 3.0) + 1.0) * (e.restCurvature * 0.5);
}

// `chain(i)` returns point i of the candidate chain as Vec3T<S>.
template <class S, class Chain>
Vec3T<S> chainAt(const Chain& chain, int n, double u)
{
    int k = static_cast<int>(std::floor(u));
    k = k < 0 ? 0 : (k > n - 2 ? n - 2 : k);
    const double f = u - k;
    const Vec3T<S> p = chain(k);
    return p + (chain(k + 1) - p) * f;
}

template <class S, class Chain>
S tubeEnergy(const EnergySettings& e, const Chain& chain, const S& w)
{
    const int n = e.pointCount;
    S total = (w - e.targetLength) * (w - e.targetLength);

    // Bending: a frame transported along the candidate chain gives the axis the rest curvature turns about.
    Vec3T<S> normal(e.startNormal.x, e.startNormal.y, e.startNormal.z);
    for (int h = e.first; h < n; ++h) {
        const Vec3T<S> p0 = chain(h - 2), p1 = chain(h - 1), p2 = chain(h);
        const Vec3T<S> sNext = p2 - p1, sPrev = p1 - p0;
        Vec3T<S> turn = sNext - sPrev;
        if (e.restCurvature != 0.0) {
            const Vec3T<S> tangent = normalised(p0 - p2);
            normal = normalised(reject(normal, tangent));
            const Vec3T<S> binormal = cross(normal, tangent);
            const S kappa = restCurvatureWindow(e, h, w);
            turn += cross(sNext + sPrev, binormal * kappa);
        }
        const S bend = lengthSquared(turn);
        total = total + (bend + bend * bend) * 16.0;
    }

    if (e.gravity != Vec3d{}) {
        const int start = std::max(static_cast<int>(std::floor(10.0 / e.spacing)), e.first);
        const Vec3T<S> g(e.gravity.x, e.gravity.y, e.gravity.z);
        const Vec3T<S> anchor(e.anchor.x, e.anchor.y, e.anchor.z);
        for (int i = start; i < n; ++i)
            total = total + dot(g, chain(i) - anchor) * (1.0 / 2048.0);
    }

    if (e.selfContacts) {
        const double reach = 4.0 * e.radius * e.radius;
        for (int i = e.first; i < n && i < static_cast<int>(e.selfContacts->size()); ++i)
            for (float u : (*e.selfContacts)[i]) {
                const Vec3T<S> d = chain(i) - chainAt<S>(chain, n, u);
                total = total + sPenalty(reach - lengthSquared(d));
            }
    }

    if (e.includeEntry) {
        const Vec3T<S> entry(e.entryPosition.x, e.entryPosition.y, e.entryPosition.z);
        total = total + lengthSquared(chain(0) - entry);
    }
    return total;
}

// The optimiser's smooth shape basis: the weight of lateral pair k at active joint j, for `activeCount` active
// joints and m variables (pairs, then the length variable). Weights below 1e-12 are dropped: far from a pair's
// centre they add nothing and would only cost work.
inline double basisWeight(int j, int k, int m, int activeCount)
{
    const double span = activeCount > 1 ? activeCount - 1 : 1;
    const double c = (2.0 * k + 2.0) / m - j / span;
    const double weight = std::exp(-25.0 * c * c);
    return weight < 1e-12 ? 0.0 : weight;
}

// The optimiser's shape mapping: active joint j bends its segment by a_j along the normal and b_j along the
// binormal; segments keep their length. `coefficients(j, a, b)` gives joint j's pair. Writes the active points
// start .. n - 1.
template <class S, class Coefficients>
void bendActivePoints(const std::vector<Vec3d>& points, const std::vector<Vec3d>& normals,
                      const std::vector<Vec3d>& binormals, int activeCount, double spacing,
                      const Coefficients& coefficients, std::vector<Vec3T<S>>& out)
{
    const int n = static_cast<int>(points.size());
    const int start = std::max(2, n - activeCount);
    out.clear();
    const Vec3d& fixed = points[start - 1];
    Vec3T<S> previous(fixed.x, fixed.y, fixed.z);
    for (int i = start; i < n; ++i) {
        S a(0.0), b(0.0);
        coefficients(i - start, a, b);
        const Vec3d d = points[i] - points[i - 1];
        Vec3T<S> v = Vec3T<S>(d.x, d.y, d.z) + Vec3T<S>(normals[i].x, normals[i].y, normals[i].z) * a +
                     Vec3T<S>(binormals[i].x, binormals[i].y, binormals[i].z) * b;
        v = v * (sRsqrt(lengthSquared(v) + 1e-20) * spacing);
        previous = previous + v;
        out.push_back(previous);
    }
}

// The mapping at variables x[0 .. m): a and b are Gaussian blends of the lateral variables.
inline void mapActivePoints(const std::vector<Vec3d>& points, const std::vector<Vec3d>& normals,
                            const std::vector<Vec3d>& binormals, int activeCount, double spacing, const double* x,
                            int m, std::vector<Vec3d>& out)
{
    const int pairs = (m - 1) / 2;
    bendActivePoints<double>(points, normals, binormals, activeCount, spacing,
                             [&](int j, double& a, double& b) {
                                 for (int k = 0; k < pairs; ++k) {
                                     const double weight = basisWeight(j, k, m, activeCount);
                                     if (weight == 0.0)
                                         continue;
                                     a += x[2 * k] * weight;
                                     b += x[2 * k + 1] * weight;
                                 }
                             },
                             out);
}

} // namespace zemora
