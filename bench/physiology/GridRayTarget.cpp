#include "GridRayTarget.h"

#include "sim/TriangleDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zemora {

namespace {

std::int64_t packCell(std::int64_t x, std::int64_t y, std::int64_t z)
{
    return ((x & 0x1FFFFF) << 42) | ((y & 0x1FFFFF) << 21) | (z & 0x1FFFFF);
}

} // namespace

GridRayTarget::GridRayTarget(TriangleMesh mesh, double cellSize)
    : mMesh(std::move(mesh)), mCellSize(cellSize), mStamps(mMesh.triangles.size(), 0)
{
    for (int i = 0; i < static_cast<int>(mMesh.triangles.size()); ++i) {
        Vec3d lo = mMesh.positions[mMesh.triangles[i][0]], hi = lo;
        for (int v : mMesh.triangles[i]) {
            const Vec3d& p = mMesh.positions[v];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        for (auto x = std::floor(lo.x / mCellSize); x <= std::floor(hi.x / mCellSize); ++x)
            for (auto y = std::floor(lo.y / mCellSize); y <= std::floor(hi.y / mCellSize); ++y)
                for (auto z = std::floor(lo.z / mCellSize); z <= std::floor(hi.z / mCellSize); ++z)
                    mCells[packCell(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y),
                                    static_cast<std::int64_t>(z))]
                        .push_back(i);
    }
}

std::int64_t GridRayTarget::cellKey(const Vec3d& p, int dx, int dy, int dz) const
{
    return packCell(static_cast<std::int64_t>(std::floor(p.x / mCellSize)) + dx,
                    static_cast<std::int64_t>(std::floor(p.y / mCellSize)) + dy,
                    static_cast<std::int64_t>(std::floor(p.z / mCellSize)) + dz);
}

bool GridRayTarget::hitTriangle(int triangle, const Vec3d& origin, const Vec3d& direction, double& t) const
{
    const auto& tri = mMesh.triangles[triangle];
    return rayTriangle(origin, direction, mMesh.positions[tri[0]], mMesh.positions[tri[1]], mMesh.positions[tri[2]],
                       std::numeric_limits<double>::infinity(), t);
}

bool GridRayTarget::rayCast(const Vec3d& origin, const Vec3d& direction, double maxDistance, FluidRayHit& hit) const
{
    ++mQuery;
    const Vec3d end = origin + direction * maxDistance;
    const Vec3d lo{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    const int nx = static_cast<int>(std::floor(std::max(origin.x, end.x) / mCellSize) - std::floor(lo.x / mCellSize));
    const int ny = static_cast<int>(std::floor(std::max(origin.y, end.y) / mCellSize) - std::floor(lo.y / mCellSize));
    const int nz = static_cast<int>(std::floor(std::max(origin.z, end.z) / mCellSize) - std::floor(lo.z / mCellSize));
    bool found = false;
    for (int x = 0; x <= nx; ++x)
        for (int y = 0; y <= ny; ++y)
            for (int z = 0; z <= nz; ++z) {
                const auto cell = mCells.find(cellKey(lo, x, y, z));
                if (cell == mCells.end())
                    continue;
                for (int triangle : cell->second) {
                    if (mStamps[triangle] == mQuery)
                        continue;
                    mStamps[triangle] = mQuery;
                    double t = 0.0;
                    if (hitTriangle(triangle, origin, direction, t) && t <= maxDistance &&
                        (!found || t < hit.distance)) {
                        const auto& tri = mMesh.triangles[triangle];
                        const Vec3d& a = mMesh.positions[tri[0]];
                        hit.distance = t;
                        hit.normal = normalised(cross(mMesh.positions[tri[1]] - a, mMesh.positions[tri[2]] - a));
                        found = true;
                    }
                }
            }
    return found;
}

} // namespace zemora
