#pragma once
// Counts how often a segment crosses a wall, by brute force over the wall's triangles (their bounding boxes skip
// most): an independent judge of which side of the wall a point lies on, for tests of the tube and the cameras.
#include <algorithm>
#include <vector>

#include "sim/TriangleDistance.h"
#include "sim/Vec3d.h"

namespace zemora::test {

class WallCrossings {
public:
    void add(const Vec3d& a, const Vec3d& b, const Vec3d& c)
    {
        mA.push_back(a);
        mB.push_back(b);
        mC.push_back(c);
        mLow.push_back({std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})});
        mHigh.push_back({std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})});
    }

    // How many wall triangles the segment p -> q crosses.
    int count(const Vec3d& p, const Vec3d& q) const
    {
        const double span = length(q - p);
        if (span == 0.0)
            return 0;
        const Vec3d direction = (q - p) * (1.0 / span);
        const Vec3d low{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
        const Vec3d high{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
        int crossings = 0;
        for (std::size_t i = 0; i < mA.size(); ++i) {
            if (mHigh[i].x < low.x || mLow[i].x > high.x || mHigh[i].y < low.y || mLow[i].y > high.y ||
                mHigh[i].z < low.z || mLow[i].z > high.z)
                continue;
            double at;
            if (rayTriangle(p, direction, mA[i], mB[i], mC[i], span, at) && at > 0.0)
                ++crossings;
        }
        return crossings;
    }

private:
    std::vector<Vec3d> mA, mB, mC;
    std::vector<Vec3d> mLow, mHigh;
};

} // namespace zemora::test
