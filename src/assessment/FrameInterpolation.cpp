#include "assessment/FrameInterpolation.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

double lerp(double a, double b, double f) { return a + (b - a) * f; }

float lerpf(float a, float b, double f) { return static_cast<float>(lerp(a, b, f)); }

}  // namespace

RecordedQuaternion slerp(const RecordedQuaternion& a, const RecordedQuaternion& b, double f)
{
    double cosom = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    RecordedQuaternion end = b;
    if (cosom < 0.0) {
        cosom = -cosom;
        end = {-b.w, -b.x, -b.y, -b.z};
    }
    double wa = 1.0 - f;
    double wb = f;
    // Nearly equal orientations: the linear blend is exact enough and avoids dividing by sin(0).
    if (cosom < 1.0 - 1e-9) {
        const double omega = std::acos(std::min(cosom, 1.0));
        const double sinom = std::sin(omega);
        wa = std::sin((1.0 - f) * omega) / sinom;
        wb = std::sin(f * omega) / sinom;
    }
    RecordedQuaternion r{wa * a.w + wb * end.w, wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z};
    const double norm = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
    if (norm > 0.0 && std::isfinite(norm)) {
        r.w /= norm;
        r.x /= norm;
        r.y /= norm;
        r.z /= norm;
    }
    return r;
}

void extendPoints(std::vector<Vector3>& points, size_t count)
{
    if (points.size() >= count)
        return;
    const bool copy = points.size() < 3;
    points.reserve(count);
    while (points.size() < count) {
        if (points.empty()) {
            points.push_back({});
        } else if (copy) {
            points.push_back(points.back());
        } else {
            const Vector3& p1 = points[points.size() - 1];
            const Vector3& p2 = points[points.size() - 2];
            points.push_back({2.0f * p1.x - p2.x, 2.0f * p1.y - p2.y, 2.0f * p1.z - p2.z});
        }
    }
}

RecordedFrame interpolateFrames(const RecordedFrame& a, const RecordedFrame& b, double timeMs)
{
    if (b.time <= a.time || timeMs <= a.time)
        return a;
    const double f = std::min(1.0, (timeMs - a.time) / (static_cast<double>(b.time) - a.time));
    RecordedFrame r;
    r.time = static_cast<uint32_t>(timeMs);
    r.entryOrientation = slerp(a.entryOrientation, b.entryOrientation, f);
    r.tipOrientation = slerp(a.tipOrientation, b.tipOrientation, f);
    r.insertion = lerpf(a.insertion, b.insertion, f);
    r.length = lerpf(a.length, b.length, f);
    r.bend = lerpf(a.bend, b.bend, f);
    r.rotation = lerpf(a.rotation, b.rotation, f);
    r.tipPosition = {lerp(a.tipPosition.x, b.tipPosition.x, f), lerp(a.tipPosition.y, b.tipPosition.y, f),
                     lerp(a.tipPosition.z, b.tipPosition.z, f)};
    r.firstPointIndex = 0;
    const size_t count = std::max(a.points.size(), b.points.size());
    std::vector<Vector3> pa = a.points;
    std::vector<Vector3> pb = b.points;
    extendPoints(pa, count);
    extendPoints(pb, count);
    r.points.resize(count);
    for (size_t i = 0; i < count; ++i)
        r.points[i] = {lerpf(pa[i].x, pb[i].x, f), lerpf(pa[i].y, pb[i].y, f), lerpf(pa[i].z, pb[i].z, f)};
    return r;
}

}  // namespace zemora
