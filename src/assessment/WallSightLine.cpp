#include "assessment/WallSightLine.h"

#include <cmath>

#include "interaction/camera/WallProbe.h"

namespace zemora {

bool WallSightLine::blocked(const Vector3& from, const Vector3& to) const
{
    const Vec3d origin{from.x, from.y, from.z};
    const Vec3d span{double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z};
    const double d = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
    if (!(d > kTolerance))
        return false;
    const Vec3d direction{span.x / d, span.y / d, span.z / d};
    const WallRayHit hit = mWalls.castRay(origin, direction, d - kTolerance);
    return hit.distance >= 0.0;
}

}  // namespace zemora
