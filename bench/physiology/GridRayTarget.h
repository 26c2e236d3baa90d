// A ray-cast target over a static triangle mesh behind a uniform grid, standing in for a tissue cache's spatial
// index until the demo airway's caches can be probed. One query at a time: the visit stamps are shared.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sim/TriangleMesh.h"
#include "sim/physiology/FluidProbe.h"

namespace zemora {

class GridRayTarget : public FluidRayTarget {
public:
    GridRayTarget(TriangleMesh mesh, double cellSize);

    bool rayCast(const Vec3d& origin, const Vec3d& direction, double maxDistance, FluidRayHit& hit) const override;
    std::size_t triangleCount() const { return mMesh.triangles.size(); }

private:
    std::int64_t cellKey(const Vec3d& p, int dx, int dy, int dz) const;
    bool hitTriangle(int triangle, const Vec3d& origin, const Vec3d& direction, double& t) const;

    TriangleMesh mMesh;
    double mCellSize;
    std::unordered_map<std::int64_t, std::vector<int>> mCells;
    mutable std::vector<std::uint32_t> mStamps;  // per triangle: the query that last tested it
    mutable std::uint32_t mQuery = 0;
};

} // namespace zemora
