#include "CentreLine.h"

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

Vector3 lerp3(const Vector3& a, const Vector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vec3d toVec(const Vector3& v) { return {v.x, v.y, v.z}; }

double segmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const Vec3d ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / (lengthSquared(ab) + 1e-20), 0.0, 1.0);
    return length(a + ab * t - p);
}

} // namespace

CentreLine::CentreLine(std::vector<Vec3d> points)
{
    // Repeated points would give zero-length pieces with no direction.
    for (const Vec3d& p : points)
        if (mPoints.empty() || lengthSquared(p - mPoints.back()) > 1e-12)
            mPoints.push_back(p);
    mArc.reserve(mPoints.size());
    double s = 0.0;
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        if (i > 0)
            s += zemora::length(mPoints[i] - mPoints[i - 1]);
        mArc.push_back(s);
    }
}

Vec3d CentreLine::at(double s) const
{
    if (mPoints.empty())
        return {};
    if (s <= 0.0 || mPoints.size() == 1)
        return mPoints.front();
    if (s >= length())
        return mPoints.back();
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(mArc.begin(), mArc.end(), s) - mArc.begin()) - 1;
    const double piece = mArc[k + 1] - mArc[k];
    return lerp(mPoints[k], mPoints[k + 1], (s - mArc[k]) / piece);
}

double CentreLine::project(const Vec3d& p, double from, double back, double ahead) const
{
    if (empty())
        return 0.0;
    const double lo = std::max(0.0, from - back), hi = std::min(length(), from + ahead);
    double best = lo, bestDistance = 1e300;
    for (std::size_t k = 0; k + 1 < mPoints.size(); ++k) {
        if (mArc[k + 1] < lo || mArc[k] > hi)
            continue;
        const Vec3d ab = mPoints[k + 1] - mPoints[k];
        const double piece = mArc[k + 1] - mArc[k];
        double s = mArc[k] + std::clamp(dot(p - mPoints[k], ab) / (piece * piece), 0.0, 1.0) * piece;
        s = std::clamp(s, lo, hi);
        const double d = lengthSquared(at(s) - p);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

Vector3 segmentStart(const SceneDefinition& scene, int segment)
{
    const std::vector<int> chain = segmentChain(scene, segment);
    if (chain.empty())
        return segment >= 0 && segment < static_cast<int>(scene.segments.size()) ? scene.segments[segment].end
                                                                                  : Vector3{};
    const PathSegment& root = scene.segments[chain.front()];
    Vector3 start = root.hasStartPoint ? root.start : root.end;
    for (std::size_t k = 1; k < chain.size(); ++k)
        start = lerp3(start, scene.segments[chain[k - 1]].end, scene.segments[chain[k]].parentFraction);
    return start;
}

int findSegment(const SceneDefinition& scene, const std::string& name)
{
    for (std::size_t i = 0; i < scene.segments.size(); ++i)
        if (scene.segments[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> segmentChain(const SceneDefinition& scene, int segment)
{
    std::vector<int> chain;
    if (segment < 0 || segment >= static_cast<int>(scene.segments.size()))
        return chain;
    chain.push_back(segment);
    while (!scene.segments[chain.back()].hasStartPoint) {
        const int parent = scene.segments[chain.back()].parent;
        if (parent < 0)
            break;
        if (parent >= static_cast<int>(scene.segments.size()) ||
            std::find(chain.begin(), chain.end(), parent) != chain.end())
            return {};
        chain.push_back(parent);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

int segmentNearestArea(const SceneDefinition& scene, const std::string& area)
{
    const auto it = scene.areas.find(area);
    if (it == scene.areas.end() || it->second.spheres.empty())
        return -1;
    const Vec3d centre = toVec(it->second.spheres.front().centre);
    int best = -1;
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const double d = segmentDistance(centre, toVec(segmentStart(scene, static_cast<int>(i))),
                                         toVec(scene.segments[i].end));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

CentreLine centreLineTo(const SceneDefinition& scene, int segment, const Vec3d& entry, const ModelToWorld& toWorld)
{
    const std::vector<int> chain = segmentChain(scene, segment);
    if (chain.empty())
        return {};
    // An entry that lies along the first segment joins it there rather than going back to its start.
    const Vec3d rootStart = toWorld(segmentStart(scene, chain.front()));
    const Vec3d rootEnd = toWorld(scene.segments[chain.front()].end);
    const double t = dot(entry - rootStart, rootEnd - rootStart) / (lengthSquared(rootEnd - rootStart) + 1e-20);
    std::vector<Vec3d> points{entry, t > 0.0 && t < 1.0 ? lerp(rootStart, rootEnd, t) : rootStart};
    for (std::size_t k = 0; k < chain.size(); ++k) {
        // A child that leaves its parent part-way along ends the parent's stretch at its own start.
        if (k + 1 < chain.size())
            points.push_back(toWorld(segmentStart(scene, chain[k + 1])));
        else
            points.push_back(toWorld(scene.segments[chain[k]].end));
    }
    return CentreLine(std::move(points));
}

} // namespace zemora
