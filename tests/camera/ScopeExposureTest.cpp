// The scope's automatic brightness control against simple walls: a wall facing the lens and the inside of a tube.
// The gain falls as the walls come nearer, brings the returned light to its target within its range, jumps at the
// first measurement and then follows over its settling time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "interaction/camera/ScopeExposure.h"

namespace zemora {
namespace {

constexpr double kHalfField = 1.0;  // radians, the standard scope's 120 degrees field less a little
const ScopeLamp kLamp{M_PI, 0.5, 0.0, 0.15};

// A flat wall across the view at z = -distance, facing +z, and optionally the inside of a tube of `radius`
// around the z axis; the camera looks down -z from the origin.
class Walls : public WallProbe {
public:
    double wallDistance = -1.0;  // no wall when negative
    double tubeRadius = -1.0;    // no tube when negative
    mutable int rays = 0;

    WallRayHit castRay(const Vec3d& origin, const Vec3d& direction, double maxDistance) const override
    {
        ++rays;
        WallRayHit best;
        const auto take = [&](double t, const Vec3d& normal) {
            if (t > 0.0 && t <= maxDistance && (best.distance < 0.0 || t < best.distance)) {
                best.distance = t;
                best.normal = normal;
            }
        };
        if (wallDistance >= 0.0 && direction.z < 0.0)
            take((origin.z + wallDistance) / -direction.z, {0.0, 0.0, 1.0});
        const double across = direction.x * direction.x + direction.y * direction.y;
        if (tubeRadius > 0.0 && across > 1e-12) {
            const double b = origin.x * direction.x + origin.y * direction.y;
            const double c = origin.x * origin.x + origin.y * origin.y - tubeRadius * tubeRadius;
            const double t = (-b + std::sqrt(b * b - across * c)) / across;
            const Vec3d at = origin + direction * t;
            take(t, normalised(Vec3d(-at.x, -at.y, 0.0)));
        }
        return best;
    }

    bool trianglesNear(const Vec3d&, double, std::vector<CollisionTriangle>&) const override { return false; }
};

const Vec3d kOrigin{0.0, 0.0, 0.0};
const Vec3d kAhead{0.0, 0.0, -1.0};

double steadyGain(const Walls& walls)
{
    ScopeExposure exposure(kLamp);
    return exposure.update(walls, kOrigin, kAhead, kHalfField, 0.0);
}

TEST(ScopeExposure, TheGainFallsAsTheWallComesNearerAndMeetsItsTarget)
{
    const double distances[] = {3.0, 10.0, 25.0};
    std::vector<double> gains;
    for (double d : distances) {
        SCOPED_TRACE(d);
        Walls walls;
        walls.wallDistance = d;
        const ScopeExposure exposure(kLamp);
        const double light = exposure.returnedLight(walls, kOrigin, kAhead, kHalfField);
        // The centre ray meets the wall square on: the whole lamp's light at that distance, the rays off the
        // centre less (farther, and at a slant).
        EXPECT_LT(light, M_PI / (0.5 + 0.15 * d * d));
        EXPECT_GT(light, 0.2 * M_PI / (0.5 + 0.15 * d * d));
        const double gain = steadyGain(walls);
        if (!gains.empty()) {
            EXPECT_GT(gain, gains.back());
        }
        gains.push_back(gain);
        if (gain > ScopeExposure::kMinGain && gain < ScopeExposure::kMaxGain) {
            EXPECT_NEAR(gain * light, ScopeExposure::kTargetLight, 1e-9);
        }
    }
    // Between a wall at the lens and one across a wide airway the gain spans more than the lamp's fall-off alone
    // would leave visible.
    EXPECT_GT(gains.back() / gains.front(), 10.0);
}

TEST(ScopeExposure, GainStaysWithinItsRange)
{
    const struct {
        const char* name;
        double light;
        double gain;
    } cases[] = {
        {"nothing in view", 0.0, ScopeExposure::kMaxGain},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), ScopeExposure::kMaxGain},
        {"far too dim", 1e-6, ScopeExposure::kMaxGain},
        {"far too bright", 1e6, ScopeExposure::kMinGain},
        {"on target", ScopeExposure::kTargetLight, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScopeExposure::gainFor(c.light), c.gain) << c.name;

    // A camera in an open tube sees walls off the centre even though its centre ray finds nothing.
    Walls tube;
    tube.tubeRadius = 9.0;
    const double gain = steadyGain(tube);
    EXPECT_GT(gain, ScopeExposure::kMinGain);
    EXPECT_LT(gain, ScopeExposure::kMaxGain);
    EXPECT_EQ(tube.rays, 17) << "the centre and two rings of eight";
}

TEST(ScopeExposure, TheGainJumpsFirstThenSettlesOverItsTimeConstant)
{
    Walls far, near;
    far.wallDistance = 25.0;
    near.wallDistance = 5.0;
    const double farGain = steadyGain(far), nearGain = steadyGain(near);

    ScopeExposure exposure(kLamp);
    EXPECT_EQ(exposure.gain(), 1.0) << "before any measurement";
    EXPECT_DOUBLE_EQ(exposure.update(far, kOrigin, kAhead, kHalfField, 10.0), farGain) << "the first one is taken";
    // One time constant later the gain has gone 1 - 1/e of the way, in steps of brightness.
    const double settled = exposure.update(near, kOrigin, kAhead, kHalfField, ScopeExposure::kSettleSeconds);
    const double expected = std::exp(std::log(farGain) + (std::log(nearGain) - std::log(farGain)) * (1.0 - std::exp(-1.0)));
    EXPECT_NEAR(settled, expected, 1e-9 * expected);
    EXPECT_NEAR(exposure.update(near, kOrigin, kAhead, kHalfField, 100.0), nearGain, 1e-9 * nearGain);
    // A measurement at no time since the last changes nothing; a clock that ran backwards restarts the control.
    EXPECT_DOUBLE_EQ(exposure.update(far, kOrigin, kAhead, kHalfField, 0.0), nearGain);
    EXPECT_DOUBLE_EQ(exposure.update(far, kOrigin, kAhead, kHalfField, -1.0), farGain);

    exposure.reset();
    EXPECT_EQ(exposure.gain(), 1.0);
    EXPECT_DOUBLE_EQ(exposure.update(near, kOrigin, kAhead, kHalfField, 0.0), nearGain);
}

} // namespace
} // namespace zemora
