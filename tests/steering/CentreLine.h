#pragma once
// The airway's centre line as a trainee follows it: a polyline from the scope's entry through the model
// definition's path segments down to a target segment, with arc-length positions along it. Built from the scene
// definition only, so it follows whatever airway the generator made.
#include "content/SceneDefinition.h"
#include "sim/Vec3d.h"

#include <functional>
#include <string>
#include <vector>

namespace zemora {

class CentreLine {
public:
    CentreLine() = default;
    explicit CentreLine(std::vector<Vec3d> points);

    bool empty() const { return mPoints.size() < 2; }
    double length() const { return mArc.empty() ? 0.0 : mArc.back(); }
    const std::vector<Vec3d>& points() const { return mPoints; }
    // The point at arc length s, clamped to the line.
    Vec3d at(double s) const;
    // The arc length of the point of the line nearest to p, searched within [from - back, from + ahead].
    double project(const Vec3d& p, double from, double back, double ahead) const;
    // The arc length of the nearest point over the whole line.
    double project(const Vec3d& p) const { return project(p, 0.0, 0.0, length()); }
    double distance(const Vec3d& p, double s) const { return zemora::length(p - at(s)); }

private:
    std::vector<Vec3d> mPoints;
    std::vector<double> mArc;
};

// Model coordinates to world coordinates (the placement of the model that defines the path).
using ModelToWorld = std::function<Vec3d(const Vector3&)>;

// Where a path segment starts: its own start point, or the point at its fraction along its parent.
Vector3 segmentStart(const SceneDefinition& scene, int segment);
// The index of the segment with this name; -1 when there is none.
int findSegment(const SceneDefinition& scene, const std::string& name);
// The segments from the path's root down to `segment`, root first; empty when a parent index is out of range or
// the parents form a loop.
std::vector<int> segmentChain(const SceneDefinition& scene, int segment);
// The segment whose line passes nearest to the centre of the area's first sphere; -1 for an unknown area.
int segmentNearestArea(const SceneDefinition& scene, const std::string& area);

// The centre line from `entry` (world space) through the chain of segments to the end of `segment`.
CentreLine centreLineTo(const SceneDefinition& scene, int segment, const Vec3d& entry, const ModelToWorld& toWorld);

} // namespace zemora
