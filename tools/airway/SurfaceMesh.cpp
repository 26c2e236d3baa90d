/*
 * Turns the lumen grid's zero level into the airway wall. extractWall meshes it with OpenVDB, sets
 * the winding by a majority vote of field samples in front of sampled triangles, and cuts away the
 * wall just beyond each entry's opening. It then keeps the largest connected piece, compacts the
 * vertices and recomputes normals. smoothWall is a separate pass over a finished mesh. Both
 * extractWall and smoothWall end in computeNormals, which depends on the winding.
 */
#include "SurfaceMesh.h"

#include <algorithm>
#include <numeric>

#include <openvdb/tools/GridOperators.h>
#include <openvdb/tools/Interpolation.h>
#include <openvdb/tools/VolumeToMesh.h>

namespace zemora::airway {

namespace {

Eigen::Vector3f triangleNormal(const SurfaceMesh& m, std::size_t t)
{
    const Eigen::Vector3f& a = m.mPositions[m.mIndices[3 * t]];
    const Eigen::Vector3f& b = m.mPositions[m.mIndices[3 * t + 1]];
    const Eigen::Vector3f& c = m.mPositions[m.mIndices[3 * t + 2]];
    // Left unnormalised: its length is twice the triangle's area, so summing these in
    // computeNormals weights by area, and its direction follows the winding.
    return (b - a).cross(c - a);
}

std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t v)
{
    while (parent[v] != v) {
        // Path halving: each hop points v at its grandparent, so later lookups along the same
        // chain get shorter.
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

void keepLargestPiece(SurfaceMesh& m)
{
    std::vector<std::uint32_t> parent(m.mPositions.size());
    std::iota(parent.begin(), parent.end(), 0u);
    // Joins each triangle's second and third vertex to the set of its first, so one root ends up
    // naming each connected piece.
    for (std::size_t i = 0; i < m.mIndices.size(); i += 3)
        for (int k = 1; k < 3; ++k)
            parent[findRoot(parent, m.mIndices[i + k])] = findRoot(parent, m.mIndices[i]);
    std::vector<std::size_t> count(parent.size(), 0);
    for (std::size_t i = 0; i < m.mIndices.size(); i += 3)
        ++count[findRoot(parent, m.mIndices[i])];
    // Counts are per triangle, so unused vertices count 0; on ties max_element picks the first,
    // lowest root.
    const auto largest = static_cast<std::uint32_t>(std::max_element(count.begin(), count.end()) - count.begin());
    std::vector<std::uint32_t> kept;
    kept.reserve(m.mIndices.size());
    for (std::size_t i = 0; i < m.mIndices.size(); i += 3)
        if (findRoot(parent, m.mIndices[i]) == largest)
            kept.insert(kept.end(), m.mIndices.begin() + i, m.mIndices.begin() + i + 3);
    // Vertices of dropped pieces stay in mPositions until compactVertices removes them.
    m.mIndices.swap(kept);
}

}  // namespace

void smoothWall(SurfaceMesh& m, int iterations)
{
    if (iterations <= 0)
        return;
    // Edge neighbours of every vertex; an edge used by one triangle only lies on an opening.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(m.mIndices.size());
    for (std::size_t i = 0; i < m.mIndices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = m.mIndices[i + k], b = m.mIndices[i + (k + 1) % 3];
            // Smaller index first, so both triangles sharing an edge give the same pair and sort
            // side by side.
            edges.emplace_back(std::min(a, b), std::max(a, b));
        }
    std::sort(edges.begin(), edges.end());
    std::vector<std::vector<std::uint32_t>> neighbours(m.mPositions.size());
    std::vector<bool> pinned(m.mPositions.size(), false);
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        const auto [a, b] = edges[i];
        neighbours[a].push_back(b);
        neighbours[b].push_back(a);
        // An edge met once has one triangle, so both ends are pinned; an edge met several times
        // still adds just one neighbour each way.
        if (j - i == 1)
            pinned[a] = pinned[b] = true;
        i = j;
    }
    std::vector<Eigen::Vector3f> moved(m.mPositions.size());
    // Each step reads only mPositions and writes moved, so every vertex moves from the positions
    // before the step, and then the buffers swap.
    auto step = [&](float factor) {
        for (std::size_t v = 0; v < m.mPositions.size(); ++v) {
            moved[v] = m.mPositions[v];
            if (pinned[v] || neighbours[v].empty())
                continue;
            Eigen::Vector3f mean = Eigen::Vector3f::Zero();
            for (std::uint32_t n : neighbours[v])
                mean += m.mPositions[n];
            mean /= static_cast<float>(neighbours[v].size());
            moved[v] += factor * (mean - m.mPositions[v]);
        }
        m.mPositions.swap(moved);
    };
    for (int i = 0; i < iterations; ++i) {
        // Shrink by 0.5, then inflate by 0.53. With neighbours held still, a bump 1 mm off their
        // mean goes to 0.5 mm, then to 0.5 × 1.53 = 0.765 mm.
        step(0.5f);
        step(-0.53f);
    }
    computeNormals(m);
}

void compactVertices(SurfaceMesh& m)
{
    // UINT32_MAX marks a vertex not yet met; the new order follows first use in the index list.
    std::vector<std::uint32_t> remap(m.mPositions.size(), UINT32_MAX);
    std::vector<Eigen::Vector3f> positions, normals;
    for (std::uint32_t& index : m.mIndices) {
        if (remap[index] == UINT32_MAX) {
            remap[index] = static_cast<std::uint32_t>(positions.size());
            positions.push_back(m.mPositions[index]);
            // Normals are carried along only if present; otherwise mNormals ends up empty.
            if (!m.mNormals.empty())
                normals.push_back(m.mNormals[index]);
        }
        index = remap[index];
    }
    m.mPositions.swap(positions);
    m.mNormals.swap(normals);
}

void computeNormals(SurfaceMesh& m)
{
    m.mNormals.assign(m.mPositions.size(), Eigen::Vector3f::Zero());
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Eigen::Vector3f n = triangleNormal(m, t);
        for (int k = 0; k < 3; ++k)
            m.mNormals[m.mIndices[3 * t + k]] += n;
    }
    for (Eigen::Vector3f& n : m.mNormals)
        n = n.norm() > 0 ? Eigen::Vector3f(n.normalized()) : Eigen::Vector3f::UnitY();
}

SurfaceMesh extractWall(const openvdb::FloatGrid& grid, const AirwayTree& tree, double adaptivity)
{
    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    openvdb::tools::volumeToMesh(grid, points, triangles, quads, 0.0, adaptivity);

    SurfaceMesh m;
    m.mPositions.reserve(points.size());
    for (const openvdb::Vec3s& p : points)
        m.mPositions.emplace_back(p.x(), p.y(), p.z());
    // Each quad becomes triangles (0,1,2) and (0,2,3), hence six indices per quad.
    m.mIndices.reserve(triangles.size() * 3 + quads.size() * 6);
    for (const openvdb::Vec3I& t : triangles)
        m.mIndices.insert(m.mIndices.end(), {t[0], t[1], t[2]});
    for (const openvdb::Vec4I& q : quads)
        m.mIndices.insert(m.mIndices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});

    // The lumen is where the field is negative; its wall's normals must point down the gradient.
    openvdb::tools::GridSampler<openvdb::FloatGrid, openvdb::tools::BoxSampler> sampler(grid);
    const double step = grid.voxelSize()[0];
    long agree = 0;
    // Every seventh triangle votes: +1 if the field one voxel along its normal is negative (lumen
    // side), otherwise −1. Only a negative total flips all triangles; a tie keeps the winding.
    for (std::size_t t = 0; t < m.triangleCount(); t += 7) {
        const Eigen::Vector3f n = triangleNormal(m, t);
        const Eigen::Vector3f c =
            (m.mPositions[m.mIndices[3 * t]] + m.mPositions[m.mIndices[3 * t + 1]] + m.mPositions[m.mIndices[3 * t + 2]]) / 3.0f;
        const Eigen::Vector3f probe = c + n.normalized() * static_cast<float>(step);
        agree += sampler.wsSample(openvdb::Vec3d(probe.x(), probe.y(), probe.z())) < 0 ? 1 : -1;
    }
    if (agree < 0)
        for (std::size_t i = 0; i < m.mIndices.size(); i += 3)
            std::swap(m.mIndices[i + 1], m.mIndices[i + 2]);

    // Open the entries: drop the wall beyond each opening's plane, near the opening.
    std::vector<std::uint32_t> kept;
    kept.reserve(m.mIndices.size());
    for (std::size_t i = 0; i < m.mIndices.size(); i += 3) {
        const Eigen::Vector3d c =
            ((m.mPositions[m.mIndices[i]] + m.mPositions[m.mIndices[i + 1]] + m.mPositions[m.mIndices[i + 2]]) / 3.0f)
                .cast<double>();
        bool outside = false;
        for (const EntryPoint& e : tree.mEntries) {
            const Branch& b = tree.mBranches[e.mBranch];
            // Radius of the cut cylinder: the branch's widest radius times its larger scale, plus
            // 2 mm. For example, radius 10 and scale 1.2 give 14 mm.
            const double reach = std::max(b.mStartRadius, b.mEndRadius) * std::max(b.mLateralScale, b.mOtherScale) + 2.0;
            const Eigen::Vector3d offset = c - e.mOpening;
            const double along = offset.dot(e.mInward);
            // A triangle goes only if its centroid lies behind the opening plane and within reach
            // of the inward axis, so wall behind the plane but far to the side stays.
            outside = outside || (along < 0 && (offset - e.mInward * along).norm() < reach);
        }
        if (!outside)
            kept.insert(kept.end(), m.mIndices.begin() + i, m.mIndices.begin() + i + 3);
    }
    m.mIndices.swap(kept);
    // The cut comes first so that fragments it leaves are dropped. Compaction follows, because
    // both steps leave unused vertices, and normals come last for the compacted arrays.
    keepLargestPiece(m);
    compactVertices(m);
    computeNormals(m);
    return m;
}

}  // namespace zemora::airway
