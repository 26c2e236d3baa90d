// A three-vector over any scalar: plain doubles for chain points and frames, expression-graph nodes for the
// solver's energy. The same formulas then serve both the graph and the plain evaluation.
#pragma once

#include "sim/ScalarOps.h"

namespace zemora {

template <class S>
struct Vec3T {
    S x, y, z;

    Vec3T() : x(0.0), y(0.0), z(0.0) {}
    Vec3T(S x_, S y_, S z_) : x(x_), y(y_), z(z_) {}

    Vec3T& operator+=(const Vec3T& o)
    {
        x = x + o.x;
        y = y + o.y;
        z = z + o.z;
        return *this;
    }
    Vec3T& operator-=(const Vec3T& o)
    {
        x = x - o.x;
        y = y - o.y;
        z = z - o.z;
        return *this;
    }
};

using Vec3d = Vec3T<double>;

template <class S> Vec3T<S> operator+(const Vec3T<S>& a, const Vec3T<S>& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
template <class S> Vec3T<S> operator-(const Vec3T<S>& a, const Vec3T<S>& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
template <class S> Vec3T<S> operator-(const Vec3T<S>& a) { return {a.x * -1.0, a.y * -1.0, a.z * -1.0}; }
template <class S, class K> Vec3T<S> operator*(const Vec3T<S>& a, const K& k) { return {a.x * k, a.y * k, a.z * k}; }
template <class S> Vec3T<S> operator*(double k, const Vec3T<S>& a) { return {a.x * k, a.y * k, a.z * k}; }
template <class S> S dot(const Vec3T<S>& a, const Vec3T<S>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
template <class S> S lengthSquared(const Vec3T<S>& a) { return dot(a, a); }
template <class S> Vec3T<S> cross(const Vec3T<S>& a, const Vec3T<S>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The 1e-20 guard keeps a zero-length direction from turning into NaN.
template <class S> Vec3T<S> normalised(const Vec3T<S>& a) { return a * sRsqrt(lengthSquared(a) + 1e-20); }
// a with its component along the unit vector b removed.
template <class S> Vec3T<S> reject(const Vec3T<S>& a, const Vec3T<S>& b) { return a - b * dot(a, b); }

inline double length(const Vec3d& a) { return std::sqrt(lengthSquared(a)); }
inline bool operator==(const Vec3d& a, const Vec3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3d& a, const Vec3d& b) { return !(a == b); }
inline Vec3d lerp(const Vec3d& a, const Vec3d& b, double t) { return a + (b - a) * t; }

} // namespace zemora
