#include "sim/tissue/SheetNetwork.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

constexpr double kClearance = 0.7;   // nodes keep this much beyond the tube's surface
constexpr double kPushStep = 0.01;
constexpr int kMaxPushSteps = 300;
constexpr double kSpringPull = 0.05;
constexpr double kRestPull = 0.01;

struct Bounds {
    Vec3d lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    void add(const Vec3d& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

} // namespace

SheetNetwork::SheetNetwork(const std::vector<int>& vertices, const std::vector<Vec3d>& rest, double radius)
{
    if (vertices.empty())
        return;
    // Finer cuts for thin scopes.
    const bool wide = radius >= 1.5;
    const double sliceDensity = wide ? 0.5 : 0.707, nodeDensity = wide ? 0.75 : 1.0605, reach = wide ? 2.5 : 2.1;
    Bounds box;
    for (int v : vertices)
        box.add(rest[v]);
    const double extent = box.hi.x - box.lo.x;
    const int slices = std::max(1, static_cast<int>(extent * sliceDensity));
    std::vector<std::vector<int>> members(slices);
    for (int v : vertices) {
        int best = 0;
        double bestDistance = 1e300;
        for (int i = 1; i <= slices; ++i) {
            const double centre = box.lo.x + extent * i / (slices + 2);
            if (std::abs(rest[v].x - centre) < bestDistance) {
                bestDistance = std::abs(rest[v].x - centre);
                best = i - 1;
            }
        }
        members[best].push_back(v);
    }
    std::vector<std::pair<int, int>> firstBindings;
    for (const std::vector<int>& slice : members) {
        if (slice.empty())
            continue;
        Bounds b;
        for (int v : slice)
            b.add(rest[v]);
        const bool alongX = b.hi.x - b.lo.x >= b.hi.y - b.lo.y;
        const double span = alongX ? b.hi.x - b.lo.x : b.hi.y - b.lo.y;
        const int seeds = std::max(1, static_cast<int>(std::ceil(span * nodeDensity)));
        const Vec3d centre = (b.lo + b.hi) * 0.5;
        std::vector<Vec3d> seedPoints(seeds, centre);
        for (int k = 0; k < seeds; ++k) {
            const double t = (k + 0.5) / seeds;
            if (alongX)
                seedPoints[k].x = b.lo.x + span * t;
            else
                seedPoints[k].y = b.lo.y + span * t;
        }
        std::vector<Vec3d> sums(seeds);
        std::vector<int> counts(seeds, 0);
        for (int v : slice) {
            int best = 0;
            for (int k = 1; k < seeds; ++k)
                if (lengthSquared(rest[v] - seedPoints[k]) < lengthSquared(rest[v] - seedPoints[best]))
                    best = k;
            sums[best] += rest[v];
            ++counts[best];
        }
        for (int k = 0; k < seeds; ++k)
            if (counts[k] > 0) {
                const Vec3d mean = sums[k] * (1.0 / counts[k]);
                mNodes.push_back({mean, mean, 0});
            }
    }
    for (int a = 0; a < static_cast<int>(mNodes.size()); ++a)
        for (int b = a + 1; b < static_cast<int>(mNodes.size()); ++b) {
            const double d = length(mNodes[a].rest - mNodes[b].rest);
            if (d < reach) {
                mSprings.push_back({a, b});
                mSpringRest.push_back(d);
            }
        }
    for (int v : vertices) {
        int best = 0;
        for (int n = 1; n < static_cast<int>(mNodes.size()); ++n)
            if (lengthSquared(rest[v] - mNodes[n].rest) < lengthSquared(rest[v] - mNodes[best].rest))
                best = n;
        mBindings.push_back({v, best});
        ++mNodes[best].vertexCount;
    }
}

void SheetNetwork::step(const TubePolyline& tube, double radius)
{
    const double keepOut = radius + kClearance;
    if (tube.size() >= 2)
        for (Node& node : mNodes) {
            const double u = tube.nearestParameter(node.position);
            if (u + 2.0 >= tube.size())
                continue;
            const Vec3d T = tube.tangentAt(u);
            const Vec3d away = reject(node.position - tube.pointAt(u), T);
            // A node on the axis itself goes out along any direction across the tube.
            const Vec3d direction = lengthSquared(away) > 1e-12 ? normalised(away) : tube.sideAt(u);
            for (int s = 0; s < kMaxPushSteps && length(reject(node.position - tube.pointAt(u), T)) < keepOut; ++s)
                node.position += direction * kPushStep;
        }
    for (std::size_t i = 0; i < mSprings.size(); ++i) {
        Node& a = mNodes[mSprings[i][0]];
        Node& b = mNodes[mSprings[i][1]];
        const Vec3d ab = b.position - a.position;
        const double d = length(ab);
        if (d < 1e-12)
            continue;
        const Vec3d correction = ab * ((d - mSpringRest[i]) / d * kSpringPull * 0.5);
        a.position += correction;
        b.position -= correction;
    }
    for (Node& node : mNodes)
        node.position += (node.rest - node.position) * kRestPull;
}

} // namespace zemora
