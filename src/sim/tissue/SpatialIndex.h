// A dense uniform grid over a mesh's vertices and triangles in mesh-local space. Triangle bounds are padded by
// the largest pose offset, so a triangle is found wherever the physiology moves it. Read-only once built: any
// number of threads may query it at once (no shared scratch).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

class SpatialIndex {
public:
    // `pad` widens every vertex's and triangle's bounds (the largest pose offset).
    SpatialIndex(const std::vector<Vec3d>& positions, const std::vector<int>& triangleIndices, double pad);

    bool empty() const { return mDims[0] == 0; }
    double pad() const { return mPad; }

    // Vertices whose rest position may lie within `radius` (+ pad) of `point`; the caller measures exactly.
    template <class F> void forVerticesNear(const Vec3d& point, double radius, F&& visit) const;
    // Each triangle whose padded bounds come within `radius` of `point`, once.
    template <class F> void forTrianglesNear(const Vec3d& point, double radius, F&& visit) const;
    // Walks the cells the ray crosses, nearest first. `visit(triangle)` may be called more than once for a
    // triangle; `stopAt(t)` says whether a hit at ray parameter t already beats everything beyond t.
    template <class F, class S>
    void forTrianglesAlongRay(const Vec3d& origin, const Vec3d& direction, double maxT, F&& visit,
                              S&& stopAt) const;

private:
    struct Box {
        float lo[3], hi[3];
    };

    int cellCoord(double v, int axis) const;
    int cellIndex(int x, int y, int z) const { return (z * mDims[1] + y) * mDims[0] + x; }
    bool cellRange(const Vec3d& point, double radius, int lo[3], int hi[3]) const;
    static double boxDistanceSquared(const Box& b, const Vec3d& p);

    double mPad = 0.0;
    double mCell = 1.0;
    Vec3d mOrigin;
    std::array<int, 3> mDims{0, 0, 0};
    std::vector<int> mVertexStart, mVertexItems;
    std::vector<int> mTriangleStart, mTriangleItems;
    std::vector<Box> mTriangleBoxes;
};

inline int SpatialIndex::cellCoord(double v, int axis) const
{
    const double c = std::floor(v / mCell);
    if (c < 0.0)
        return 0;
    if (c >= mDims[axis] - 1)
        return mDims[axis] - 1;
    return static_cast<int>(c);
}

template <class F> void SpatialIndex::forVerticesNear(const Vec3d& point, double radius, F&& visit) const
{
    int lo[3], hi[3];
    if (!cellRange(point, radius + mPad, lo, hi))
        return;
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const int c = cellIndex(x, y, z);
                for (int i = mVertexStart[c]; i < mVertexStart[c + 1]; ++i)
                    visit(mVertexItems[i]);
            }
}

template <class F> void SpatialIndex::forTrianglesNear(const Vec3d& point, double radius, F&& visit) const
{
    int lo[3], hi[3];
    if (!cellRange(point, radius, lo, hi))
        return;
    const double r2 = radius * radius;
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const int c = cellIndex(x, y, z);
                for (int i = mTriangleStart[c]; i < mTriangleStart[c + 1]; ++i) {
                    const int t = mTriangleItems[i];
                    const Box& b = mTriangleBoxes[t];
                    // Report a triangle only from the first cell where its bounds and the query's overlap.
                    const int fx = std::max(lo[0], cellCoord(b.lo[0] - mOrigin.x, 0));
                    const int fy = std::max(lo[1], cellCoord(b.lo[1] - mOrigin.y, 1));
                    const int fz = std::max(lo[2], cellCoord(b.lo[2] - mOrigin.z, 2));
                    if (fx != x || fy != y || fz != z)
                        continue;
                    if (boxDistanceSquared(b, point) <= r2)
                        visit(t);
                }
            }
}

template <class F, class S>
void SpatialIndex::forTrianglesAlongRay(const Vec3d& origin, const Vec3d& direction, double maxT, F&& visit,
                                        S&& stopAt) const
{
    if (empty() || !(maxT >= 0.0))
        return;
    const double o[3] = {origin.x - mOrigin.x, origin.y - mOrigin.y, origin.z - mOrigin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    // Clip the ray to the grid's box.
    double t0 = 0.0, t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        const double extent = mDims[a] * mCell;
        if (std::abs(d[a]) < 1e-300) {
            if (o[a] < 0.0 || o[a] > extent)
                return;
            continue;
        }
        double ta = (0.0 - o[a]) / d[a], tb = (extent - o[a]) / d[a];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1)
        return;
    int cell[3], step[3];
    double next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = cellCoord(o[a] + d[a] * t0, a);
        if (d[a] > 0.0) {
            step[a] = 1;
            next[a] = ((cell[a] + 1) * mCell - o[a]) / d[a];
            delta[a] = mCell / d[a];
        } else if (d[a] < 0.0) {
            step[a] = -1;
            next[a] = (cell[a] * mCell - o[a]) / d[a];
            delta[a] = -mCell / d[a];
        } else {
            step[a] = 0;
            next[a] = delta[a] = std::numeric_limits<double>::infinity();
        }
    }
    for (;;) {
        const int c = cellIndex(cell[0], cell[1], cell[2]);
        for (int i = mTriangleStart[c]; i < mTriangleStart[c + 1]; ++i)
            visit(mTriangleItems[i]);
        const int a = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        const double exitT = next[a];
        if (exitT > t1 || stopAt(exitT))
            return;
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= mDims[a])
            return;
        next[a] += delta[a];
    }
}

} // namespace zemora
