#include "interaction/camera/ScopeExposure.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

// Rays at the centre and on two rings; the outer ring keeps inside the picture's corners.
constexpr int kRingRays = 8;
constexpr double kRings[] = {0.4, 0.8};

} // namespace

double ScopeExposure::returnedLight(const WallProbe& walls, const Vec3d& position, const Vec3d& direction,
                                    double halfFieldOfView) const
{
    const Vec3d forward = normalised(direction);
    const Vec3d helper = std::abs(forward.y) < 0.9 ? Vec3d(0.0, 1.0, 0.0) : Vec3d(1.0, 0.0, 0.0);
    const Vec3d side = normalised(cross(forward, helper));
    const Vec3d up = cross(side, forward);
    double sum = 0.0;
    int rays = 0;
    const auto cast = [&](const Vec3d& ray) {
        ++rays;
        const WallRayHit hit = walls.castRay(position, ray, kFarDistance);
        if (hit.distance < 0.0)
            return;
        const double facing = std::max(0.0, -dot(hit.normal, ray));
        const double d = hit.distance;
        sum += mLamp.power * facing / (mLamp.constant + mLamp.linear * d + mLamp.quadratic * d * d);
    };
    cast(forward);
    for (double ring : kRings) {
        const double angle = ring * halfFieldOfView;
        for (int i = 0; i < kRingRays; ++i) {
            const double around = 2.0 * M_PI * (i + 0.5 * ring) / kRingRays;
            const Vec3d across = side * std::cos(around) + up * std::sin(around);
            cast(normalised(forward * std::cos(angle) + across * std::sin(angle)));
        }
    }
    return sum / rays;
}

double ScopeExposure::gainFor(double light)
{
    if (!(light > 0.0))
        return kMaxGain;
    return std::clamp(kTargetLight / light, kMinGain, kMaxGain);
}

double ScopeExposure::update(const WallProbe& walls, const Vec3d& position, const Vec3d& direction,
                             double halfFieldOfView, double seconds)
{
    const double target = gainFor(returnedLight(walls, position, direction, halfFieldOfView));
    if (!mMeasured || !(seconds >= 0.0)) {
        mGain = target;
        mMeasured = true;
        return mGain;
    }
    // In steps of brightness (logarithms), as the eye and a camera's control loop judge it.
    const double blend = 1.0 - std::exp(-seconds / kSettleSeconds);
    mGain = std::exp(std::log(mGain) + (std::log(target) - std::log(mGain)) * blend);
    return mGain;
}

void ScopeExposure::reset()
{
    mGain = 1.0;
    mMeasured = false;
}

} // namespace zemora
