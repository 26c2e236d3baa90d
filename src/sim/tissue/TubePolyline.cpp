/*
 * Stores the tube samples and maps between points in space and the fractional parameter u.
 * nearestParameter projects a point onto each segment, and the position and frame lookups
 * interpolate linearly between neighbouring samples.
 */
#include "sim/tissue/TubePolyline.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {
constexpr int kSearchWindow = 4;
}

void TubePolyline::assign(std::vector<TubeSample> samples) { mSamples = std::move(samples); }

double TubePolyline::nearestParameter(const Vec3d& p, double around) const
{
    const int n = size();
    if (n < 2)
        return 0.0;
    int first = 0, last = n - 2;
    if (around >= 0.0) {
        // Truncation picks the segment holding `around`; for example around = 10.7 with n = 30
        // searches segments 6 to 14.
        const int centre = static_cast<int>(around);
        first = std::max(0, centre - kSearchWindow);
        last = std::min(n - 2, centre + kSearchWindow);
    }
    double best = 0.0, bestDistance = -1.0;
    for (int i = first; i <= last; ++i) {
        const Vec3d a = mSamples[i].position, ab = mSamples[i + 1].position - a;
        const double l2 = lengthSquared(ab);
        // A zero-length segment projects onto its start.
        const double t = l2 > 0.0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
        const double d = lengthSquared(a + ab * t - p);
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = i + t;
        }
    }
    return best;
}

Vec3d TubePolyline::pointAt(double u) const { return interpolate(u, &TubeSample::position); }

Vec3d TubePolyline::tangentAt(double u) const
{
    return mSamples.empty() ? Vec3d{0.0, 0.0, -1.0} : normalised(interpolate(u, &TubeSample::tangent));
}

Vec3d TubePolyline::sideAt(double u) const { return interpolate(u, &TubeSample::side); }

Vec3d TubePolyline::upAt(double u) const { return interpolate(u, &TubeSample::up); }

Vec3d TubePolyline::interpolate(double u, Vec3d TubeSample::*member) const
{
    if (mSamples.empty())
        return {};
    const int n = size();
    if (n == 1)
        return mSamples[0].*member;
    // u is clamped to [0, n - 1] and the segment index is capped at n - 2. So u = n - 1 gives i =
    // n - 2 with fraction 1, the last sample, and u = 2.25 lies a quarter of the way from sample 2
    // to sample 3.
    const double c = std::clamp(u, 0.0, static_cast<double>(n - 1));
    const int i = std::min(static_cast<int>(c), n - 2);
    return lerp(mSamples[i].*member, mSamples[i + 1].*member, c - i);
}

} // namespace zemora
