/*
 * Builds, applies, combines and interpolates double-precision quaternions. Both builders and slerp
 * renormalise what they return, so slightly off input still yields unit quaternions; the product
 * and rotate leave lengths as they are.
 */
#include "sim/Quatd.h"

namespace zemora {

Quatd Quatd::fromAxisAngle(const Vec3d& axis, double radians)
{
    // Because the axis is normalised here, any nonzero length works; an angle of pi about X gives
    // (0, 1, 0, 0) up to rounding.
    const Vec3d n = normalised(axis);
    const double s = std::sin(radians * 0.5);
    return {std::cos(radians * 0.5), n.x * s, n.y * s, n.z * s};
}

Quatd Quatd::fromAxes(const Vec3d& xa, const Vec3d& ya, const Vec3d& za)
{
    // Rotation matrix with the axes as columns, converted by the largest-diagonal method for stability.
    const double m00 = xa.x, m01 = ya.x, m02 = za.x;
    const double m10 = xa.y, m11 = ya.y, m12 = za.y;
    const double m20 = xa.z, m21 = ya.z, m22 = za.z;
    const double trace = m00 + m11 + m22;
    Quatd q;
    // For the identity matrix the trace is 3, so s = sqrt(4) * 2 = 4, w = 0.25 * 4 = 1 and the
    // other three components are 0.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {0.25 * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {(m21 - m12) / s, 0.25 * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25 * s, (m12 + m21) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25 * s};
    }
    return normalised(q);
}

Vec3d Quatd::rotate(const Vec3d& v) const
{
    const Vec3d u{x, y, z};
    // Computes v + 2w(u x v) + u x (2(u x v)), which matches q v q* only for a unit quaternion.
    const Vec3d t = cross(u, v) * 2.0;
    return v + t * w + cross(u, t);
}

Quatd operator*(const Quatd& a, const Quatd& b)
{
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

bool operator==(const Quatd& a, const Quatd& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }

Quatd normalised(const Quatd& q)
{
    // The 1e-20 stops a zero quaternion from dividing by zero; such input comes back as zero.
    const double n = 1.0 / std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z + 1e-20);
    return {q.w * n, q.x * n, q.y * n, q.z * n};
}

Quatd slerp(const Quatd& a, const Quatd& bIn, double t)
{
    Quatd b = bIn;
    double c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q are the same rotation, so b is flipped when the dot product is negative and the
    // interpolation takes the shorter arc.
    if (c < 0.0) {
        c = -c;
        b = {-b.w, -b.x, -b.y, -b.z};
    }
    double ka = 1.0 - t, kb = t;
    // Near-parallel inputs (dot of 0.9995 or more) keep the linear weights, because sin(angle)
    // nears zero there; the final normalise restores unit length.
    if (c < 0.9995) {
        const double angle = std::acos(c);
        const double s = std::sin(angle);
        ka = std::sin((1.0 - t) * angle) / s;
        kb = std::sin(t * angle) / s;
    }
    return normalised(Quatd{a.w * ka + b.w * kb, a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb});
}

} // namespace zemora
