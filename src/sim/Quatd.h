// A unit quaternion in doubles (w, x, y, z) with the few operations the tube needs; the rendering layer converts
// it to its own type.
#pragma once

#include <cmath>

#include "sim/Vec3d.h"

namespace zemora {

struct Quatd {
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;

    static Quatd fromAxisAngle(const Vec3d& axis, double radians);
    // From three orthonormal columns (the local X, Y and Z axes in world space).
    static Quatd fromAxes(const Vec3d& xAxis, const Vec3d& yAxis, const Vec3d& zAxis);

    Vec3d rotate(const Vec3d& v) const;
    Vec3d xAxis() const { return rotate({1.0, 0.0, 0.0}); }
    Vec3d yAxis() const { return rotate({0.0, 1.0, 0.0}); }
    Vec3d zAxis() const { return rotate({0.0, 0.0, 1.0}); }
};

Quatd operator*(const Quatd& a, const Quatd& b);
bool operator==(const Quatd& a, const Quatd& b);
Quatd normalised(const Quatd& q);
// Spherical interpolation along the shortest path; t = 0 gives a.
Quatd slerp(const Quatd& a, const Quatd& b, double t);

} // namespace zemora
